// Expressions and inline laws, read through the parameters and fractionations that hold them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "ir/graph/model_graph.hpp"
#include "lower_test_support.hpp"

namespace ovm::ir {
namespace {

using testing::lower_checked;
using testing::lower_unchecked;

// Tests the variant and the value with std::isnan instead of comparing against a NaN constant,
// because a NaN is unequal to itself under ==.
bool is_nan_constant(const Expr& expr) {
  const auto* constant = std::get_if<Expr::Constant>(&expr.kind);
  return constant != nullptr && std::isnan(constant->value);
}

// The value of the last model-wide parameter of a PARAMETERS block.
Expr last_value(std::string_view statements, bool checked = true) {
  std::string text = "PARAMETERS\n" + std::string(statements);
  // Sources the checks reject, such as the unknown names below, are passed with checked set to
  // false.
  ModelGraph graph = checked ? lower_checked(text) : lower_unchecked(text);
  // An empty graph, or a last parameter without a value, records a failure and returns a default
  // Expr, so the caller's own expectation fails too instead of reading an empty optional.
  if (graph.parameters.empty() || !graph.parameters.back().value) {
    ADD_FAILURE() << "no parameter value in\n" << text;
    return {};
  }
  return *graph.parameters.back().value;
}

// Only the exact spellings T, time and R are built-ins, and they win over any parameter lookup;
// lower-case t matches none of them and lowers to a NaN constant.
TEST(LowerExprTest, BuiltInNamesComeFirstAndAreCaseSensitive) {
  EXPECT_EQ(last_value("    x = T\n\nCONDITIONS\n    temperature 298.15 K\n"), Expr(Expr::Temperature{}));
  EXPECT_EQ(last_value("    x = time\n"), Expr(Expr::Time{}));
  EXPECT_EQ(last_value("    x = R\n"), constant_expr(8.314462618));
  EXPECT_TRUE(is_nan_constant(last_value("    x = t\n", false)));
}

// The unary minus wraps the power, so -k ^ 2 is -(k^2), and k is ParameterId 0 as the first
// parameter declared; in the second source (1 + 2) stays an Add of two constants rather than
// becoming 3.
TEST(LowerExprTest, OperatorsKeepTheParsedNestingAndNothingIsFolded) {
  Expr k = parameter_expr(ParameterId{0});
  EXPECT_EQ(last_value("    k = 2\n    x = -k ^ 2\n"),
            unary_expr(UnaryOp::Negate, binary_expr(BinaryOp::Power, k, constant_expr(2))));
  EXPECT_EQ(last_value("    k = 2\n    x = (1 + 2) * k / 4 - 1\n"),
            binary_expr(BinaryOp::Subtract,
                        binary_expr(BinaryOp::Divide,
                                    binary_expr(BinaryOp::Multiply,
                                                binary_expr(BinaryOp::Add, constant_expr(1), constant_expr(2)), k),
                                    constant_expr(4)),
                        constant_expr(1)));
}

// Argument lists keep whatever length is written, even none for ln or two for log10; a name that
// is not a known function, including Exp with its capital E, becomes NaN.
TEST(LowerExprTest, CallsKeepEveryArgumentAndUnknownFunctionsAreNaN) {
  Expr k = parameter_expr(ParameterId{0});
  EXPECT_EQ(last_value("    k = 2\n    x = max(k)\n"), call_expr(Function::Max, {k}));
  EXPECT_EQ(last_value("    x = ln()\n", false), call_expr(Function::Ln, {}));
  EXPECT_EQ(last_value("    k = 2\n    x = log10(pow(k, 2), exp(T))\n", false),
            call_expr(Function::Log10, {call_expr(Function::Pow, {k, constant_expr(2)}),
                                        call_expr(Function::Exp, {Expr(Expr::Temperature{})})}));
  EXPECT_TRUE(is_nan_constant(last_value("    x = foo(1, 2)\n", false)));
  EXPECT_TRUE(is_nan_constant(last_value("    x = Exp(1)\n", false)));
}

// A string literal or a reservoir-qualified name gives no value a parameter can hold, so each
// lowers to the NaN placeholder.
TEST(LowerExprTest, LiteralsAndQualifiedNamesAreNaN) {
  EXPECT_TRUE(is_nan_constant(last_value("    x = \"text\"\n", false)));
  EXPECT_TRUE(is_nan_constant(last_value("    x = Sea.Cr(VI)\n", false)));
}

TEST(LowerExprTest, ABlockSeesItsOwnParametersBeforeTheModelWideOnes) {
  ModelGraph graph = lower_unchecked(
      "PARAMETERS\n    k = 1\n    R = 5\n\n"
      "RESERVOIR Sea\n    parameter k = 2\n    parameter R = 3\n    parameter a = k * R\n\n"
      "PROCESS P\n    type reduction\n    reactant A\n    product B\n    parameter q = 4\n    parameter b = q + k\n\n"
      "MODEL M\n    until time > q\n");
  // k 0, R 1; Sea's k 2, R 3, a 4; P's q 5, b 6.
  ASSERT_EQ(graph.parameters.size(), 7u);
  // Sea's a reads Sea's k; R stays the named constant even where parameters named R exist.
  EXPECT_EQ(graph.parameters[4].value,
            binary_expr(BinaryOp::Multiply, parameter_expr(ParameterId{2}), constant_expr(8.314462618)));
  // P declares no k of its own, so its b pairs the block's q (id 5) with the model-wide k (id 0).
  EXPECT_EQ(graph.parameters[6].value,
            binary_expr(BinaryOp::Add, parameter_expr(ParameterId{5}), parameter_expr(ParameterId{0})));
  // A process parameter is not seen from a model-wide expression: the stop value is NaN.
  ASSERT_TRUE(graph.simulation && graph.simulation->stop);
  EXPECT_TRUE(std::isnan(graph.simulation->stop->value));
}

// One transfer whose FRACTIONATION block ends just before the law lines that law_factor appends;
// the process parameter a is the model's only parameter, so it has ParameterId 0.
constexpr const char* reduction =
    "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\nSTANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n\n"
    "RESERVOIR Aquifer\n    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n\n"
    "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    parameter a = 1.01\n\n"
    "FRACTIONATION Red\n    isotope 53Cr/52Cr\n";

// Gives nullopt when lowering yields no single process or no fractionation on it, as for a law
// line without an equals sign.
std::optional<FractionationFactor> law_factor(std::string_view law, bool checked = true) {
  std::string text = std::string(reduction) + "    law\n" + std::string(law);
  ModelGraph graph = checked ? lower_checked(text) : lower_unchecked(text);
  if (graph.processes.size() != 1 || graph.processes[0].fractionations.empty()) return std::nullopt;
  return graph.processes[0].fractionations[0].factor;
}

FractionationFactor law_of(Expr alpha) { return FractionationFactor{FractionationFactor::Law{std::move(alpha)}}; }

// epsilon 2.5 becomes the tree 1 + 2.5 / 1000 and 1000ln_alpha 1.2 becomes exp(1.2 / 1000);
// neither is folded to a number, and an alpha target is used as written.
TEST(LowerLawTest, TheTargetDecidesHowAlphaIsBuilt) {
  EXPECT_EQ(law_factor("        epsilon = 2.5\n"),
            law_of(binary_expr(BinaryOp::Add, constant_expr(1.0),
                               binary_expr(BinaryOp::Divide, constant_expr(2.5), constant_expr(1000.0)))));
  EXPECT_EQ(law_factor("        1000ln_alpha = 1.2\n"),
            law_of(call_expr(Function::Exp, {binary_expr(BinaryOp::Divide, constant_expr(1.2), constant_expr(1000.0))})));
  EXPECT_EQ(law_factor("        alpha = 1.01\n"), law_of(constant_expr(1.01)));
  // The FRACTIONATION block names its process, and so sees the process's parameters.
  EXPECT_EQ(law_factor("        alpha = a\n"), law_of(parameter_expr(ParameterId{0})));
}

// The unit a law line may carry is its target's base unit, so it leaves the value as it is.
TEST(LowerLawTest, OnlyTheFirstStatementCountsAndItsUnitIsTheTargets) {
  EXPECT_EQ(law_factor("        epsilon = 2.5 permil\n"), law_factor("        epsilon = 2.5\n"));
  // The trailing 1 is taken as the unit of alpha rather than as part of the expression, leaving
  // 1.01 * a.
  EXPECT_EQ(law_factor("        alpha = 1.01 * a 1\n"),
            law_of(binary_expr(BinaryOp::Multiply, constant_expr(1.01), parameter_expr(ParameterId{0}))));
  // Only alpha = 1.01 is lowered; the epsilon line after it is ignored.
  EXPECT_EQ(law_factor("        alpha = 1.01\n        epsilon = 3\n", false), law_of(constant_expr(1.01)));
  // Without an equals sign the line gives law_factor nothing to return.
  EXPECT_FALSE(law_factor("        alpha 1.01\n", false));
}

}  // namespace
}  // namespace ovm::ir
