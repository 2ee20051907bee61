/*
 * Tests eval_expr, which turns an ir::Expr tree into a number or an EngineError for a given
 * SimulationState; value_of and error_of unwrap the result. Leaves read constants, the clock, the
 * declared temperature and parameters. A parameter is evaluated from its value expression at each
 * reference, unless a backend series is stored for its id, which then wins. Operands and call
 * arguments are evaluated left to right, and the first error ends the evaluation. The last cases
 * require a 200000-node tree and a 200-link chain of parameters, each link used twice, to finish.
 */
#include "engine/simulation/evaluate_expr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using ir::BinaryOp;
using ir::Expr;
using ir::Function;
using testing::add_parameter;
using testing::error_of;
using testing::value_of;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Short builders keep the case tables readable; p takes the index add_parameter gave a parameter,
// counted in the order of the calls.
Expr c(double value) { return ir::constant_expr(value); }
Expr p(std::uint32_t index) { return ir::parameter_expr(ir::ParameterId{index}); }
Expr bin(BinaryOp op, Expr lhs, Expr rhs) { return ir::binary_expr(op, std::move(lhs), std::move(rhs)); }
Expr call(Function function, std::vector<Expr> args) { return ir::call_expr(function, std::move(args)); }

TEST(EvalExprTest, LeavesAndArithmetic) {
  SimulationState state;
  // Known clock and temperature values let the Time and Temperature leaves be checked exactly.
  state.clock = 42.5;
  state.model.conditions.temperature_k = 298.15;
  struct Case {
    Expr expr;
    double expected;
  };
  std::vector<Case> cases;
  cases.push_back({c(2.5), 2.5});
  cases.push_back({Expr{Expr::Time{}}, 42.5});
  cases.push_back({Expr{Expr::Temperature{}}, 298.15});
  cases.push_back({ir::unary_expr(ir::UnaryOp::Negate, c(3)), -3});
  // The expected value is computed with the same double addition, so the exact comparison holds
  // even though 0.1 + 0.2 is not 0.3 in binary.
  cases.push_back({bin(BinaryOp::Add, c(0.1), c(0.2)), 0.1 + 0.2});
  cases.push_back({bin(BinaryOp::Subtract, c(1), c(0.25)), 0.75});
  cases.push_back({bin(BinaryOp::Multiply, c(1.5), c(4)), 6});
  cases.push_back({bin(BinaryOp::Divide, c(1), c(4)), 0.25});
  cases.push_back({bin(BinaryOp::Power, c(2), c(10)), 1024});
  // (1 - 2) * 3 and 1 - 2 * 3: the tree decides the order.
  cases.push_back({bin(BinaryOp::Multiply, bin(BinaryOp::Subtract, c(1), c(2)), c(3)), -3});
  cases.push_back({bin(BinaryOp::Subtract, c(1), bin(BinaryOp::Multiply, c(2), c(3))), -5});
  cases.push_back({bin(BinaryOp::Subtract, c(10), c(4)), 6});
  for (const Case& test : cases) EXPECT_EQ(value_of(eval_expr(state, test.expr)), test.expected);
}

TEST(EvalExprTest, NotANumberAndOverflowPassThroughOperators) {
  SimulationState state;
  EXPECT_TRUE(std::isnan(value_of(eval_expr(state, c(nan)))));
  // Operators do not check their results: 1e300 * 1e300 overflows to infinity and inf - inf gives
  // NaN, both returned as values rather than errors.
  EXPECT_EQ(value_of(eval_expr(state, bin(BinaryOp::Multiply, c(1e300), c(1e300)))), inf);
  EXPECT_EQ(value_of(eval_expr(state, ir::unary_expr(ir::UnaryOp::Negate, c(inf)))), -inf);
  EXPECT_TRUE(std::isnan(value_of(eval_expr(state, bin(BinaryOp::Subtract, c(inf), c(inf))))));
  // A not-a-number divisor is divided by.
  add_parameter(state, "k", c(nan));
  // NaN is not zero, so the zero check does not fire and the quotient is NaN.
  EXPECT_TRUE(std::isnan(value_of(eval_expr(state, bin(BinaryOp::Divide, c(1), p(0))))));
}

TEST(EvalExprTest, DivisionByZeroNamesTheDividedValue) {
  SimulationState state;
  struct Case {
    double lhs;
    double rhs;
    const char* message;
  };
  // A divisor of -0.0 counts as zero and is printed as 0; 0 / 0 is an error rather than NaN; a NaN
  // dividend is printed as NaN.
  for (const Case& test : std::vector<Case>{{1, 0, "division by zero: 1 / 0"},
                                            {1, -0.0, "division by zero: 1 / 0"},
                                            {0, 0, "division by zero: 0 / 0"},
                                            {-2.5, 0, "division by zero: -2.5 / 0"},
                                            {nan, 0, "division by zero: NaN / 0"}}) {
    EXPECT_EQ(error_of(eval_expr(state, bin(BinaryOp::Divide, c(test.lhs), c(test.rhs)))),
              (EngineError{"OV303", test.message}));
  }
}

TEST(EvalExprTest, TemperatureWithoutConditionFails) {
  SimulationState state;
  // A default state declares no temperature, and the error from the right operand becomes the
  // error of the whole sum.
  EXPECT_EQ(error_of(eval_expr(state, bin(BinaryOp::Add, c(1), Expr{Expr::Temperature{}}))),
            (EngineError{"OV402", "`T` is read but no temperature is declared"}));
}

// A model file may hold a temperature the checks would refuse: `T` below 0 K ends the run;
// absolute zero itself is read.
TEST(EvalExprTest, TemperatureBelowAbsoluteZeroFails) {
  SimulationState state;
  state.clock = 60;
  state.model.conditions.temperature_k = -26.85;
  // The message names both the clock, 60 s, and the value read.
  EXPECT_EQ(error_of(eval_expr(state, Expr{Expr::Temperature{}})),
            (EngineError{"OV302", "`T` is read at 60 s as -26.85 K, below absolute zero"}));
  // Exactly 0 K is accepted, so only values strictly below zero fail.
  state.model.conditions.temperature_k = 0.0;
  EXPECT_EQ(eval_expr(state, Expr{Expr::Temperature{}}), EvalResult{0.0});
}

TEST(EvalExprTest, LeftOperandErrorComesFirst) {
  SimulationState state;
  // Both operands would fail; code OV402 rather than OV303 shows that the left one is evaluated
  // first.
  Expr left_fails = bin(BinaryOp::Add, Expr{Expr::Temperature{}}, bin(BinaryOp::Divide, c(1), c(0)));
  EXPECT_EQ(error_of(eval_expr(state, left_fails)).code, "OV402");
  // Here the left operand, 7 / 1, succeeds, so the right operand's division error surfaces with
  // its own dividend, 1.
  Expr right_fails = bin(BinaryOp::Add, bin(BinaryOp::Divide, c(7), c(1)), bin(BinaryOp::Divide, c(1), c(0)));
  EXPECT_EQ(error_of(eval_expr(state, right_fails)), (EngineError{"OV303", "division by zero: 1 / 0"}));
  // An operand's error wins over the division itself.
  Expr divisor_fails = bin(BinaryOp::Divide, c(0), Expr{Expr::Temperature{}});
  EXPECT_EQ(error_of(eval_expr(state, divisor_fails)).code, "OV402");
}

TEST(EvalExprTest, Functions) {
  SimulationState state;
  // Parameter 0 is the NaN used by the last max check.
  add_parameter(state, "missing", c(nan));
  struct Case {
    Function function;
    std::vector<double> args;
    double expected;
  };
  // Min and max skip a NaN argument, so min(NaN, 5) is 5, and a single argument is returned as it
  // is.
  for (const Case& test : std::vector<Case>{{Function::Exp, {0}, 1},
                                            {Function::Ln, {1}, 0},
                                            {Function::Log10, {1000}, 3},
                                            {Function::Sqrt, {2.25}, 1.5},
                                            {Function::Abs, {-4}, 4},
                                            {Function::Pow, {3, 2}, 9},
                                            {Function::Min, {3, 2}, 2},
                                            {Function::Max, {3, 2}, 3},
                                            {Function::Min, {7}, 7},
                                            {Function::Max, {-7}, -7},
                                            {Function::Min, {nan, 5}, 5},
                                            {Function::Max, {5, nan}, 5},
                                            {Function::Max, {1, 2, 99}, 2}}) {
    std::vector<Expr> args;
    for (double arg : test.args) args.push_back(c(arg));
    EXPECT_EQ(value_of(eval_expr(state, call(test.function, std::move(args)))), test.expected);
  }
  // `max` of a value and a not-a-number parameter is the value.
  EXPECT_EQ(value_of(eval_expr(state, call(Function::Max, {c(4), p(0)}))), 4);
}

TEST(EvalExprTest, NonFiniteCallResultsFailNamingFunctionAndFirstValue) {
  SimulationState state;
  struct Case {
    Function function;
    std::vector<double> args;
    const char* message;
  };
  // Each failing call is reported as OV302 with the function and its first argument. A missing
  // first argument is shown as NaN, as for Exp and Min with none. Pow with one argument fails, and
  // 10^400 overflows.
  for (const Case& test :
       std::vector<Case>{{Function::Ln, {0}, "Ln produced a non-finite value from 0"},
                         {Function::Sqrt, {-1}, "Sqrt produced a non-finite value from -1"},
                         {Function::Exp, {1000}, "Exp produced a non-finite value from 1000"},
                         {Function::Log10, {-0.5}, "Log10 produced a non-finite value from -0.5"},
                         {Function::Abs, {nan}, "Abs produced a non-finite value from NaN"},
                         {Function::Exp, {}, "Exp produced a non-finite value from NaN"},
                         {Function::Min, {}, "Min produced a non-finite value from NaN"},
                         {Function::Max, {nan, nan}, "Max produced a non-finite value from NaN"},
                         {Function::Pow, {2}, "Pow produced a non-finite value from 2"},
                         {Function::Pow, {10, 400}, "Pow produced a non-finite value from 10"}}) {
    std::vector<Expr> args;
    for (double arg : test.args) args.push_back(c(arg));
    EXPECT_EQ(error_of(eval_expr(state, call(test.function, std::move(args)))), (EngineError{"OV302", test.message}));
  }
}

TEST(EvalExprTest, FirstFailingArgumentStopsTheCall) {
  SimulationState state;
  // The argument 2 / 0 fails before the third argument, the unset temperature, so the division
  // error is reported.
  Expr expr = call(Function::Max, {c(1), bin(BinaryOp::Divide, c(2), c(0)), Expr{Expr::Temperature{}}});
  EXPECT_EQ(error_of(eval_expr(state, expr)), (EngineError{"OV303", "division by zero: 2 / 0"}));
  // Arguments after the second are evaluated, so their errors count.
  Expr third = call(Function::Min, {c(1), c(2), Expr{Expr::Temperature{}}});
  EXPECT_EQ(error_of(eval_expr(state, third)).code, "OV402");
}

TEST(EvalExprTest, ParameterValuesAreEvaluatedAtEveryReference) {
  SimulationState state;
  // rate is clock * 2 and twice is rate + rate: clock 3 gives 12 and clock 5 gives 20, so no value
  // is kept from the earlier read.
  add_parameter(state, "rate", bin(BinaryOp::Multiply, Expr{Expr::Time{}}, c(2)));
  add_parameter(state, "twice", bin(BinaryOp::Add, p(0), p(0)));
  state.clock = 3;
  EXPECT_EQ(value_of(eval_expr(state, p(1))), 12);
  state.clock = 5;
  EXPECT_EQ(value_of(eval_expr(state, p(1))), 20);
  // The errors of a value expression are the parameter's.
  add_parameter(state, "hot", Expr{Expr::Temperature{}});
  // The message is the temperature error itself and does not name `hot`.
  EXPECT_EQ(error_of(eval_expr(state, p(2))).message, "`T` is read but no temperature is declared");
}

// Each link refers to the one before twice: re-evaluating every reference would take 2^200
// steps; a walk evaluates each parameter once and the value is exact.
TEST(EvalExprTest, ParameterChainReferringTwiceToEachLinkEndsAtOnce) {
  SimulationState state;
  add_parameter(state, "p0", Expr{Expr::Time{}});
  for (std::uint32_t i = 1; i <= 200; ++i) {
    // Link i is link i-1 added to itself, so p200 is the clock times 2^200; doubling is exact in
    // binary floating point, so the comparison can be exact.
    add_parameter(state, "p" + std::to_string(i), bin(BinaryOp::Add, p(i - 1), p(i - 1)));
  }
  state.clock = 1;
  EXPECT_EQ(value_of(eval_expr(state, p(200))), std::ldexp(1.0, 200));
  state.clock = 3;
  EXPECT_EQ(value_of(eval_expr(state, p(200))), std::ldexp(3.0, 200));
  // A later reference to a finished parameter is no cycle.
  add_parameter(state, "both", bin(BinaryOp::Subtract, p(200), p(200)));
  EXPECT_EQ(value_of(eval_expr(state, p(201))), 0);
}

TEST(EvalExprTest, ParameterErrors) {
  SimulationState state;
  // A parameter with no value and no series fails, naming the backend.
  add_parameter(state, "kd", std::nullopt);
  add_parameter(state, "refers_on", p(9));
  EXPECT_EQ(error_of(eval_expr(state, p(0))), (EngineError{"OV402", "`kd` has no value; a backend was meant to supply it"}));
  EXPECT_EQ(error_of(eval_expr(state, p(7))), (EngineError{"OV402", "parameter 7 does not exist"}));
  // The error names the missing index 9, not the parameter that referred to it.
  EXPECT_EQ(error_of(eval_expr(state, p(1))), (EngineError{"OV402", "parameter 9 does not exist"}));
}

TEST(EvalExprTest, ParameterThatDependsOnItselfFails) {
  SimulationState state;
  // a refers to b and b to a, while self refers to itself; each message names the parameter the
  // evaluation started from.
  add_parameter(state, "a", bin(BinaryOp::Add, p(1), c(1)));
  add_parameter(state, "b", bin(BinaryOp::Multiply, c(2), p(0)));
  add_parameter(state, "self", p(2));
  EXPECT_EQ(error_of(eval_expr(state, p(0))), (EngineError{"OV402", "the value of `a` depends on itself"}));
  EXPECT_EQ(error_of(eval_expr(state, p(1))), (EngineError{"OV402", "the value of `b` depends on itself"}));
  EXPECT_EQ(error_of(eval_expr(state, p(2))), (EngineError{"OV402", "the value of `self` depends on itself"}));
}

TEST(EvalExprTest, SeriesIsReadAtTheClockWithoutInterpolation) {
  SimulationState state;
  add_parameter(state, "ph", c(99));  // the series takes precedence over the value
  // Records are (time, value) pairs. The value at the latest time not after the clock is held
  // until the next record, and the last one is held beyond the end, as at clock 100.
  state.series[ir::ParameterId{0}] = BackendSeries{{0, 1}, {10, 2}, {20, 3}};
  struct Case {
    double clock;
    double expected;
  };
  for (const Case& test : std::vector<Case>{{0, 1}, {9.999, 1}, {10, 2}, {15, 2}, {20, 3}, {100, 3}}) {
    state.clock = test.clock;
    EXPECT_EQ(value_of(eval_expr(state, p(0))), test.expected) << "clock " << test.clock;
  }
  // A clock before the first record has no held value and fails with OV404.
  state.clock = -5;
  EXPECT_EQ(error_of(eval_expr(state, p(0))),
            (EngineError{"OV404", "`ph` is read at -5 s and its backend recorded nothing before 0 s"}));
}

TEST(EvalExprTest, SeriesOfEqualTimesReadsTheLastOfThem) {
  SimulationState state;
  // With no value expression, the series alone supplies the parameter.
  add_parameter(state, "ph", std::nullopt);
  // Two records share time 5; the later one in the list is read.
  state.series[ir::ParameterId{0}] = BackendSeries{{0, 1}, {5, 2}, {5, 3}, {8, 4}};
  state.clock = 5;
  EXPECT_EQ(value_of(eval_expr(state, p(0))), 3);
}

TEST(EvalExprTest, SeriesErrors) {
  SimulationState state;
  add_parameter(state, "ph", c(7));
  // An empty series is an error even though the parameter has the value 7, because the series
  // still takes precedence.
  state.series[ir::ParameterId{0}] = BackendSeries{};
  EXPECT_EQ(error_of(eval_expr(state, p(0))), (EngineError{"OV402", "`ph` was exported as a series with no states"}));

  state.series[ir::ParameterId{0}] = BackendSeries{{2.5, 1}};
  state.clock = 0.5;
  EXPECT_EQ(error_of(eval_expr(state, p(0))),
            (EngineError{"OV404", "`ph` is read at 0.5 s and its backend recorded nothing before 2.5 s"}));

  // A NaN clock matches no record and gets its own message, not the "before" one.
  state.clock = nan;
  EXPECT_EQ(error_of(eval_expr(state, p(0))), (EngineError{"OV404", "`ph` has no state at NaN s"}));
  // A record at a NaN time is never at or before any clock, so clock 3 also finds no state.
  state.series[ir::ParameterId{0}] = BackendSeries{{nan, 1}};
  state.clock = 3;
  EXPECT_EQ(error_of(eval_expr(state, p(0))), (EngineError{"OV404", "`ph` has no state at 3 s"}));
}

TEST(EvalExprTest, DeepTreesAreEvaluatedWithoutRecursion) {
  SimulationState state;
  Expr expr = c(0);
  // Each step nests the previous tree as the left operand, giving a depth of 200000; the sum of
  // ones stays an exact integer.
  for (int i = 0; i < 200000; ++i) expr = bin(BinaryOp::Add, std::move(expr), c(1));
  EXPECT_EQ(value_of(eval_expr(state, expr)), 200000);
  Expr negated = c(1);
  // An odd count of 100001 negations turns 1 into -1.
  for (int i = 0; i < 100001; ++i) negated = ir::unary_expr(ir::UnaryOp::Negate, std::move(negated));
  EXPECT_EQ(value_of(eval_expr(state, negated)), -1);
}

}  // namespace
}  // namespace ovm::engine
