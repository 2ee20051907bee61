#include "engine/simulation/simulation_loop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "process_test_support.hpp"
#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using testing::add_reservoir;
using testing::add_species;
using testing::add_transfer;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Reservoir "tank" holds 8 of A (species 0); `decay` turns A into B (species 1) by first-order
// kinetics with no rate (0) until the model reaches `stop`, stepping by `step` seconds. The
// outputs are the clock and the tank's amount of A.
SimulationState decaying(double step, ir::Comparison comparison, double stop) {
  SimulationState state;
  state.model.provenance.ir_version = "1.3";
  state.model.provenance.source_path = "tank.ovm";
  add_species(state, "A");
  add_species(state, "B");
  add_reservoir(state, "tank");
  state.reservoirs[0].pools[0] = PoolState{8, {}};
  add_transfer(state, "decay", 0, 1, 0).kinetics =
      ir::Kinetics{ir::RateLaw{ir::RateLaw::FirstOrder{ir::constant_expr(0)}}};
  state.model.simulation = testing::simulation_of({0}, ir::Progress::Time);
  state.model.simulation->name = "run";
  state.model.simulation->step_seconds = step;
  state.model.simulation->stop = ir::StopCondition{{}, comparison, stop, std::nullopt};
  state.model.outputs = {ir::Output{{ir::Variable::Time{}}, "time"}, ir::Output{{ir::Variable::Amount{0, 0}}, "tank.A"}};
  return state;
}

ir::ResultsFile results_of(SimulationState state) {
  auto result = simulate(std::move(state));
  if (auto* error = std::get_if<EngineError>(&result)) {
    ADD_FAILURE() << error->code << " " << error->message;
    return {};
  }
  return std::get<ir::ResultsFile>(std::move(result));
}

EngineError error_of(SimulationState state) {
  auto result = simulate(std::move(state));
  if (auto* error = std::get_if<EngineError>(&result)) return *error;
  ADD_FAILURE() << "the run succeeded";
  return {};
}

// The warning of a run of `decaying` that ends by its stop: its rate of 0 moves nothing.
const ir::ResultsDiagnostic decay_idle{"OV306", ir::ResultsSeverity::Warning, "`decay` moved nothing in the whole run"};

// The step limit error of `decaying`, whose rate of 0 moves nothing.
EngineError limit_with_decay_idle() {
  EngineError error = step_limit_error();
  error.message += "; `decay` moved nothing";
  return error;
}

// The last row, or an empty one (and a failure) when the run recorded none.
ir::ResultsRow last_row(const ir::ResultsFile& results) {
  if (results.rows.rows == 0) {
    ADD_FAILURE() << "the run recorded no row";
    return {};
  }
  return ir::table_rows(results.rows).back();
}

std::vector<double> row_times(const ir::ResultsFile& results) {
  std::vector<double> times;
  for (const ir::ResultsRow& row : ir::table_rows(results.rows)) times.push_back(row.at(0).value_or(nan));
  return times;
}

TEST(SimulateTest, ResultsOfATimeDrivenRun) {
  ir::ResultsFile results = results_of(decaying(30, ir::Comparison::GreaterEqual, 100));
  EXPECT_EQ(results.format_version, "1.1");
  EXPECT_EQ(results.engine, (ir::ResultsEngine{"ovm-engine", "0.1.0"}));
  EXPECT_EQ(results.model, (ir::ResultsModel{"1.3", "tank.ovm", std::nullopt, "run"}));
  ASSERT_EQ(results.columns.size(), 2u);
  EXPECT_EQ(results.columns[1].name, "tank.A");
  EXPECT_EQ(row_times(results), (std::vector<double>{0, 30, 60, 90, 100}));
  EXPECT_EQ(last_row(results), (ir::ResultsRow{100, 8}));  // a rate of 0 moves nothing
  EXPECT_EQ(results.diagnostics, (std::vector<ir::ResultsDiagnostic>{decay_idle}));
  EXPECT_TRUE(results.backends.empty());
}

TEST(SimulateTest, StepsAndRows) {
  struct Case {
    double step;
    ir::Comparison comparison;
    double stop;
    std::optional<double> sampling;
    std::vector<double> times;
  };
  for (const Case& test : {
           Case{30, ir::Comparison::GreaterEqual, 0, std::nullopt, {0}},  // holds before the first step
           Case{30, ir::Comparison::Greater, 100, std::nullopt, {0, 30, 60, 90, 100, 130}},
           Case{30, ir::Comparison::Equal, 100, std::nullopt, {0, 30, 60, 90, 100}},
           Case{3, ir::Comparison::GreaterEqual, 30, 10, {0, 9, 18, 27, 30}},
           Case{3, ir::Comparison::GreaterEqual, 27, 10, {0, 9, 18, 27}},  // no second row at 27
           // A row is due once 8 - 3 / 2 has passed: at 9 and 18, not at 6 and 12.
           Case{3, ir::Comparison::GreaterEqual, 20, 8, {0, 9, 18, 20}},
           Case{2, ir::Comparison::GreaterEqual, 6, 3, {0, 2, 4, 6}},  // 2 - 0 >= 3 - 2 / 2
           Case{3, ir::Comparison::GreaterEqual, 6, 0, {0, 3, 6}},
           Case{3, ir::Comparison::GreaterEqual, 6, -1, {0, 3, 6}},
           Case{3, ir::Comparison::GreaterEqual, 6, nan, {0, 6}},
           Case{3, ir::Comparison::NotEqual, nan, std::nullopt, {0}},
           // Ten steps of 0.1 reach 1 in ten: each time is the count of steps times the step,
           // where adding the step ten times would fall 1e-16 short and take an eleventh step.
           Case{0.1, ir::Comparison::GreaterEqual, 1, std::nullopt,
                {0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6000000000000001, 0.7000000000000001, 0.8, 0.9, 1}},
       }) {
    SimulationState state = decaying(test.step, test.comparison, test.stop);
    state.model.sampling_seconds = test.sampling;
    EXPECT_EQ(row_times(results_of(std::move(state))), test.times) << test.step << " " << test.stop;
  }
}

TEST(SimulateTest, StopOnAnAmount) {
  // First order at 0.1 / s for 1 s steps until less than 4 of A remain.
  SimulationState state = decaying(1, ir::Comparison::Less, 4);
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(0.1)};
  state.model.simulation->stop->subject = ir::Subject{ir::Subject::Amount{0, 0}};
  ir::ResultsFile results = results_of(std::move(state));
  // 8 e^(-0.1 n) after n steps, first below 4 at n = 7 (e^-0.7 = 0.4966).
  const std::vector<double> expected{8,           7.238699344288, 6.549846024624, 5.926545765454,
                                     5.362560368285, 4.852245277701, 4.390493088752, 3.972682430331};
  std::vector<double> amounts;
  for (const ir::ResultsRow& row : ir::table_rows(results.rows)) amounts.push_back(row.at(1).value_or(nan));
  ASSERT_EQ(amounts.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_NEAR(amounts[n], expected[n], 1e-11) << "after step " << n;
  EXPECT_EQ(row_times(results).back(), 7.0);
}

// A step cut short to land on the stop time reacts the fraction of its own length, and the
// whole steps after it (a stop that holds only past that time) that of theirs again.
TEST(SimulateTest, StepCutShortReactsItsOwnFraction) {
  SimulationState state = decaying(30, ir::Comparison::Greater, 100);
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(0.01)};
  ir::ResultsFile results = results_of(std::move(state));
  ASSERT_EQ(row_times(results), (std::vector<double>{0, 30, 60, 90, 100, 130}));
  // 8 e^(-0.01 t) at every row: the short step's 10 s reacted as 30 s would leave 8 e^-1.2 at
  // 100 s, and the steps after it as 10 s would leave 8 e^-1.1 at 130 s.
  for (const ir::ResultsRow& row : ir::table_rows(results.rows)) {
    double t = row.at(0).value_or(nan);
    EXPECT_NEAR(row.at(1).value_or(nan), 8 * std::exp(-0.01 * t), 1e-12) << "at " << t << " s";
  }
}

// B is made from A held in mg/L, so B is held in mg/L too: a stop written in another kind ends
// the run once B has a kind, one written in mg/L stops where 8 (1 - e^(-0.1 n)) first exceeds 1.
TEST(SimulateTest, StopOnAPoolTheRunCreatesComparesOnlyItsOwnKind) {
  SimulationState state = decaying(1, ir::Comparison::Greater, 1);
  state.reservoirs[0].pools[0] = PoolState{8, {}, AmountKind::MassConcentration};
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(0.1)};
  state.model.simulation->stop->subject = ir::Subject{ir::Subject::Amount{0, 1}};
  state.model.simulation->stop->value_kind = AmountKind::Molality;
  EngineError refused = error_of(state);
  EXPECT_EQ(refused.code, "OV402");
  EXPECT_EQ(refused.message,
            "the stop on `tank.B` is written as a molality (mol/kgw), but the run holds it as a mass "
            "concentration (mg/L)");

  state.model.simulation->stop->value_kind = AmountKind::MassConcentration;
  ir::ResultsFile results = results_of(state);
  EXPECT_EQ(row_times(results), (std::vector<double>{0, 1, 2}));
  // A file without the kind compares as before.
  state.model.simulation->stop->value_kind.reset();
  EXPECT_EQ(row_times(results_of(state)), (std::vector<double>{0, 1, 2}));
}

TEST(SimulateTest, ZeroOrderRates) {
  // 3 / s for 2 s steps moves 6, then the 2 left (the quotient 6 / 2 is capped at 1).
  SimulationState state = decaying(2, ir::Comparison::GreaterEqual, 6);
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(3)};
  state.model.outputs.push_back(ir::Output{{ir::Variable::Amount{0, 1}}, "tank.B"});
  ir::ResultsFile results = results_of(std::move(state));
  EXPECT_EQ(ir::table_rows(results.rows), (std::vector<ir::ResultsRow>{{0, 8, std::nullopt}, {2, 8 - (3 * 2.0 / 8) * 8, 6},
                                                        {4, 0, 8}, {6, 0, 8}}));

  SimulationState located = decaying(2, ir::Comparison::GreaterEqual, 2);
  located.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(1)};
  located.model.processes[0].from.reset();
  located.model.processes[0].location = 0;
  EXPECT_EQ(last_row(results_of(std::move(located))), (ir::ResultsRow{2, 6}));

  // A rate that is not a number is refused, as in first order, rather than moving the pool.
  SimulationState not_a_rate = decaying(2, ir::Comparison::GreaterEqual, 2);
  not_a_rate.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(nan)};
  EXPECT_EQ(error_of(std::move(not_a_rate)),
            (EngineError{"OV304", "`decay` declares an extent of NaN, which leaves a negative remainder"}));
  // An infinite rate moves the whole pool: the quotient is capped at 1.
  SimulationState endless_rate = decaying(2, ir::Comparison::GreaterEqual, 2);
  endless_rate.model.processes[0].kinetics->rate.kind =
      ir::RateLaw::ZeroOrder{ir::constant_expr(std::numeric_limits<double>::infinity())};
  EXPECT_EQ(last_row(results_of(std::move(endless_rate))), (ir::ResultsRow{2, 0}));

  // A pool whose amount is not a number is not at or below 0: it reacts whole, and B is
  // created with what it took, which is not a number either and so has no value in the row.
  SimulationState unknown_amount = decaying(2, ir::Comparison::GreaterEqual, 2);
  unknown_amount.reservoirs[0].pools[0].amount = nan;
  unknown_amount.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(1)};
  unknown_amount.model.outputs.push_back(ir::Output{{ir::Variable::Amount{0, 1}}, "tank.B"});
  ir::ResultsRow last = last_row(results_of(std::move(unknown_amount)));
  EXPECT_EQ(last, (ir::ResultsRow{2, std::nullopt, std::nullopt}));

  // Without a source reservoir the zero-order process is passed over rather than refused.
  SimulationState nowhere = decaying(2, ir::Comparison::GreaterEqual, 2);
  nowhere.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(1)};
  nowhere.model.processes[0].from.reset();
  EXPECT_EQ(last_row(results_of(std::move(nowhere))), (ir::ResultsRow{2, 8}));
}

// Equal zero-order steps meant to drain a pool leave a rounding of it: 20 umol/kgw at
// 0.5 umol/kgw a day in 1 d steps left 4.87e-21 mol/kgw on day 40, 28 mmol/kgw at 0.5 mmol/kgw
// a day in 7 d steps 2.6e-18 mol/kgw on day 56, each with an absurd delta. A step that leaves
// no more than 1e-9 of what the pool held takes it whole: nothing of it is left, nor a delta;
// a step that leaves more than that leaves it.
TEST(SimulateTest, ZeroOrderStepsThatDrainAPoolEmptyIt) {
  struct Case {
    double amount;    // mol/kgw at the start
    double per_day;   // mol/kgw a day
    double step_days;
    double stop_days;
    std::optional<double> left;  // on the last day; empty: nothing, with no delta
  };
  for (const Case& test : {Case{20e-6, 0.5e-6, 1, 40, std::nullopt}, Case{28e-3, 0.5e-3, 7, 56, std::nullopt},
                           // 2e-9 of the pool is more than a rounding: it stays, with its delta.
                           Case{1, 1 - 2e-9, 1, 1, 2e-9}}) {
    SimulationState state = decaying(test.step_days * 86400, ir::Comparison::GreaterEqual, test.stop_days * 86400);
    testing::add_isotope(state, "53Cr/52Cr");
    state.reservoirs[0].pools[0] = PoolState{test.amount, {{0, 0.5}}};
    state.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(test.per_day / 86400)};
    state.model.processes[0].fractionations.push_back(
        ir::Fractionation{0, {ir::FractionationFactor::Constant{0.9966}}, std::nullopt});
    state.model.outputs.push_back(ir::Output{{ir::Variable::PoolComposition{0, 0, 0}}, "tank.A.d53Cr"});
    state.model.outputs.push_back(ir::Output{{ir::Variable::Composition{0, 0}}, "tank.d53Cr"});
    ir::ResultsRow last = last_row(results_of(std::move(state)));
    ASSERT_EQ(last.size(), 4u);
    SCOPED_TRACE(test.amount);
    if (!test.left) {
      EXPECT_EQ(last[1], 0.0);
      EXPECT_EQ(last[2], std::nullopt);
    } else {
      EXPECT_NEAR(last[1].value_or(nan), *test.left, 1e-15);
      EXPECT_TRUE(last[2].has_value());
    }
    // The bulk delta is what the chromium held at the start, now all in B: +0.5.
    EXPECT_NEAR(last[3].value_or(nan), 0.5, 1e-9);
  }
}

TEST(SimulateTest, ProcessesTheLoopPassesOverOrRefuses) {
  // Without kinetics, a mixing included, nothing happens; an id outside the list is passed over.
  SimulationState idle = decaying(1, ir::Comparison::GreaterEqual, 2);
  idle.model.processes[0].kinetics.reset();
  ir::Process& blend = add_transfer(idle, "blend", 0, 0, std::nullopt);
  blend.kind = ir::ProcessKind{ir::ProcessKind::Mixing{{ir::MixingSource{0, 1}}, 0}};
  idle.model.simulation->processes = {0, 1, 7};
  EXPECT_EQ(last_row(results_of(std::move(idle))), (ir::ResultsRow{2, 8}));

  SimulationState kinetic_mixing = decaying(1, ir::Comparison::GreaterEqual, 2);
  kinetic_mixing.model.processes[0].kind = ir::ProcessKind{ir::ProcessKind::Mixing{{}, 0}};
  EXPECT_EQ(error_of(std::move(kinetic_mixing)),
            (EngineError{"OV402", "`decay` is kinetic but does not move a species"}));

  SimulationState second_order = decaying(1, ir::Comparison::GreaterEqual, 2);
  second_order.model.processes[0].kinetics->rate.kind = ir::RateLaw::SecondOrder{ir::constant_expr(0.5)};
  EXPECT_EQ(error_of(std::move(second_order)),
            (EngineError{"OV402", "rate law SecondOrder { constant: Constant(0.5) } is not implemented yet"}));

  // A negative first-order rate moves nothing; a NaN one is refused by the process.
  SimulationState negative = decaying(1, ir::Comparison::GreaterEqual, 2);
  negative.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(-1)};
  EXPECT_EQ(last_row(results_of(std::move(negative))), (ir::ResultsRow{2, 8}));
  SimulationState not_a_rate = decaying(1, ir::Comparison::GreaterEqual, 2);
  not_a_rate.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(nan)};
  EXPECT_EQ(error_of(std::move(not_a_rate)),
            (EngineError{"OV304", "`decay` declares an extent of NaN, which leaves a negative remainder"}));
}

// A pool drained by equal steps lands a rounding off the stop value: 28 mmol/kgw less four
// steps of 0.5 mmol/kgw per day for 7 days holds 0.014000000000000002 mol/kgw.
TEST(SimulateTest, StopAllowsForRounding) {
  struct Case {
    ir::Comparison comparison;
    std::vector<double> days;
  };
  for (const Case& test : {Case{ir::Comparison::LessEqual, {0, 7, 14, 21, 28}},
                           Case{ir::Comparison::Equal, {0, 7, 14, 21, 28}},
                           Case{ir::Comparison::Less, {0, 7, 14, 21, 28, 35}}}) {
    SimulationState state = decaying(7 * 86400.0, test.comparison, 14 * 1e-3);
    state.reservoirs[0].pools[0].amount = 28 * 1e-3;
    state.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(0.0005 * (1.0 / 86400))};
    state.model.simulation->stop->subject = ir::Subject{ir::Subject::Amount{0, 0}};
    ir::ResultsFile results = results_of(std::move(state));
    std::vector<double> days;
    for (double time : row_times(results)) days.push_back(time / 86400);
    EXPECT_EQ(days, test.days) << static_cast<int>(test.comparison);
  }
}

TEST(SimulateTest, StopHoldingAtTheStartSimulatesNothingAndSaysSo) {
  ir::ResultsFile results = results_of(decaying(30, ir::Comparison::GreaterEqual, 0));
  EXPECT_EQ(ir::table_rows(results.rows), (std::vector<ir::ResultsRow>{{0, 8}}));
  EXPECT_EQ(results.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{
                {"OV306", ir::ResultsSeverity::Warning, "the stopping condition holds at the start, so nothing was simulated"}}));
  // Holding after the first step, it simulated that step: only what moved nothing is named.
  EXPECT_EQ(results_of(decaying(30, ir::Comparison::GreaterEqual, 1)).diagnostics,
            (std::vector<ir::ResultsDiagnostic>{decay_idle}));
}

// Only kinetic transfers act in a step: every other process of the list is named once, in list
// order, and only when the run succeeds. The warning on what moved nothing does not name them
// again.
TEST(SimulateTest, ProcessesATimeDrivenRunNeverAppliesAreNamed) {
  SimulationState state = decaying(1, ir::Comparison::GreaterEqual, 2);
  ir::Process& blend = add_transfer(state, "blend", 0, 0, std::nullopt);
  blend.kind = ir::ProcessKind{ir::ProcessKind::Mixing{{ir::MixingSource{0, 1}}, 0}};
  ir::Process& sorb = add_transfer(state, "sorb", 0, 1, 0);
  sorb.kind = ir::ProcessKind{ir::ProcessKind::Adsorption{0, 1}};
  add_transfer(state, "leach", 0, 1, 0);
  state.model.simulation->processes = {1, 0, 2, 7, 1, 3};
  EXPECT_EQ(results_of(state).diagnostics,
            (std::vector<ir::ResultsDiagnostic>{
                {"OV306", ir::ResultsSeverity::Warning,
                 "the model advances by time and applies only transfers with KINETICS, so it never applies `blend`, "
                 "`sorb`, `leach`"},
                decay_idle}));

  state.model.simulation->processes = {0};
  EXPECT_EQ(results_of(state).diagnostics, (std::vector<ir::ResultsDiagnostic>{decay_idle}));

  // A mixing given KINETICS (which only a lowered model written by hand holds) is never
  // applied either: named so in a run whose stop holds at the start, which reaches no step
  // that would refuse it.
  SimulationState kinetic_mixing = state;
  kinetic_mixing.model.processes[1].kinetics = kinetic_mixing.model.processes[0].kinetics;
  kinetic_mixing.model.simulation->processes = {0, 1};
  kinetic_mixing.model.simulation->stop->value = 0;
  EXPECT_EQ(results_of(std::move(kinetic_mixing)).diagnostics,
            (std::vector<ir::ResultsDiagnostic>{
                {"OV306", ir::ResultsSeverity::Warning,
                 "the model advances by time and applies only transfers with KINETICS, so it never applies `blend`"},
                {"OV306", ir::ResultsSeverity::Warning, "the stopping condition holds at the start, so nothing was simulated"}}));

  state.model.simulation->processes = {3, 0};
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::SecondOrder{ir::constant_expr(1)};
  EXPECT_EQ(error_of(std::move(state)).code, "OV402");  // the failed run has no warnings
}

// A run that never stops names the processes that moved nothing in any step: a kinetic one whose
// reactant no pool holds, and those it never applies, but not one whose reactant another
// process made on the way.
TEST(SimulateTest, StepLimitNamesTheProcessesThatMovedNothing) {
  SimulationState state = decaying(1, ir::Comparison::GreaterEqual, 100);
  state.step_limit = 10;
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(0.1)};
  add_species(state, "C");
  add_species(state, "D");
  ir::Process& starved = add_transfer(state, "starved", 3, 1, 0);
  starved.kinetics = state.model.processes[0].kinetics;
  ir::Process& chained = add_transfer(state, "chained", 1, 2, 0);
  chained.kinetics = state.model.processes[0].kinetics;
  add_transfer(state, "leach", 0, 1, 0);
  state.model.simulation->processes = {3, 1, 2, 0, 1};
  EngineError expected = step_limit_error();
  expected.message += "; `leach`, `starved` moved nothing";
  EXPECT_EQ(error_of(state), expected);

  // Once everything has moved, the message is the plain one.
  state.model.simulation->processes = {0, 2};
  EXPECT_EQ(error_of(std::move(state)), step_limit_error());
}

// A run that ends by its stop names, once and in list order, the kinetic transfers that moved
// nothing in any step: one whose reactant no pool holds, and one whose rate is 0; not one whose
// reactant another process made on the way, nor one that moved only in a later step. Two of
// them drain one pool and feed the next, which the step dependence warning says first.
TEST(SimulateTest, StopNamesTheProcessesThatMovedNothing) {
  for (ir::Comparison comparison : {ir::Comparison::GreaterEqual, ir::Comparison::Less}) {
    SimulationState state = decaying(1, comparison, comparison == ir::Comparison::Less ? 7.5 : 5);
    if (comparison == ir::Comparison::Less) state.model.simulation->stop->subject = ir::Subject{ir::Subject::Amount{0, 0}};
    add_species(state, "C");
    add_species(state, "D");
    ir::Kinetics moving{ir::RateLaw{ir::RateLaw::FirstOrder{ir::constant_expr(0.01)}}};
    add_transfer(state, "starved", 3, 1, 0).kinetics = moving;
    add_transfer(state, "chained", 1, 2, 0).kinetics = moving;
    add_transfer(state, "leach", 0, 1, 0).kinetics = moving;
    state.model.simulation->processes = {1, 0, 2, 1, 3, 0};
    ir::ResultsFile results = results_of(std::move(state));
    EXPECT_EQ(results.diagnostics,
              (std::vector<ir::ResultsDiagnostic>{
                  {"OV308", ir::ResultsSeverity::Warning,
                   "the results depend on the step: `decay` and `leach` drain `tank.A` in turn; `chained` drains "
                   "`tank.B`, which `decay` and `leach` feed (run again with a smaller step to see by how much)"},
                  {"OV306", ir::ResultsSeverity::Warning, "`starved`, `decay` moved nothing in the whole run"}}))
        << static_cast<int>(comparison);
  }

  // Once everything has moved, nothing is said.
  SimulationState moving = decaying(1, ir::Comparison::GreaterEqual, 3);
  moving.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(1)};
  EXPECT_TRUE(results_of(std::move(moving)).diagnostics.empty());
}

TEST(SimulateTest, RefusedSetUps) {
  SimulationState no_model = decaying(1, ir::Comparison::GreaterEqual, 2);
  no_model.model.simulation.reset();
  EXPECT_EQ(error_of(std::move(no_model)),
            (EngineError{"OV402", "the model declares no MODEL block, there is nothing to run"}));

  struct Case {
    std::optional<double> step;
    bool stop;
    std::string message;
  };
  for (const Case& test : {Case{std::nullopt, true, "time-driven progress needs a step"},
                           Case{std::nullopt, false, "time-driven progress needs a step"},
                           Case{1, false, "time-driven progress needs a stopping condition"},
                           Case{0, true, "the step must be positive"},
                           Case{-1, true, "the step must be positive"}}) {
    SimulationState state = decaying(1, ir::Comparison::GreaterEqual, 2);
    state.model.simulation->step_seconds = test.step;
    if (!test.stop) state.model.simulation->stop.reset();
    EXPECT_EQ(error_of(std::move(state)), (EngineError{"OV402", test.message}));
  }

  SimulationState no_start = decaying(1, ir::Comparison::GreaterEqual, 0.5);
  no_start.model.simulation->stop->subject = ir::Subject{ir::Subject::FractionReacted{0, 1}};
  EXPECT_EQ(error_of(std::move(no_start)).code, "OV402");  // B has no start amount to react a fraction of
}

// A stop on a quantity that has no value ends the run before the step in which it has none,
// naming the pool or reservoir and why, rather than comparing a number the run does not know
// or never holding and running on to the step limit.
TEST(SimulateTest, StopOnAQuantityWithoutValueEndsTheRunAtOnce) {
  struct Case {
    const char* situation;
    std::map<ir::SpeciesId, PoolState> pools;
    ir::Subject subject;
    std::string message;
  };
  for (const Case& test : std::vector<Case>{
           {"A holds no delta", {{0, PoolState{8, {}}}}, ir::Subject{ir::Subject::PoolComposition{0, 0, 0}},
            "`tank.A` holds matter of unknown 53Cr/52Cr composition, so its delta has no value to compare"},
           {"the tank holds no delta", {{0, PoolState{8, {}}}}, ir::Subject{ir::Subject::Composition{0, 0}},
            "`tank` holds matter of unknown 53Cr/52Cr composition, so its bulk delta has no value to compare"},
           {"the tank's amounts overflow", {{0, PoolState{1.5e308, {{0, 0.5}}}}, {1, PoolState{1.5e308, {{0, 0.5}}}}},
            ir::Subject{ir::Subject::Composition{0, 0}},
            "the amounts of `tank` weighed by their 53Cr/52Cr deltas add up to no finite number, so its bulk delta "
            "has no value to compare"},
       }) {
    SCOPED_TRACE(test.situation);
    SimulationState state = decaying(1, ir::Comparison::Greater, 1);
    state.step_limit = 10;
    testing::add_isotope(state, "53Cr/52Cr");
    state.reservoirs[0].pools = test.pools;
    state.model.simulation->stop->subject = test.subject;
    EXPECT_EQ(error_of(std::move(state)), (EngineError{"OV402", test.message}));
  }

  // A, drained whole in the first step, has no delta from then on: the run ends at the test
  // after that step, before another.
  SimulationState drained = decaying(1, ir::Comparison::Greater, 1);
  drained.step_limit = 10;
  testing::add_isotope(drained, "53Cr/52Cr");
  drained.reservoirs[0].pools[0].deltas[0] = 0.5;
  drained.model.processes[0].kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::constant_expr(8)};
  drained.model.simulation->stop->subject = ir::Subject{ir::Subject::PoolComposition{0, 0, 0}};
  EXPECT_EQ(error_of(std::move(drained)),
            (EngineError{"OV402", "`tank.A` holds nothing, so it has no delta to stop on"}));
}

TEST(SimulateTest, NaNStopValueNeverHoldsButAsNotEqual) {
  SimulationState state = decaying(1, ir::Comparison::Less, nan);
  state.model.sampling_seconds = 1e300;  // no rows but the first
  state.model.simulation->stop->subject = ir::Subject{ir::Subject::Amount{0, 0}};
  EXPECT_EQ(error_of(std::move(state)), limit_with_decay_idle());
}

TEST(SimulateTest, AMillionAndOneStepsAtMost) {
  // The stop test after the millionth step is the last one made.
  SimulationState last = decaying(1, ir::Comparison::GreaterEqual, 1'000'000);
  last.model.sampling_seconds = 1e300;
  EXPECT_EQ(row_times(results_of(std::move(last))), (std::vector<double>{0, 1'000'000}));
  SimulationState beyond = decaying(1, ir::Comparison::GreaterEqual, 1'000'001);
  beyond.model.sampling_seconds = 1e300;
  EXPECT_EQ(error_of(std::move(beyond)), limit_with_decay_idle());
}

TEST(SimulateTest, StateStepLimitBoundsTheRun) {
  SimulationState last = decaying(1, ir::Comparison::GreaterEqual, 10);
  last.step_limit = 10;
  EXPECT_EQ(row_times(results_of(std::move(last))).back(), 10);
  SimulationState beyond = decaying(1, ir::Comparison::GreaterEqual, 11);
  beyond.step_limit = 10;
  EXPECT_EQ(error_of(std::move(beyond)), limit_with_decay_idle());
}

TEST(SimulateTest, ExtentWarningOnlyInASuccessfulRun) {
  SimulationState state = decaying(1, ir::Comparison::GreaterEqual, 1);
  ir::Process& other = add_transfer(state, "other", 0, 1, 0);
  other.extent = ir::constant_expr(nan);  // never evaluated
  state.model.processes[0].extent = ir::constant_expr(0.5);
  state.model.simulation->processes = {1, 0, 9, 1};
  ir::ResultsFile results = results_of(state);
  EXPECT_EQ(results.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{
                {"OV306", ir::ResultsSeverity::Warning, "the model advances by time, so the extent stated by other, decay, other is not read"},
                {"OV306", ir::ResultsSeverity::Warning,
                 "the model advances by time and applies only transfers with KINETICS, so it never applies `other`"},
                decay_idle}));

  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::Monod{ir::constant_expr(1), ir::constant_expr(2)};
  EXPECT_EQ(error_of(std::move(state)).code, "OV402");
}

TEST(SimulateTest, DatabaseFactorsNotedOnceHoweverManySteps) {
  SimulationState state = decaying(1, ir::Comparison::GreaterEqual, 2);
  state.model.processes[0].kinetics->rate.kind = ir::RateLaw::FirstOrder{ir::constant_expr(0.1)};
  testing::add_isotope(state, "53Cr/52Cr");
  state.model.conditions.ph = 9;
  state.databases.fractionations = {testing::reduction_entry("53Cr/52Cr", "Smith 2020", "db", 0.999)};
  state.databases.fractionations[0].ph_range = NumberRange{4, 7};
  ir::ResultsDiagnostic note{"OV000", ir::ResultsSeverity::Note, "decay on 53Cr/52Cr: factor from Smith 2020"};
  ir::ResultsDiagnostic warning{"OV300", ir::ResultsSeverity::Warning,
                                "decay on 53Cr/52Cr: `Smith 2020` was measured within pH 4 to 7 and is applied outside it"};
  EXPECT_EQ(results_of(state).diagnostics, (std::vector<ir::ResultsDiagnostic>{note, warning}));

  state.model.simulation->stop->value = 50;
  state.model.sampling_seconds = 1e300;
  state.model.processes[0].extent = ir::constant_expr(1);
  ir::ResultsDiagnostic extent{"OV306", ir::ResultsSeverity::Warning, "the model advances by time, so the extent stated by decay is not read"};
  EXPECT_EQ(results_of(state).diagnostics, (std::vector<ir::ResultsDiagnostic>{extent, note, warning}));
}

TEST(SimulateTest, ExtentDrivenRunsRecordAtClockZero) {
  SimulationState state = decaying(1, ir::Comparison::GreaterEqual, 2);
  state.model.simulation->progress = ir::Progress::Extent;
  state.model.processes[0].extent = ir::constant_expr(0.25);
  state.model.simulation->processes = {0, 0, 0};
  state.model.outputs.push_back(ir::Output{{ir::Variable::FractionRemaining{0, 0}}, "left"});
  ir::ResultsFile results = results_of(std::move(state));
  double a1 = 8 - 0.25 * 8;
  double a2 = a1 - 0.25 * a1;
  double a3 = a2 - 0.25 * a2;
  EXPECT_EQ(ir::table_rows(results.rows), (std::vector<ir::ResultsRow>{
                              {0, 8, 8 / 8.0}, {0, a1, a1 / 8}, {0, a2, a2 / 8}, {0, a3, a3 / 8}}));

  SimulationState empty = decaying(1, ir::Comparison::GreaterEqual, 2);
  empty.model.simulation->progress = ir::Progress::Extent;
  empty.model.simulation->processes.clear();
  EXPECT_EQ(ir::table_rows(results_of(std::move(empty)).rows), (std::vector<ir::ResultsRow>{{0, 8}}));
}

}  // namespace
}  // namespace ovm::engine
