/*
 * Checks progress_by_extent, which runs the simulation's process list in order. Each process acts
 * once by its extent fraction on what the processes before it left, and a row is recorded after
 * each turn. A failing turn ends the run but keeps the rows recorded so far. A successful run can
 * end with one OV306 warning naming the processes that moved nothing, or the backend-fed
 * parameters that an extent-driven model reads at only one state.
 */
#include "engine/simulation/extent_progress.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "process_test_support.hpp"
#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using testing::add_reservoir;
using testing::add_species;
using testing::add_transfer;
using testing::failure;
using testing::pool;

// Serves both as an extent that must be refused and as one that a mixing never reads.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Species A (0) -> B (1) -> C (2) in reservoir "tank", which holds 8 of A: `first` turns A into
// B and `second` B into C, each by half.
SimulationState chain() {
  SimulationState state;
  add_species(state, "A");
  add_species(state, "B");
  add_species(state, "C");
  add_reservoir(state, "tank");
  // The tank starts with 8 of A and no stated deltas; B and C have no pools until a process
  // creates them.
  state.reservoirs[0].pools[0] = PoolState{8, {}};
  add_transfer(state, "first", 0, 1, 0).extent = ir::constant_expr(0.5);
  add_transfer(state, "second", 1, 2, 0).extent = ir::constant_expr(0.5);
  // Runs `first` and then `second`, driven by extent rather than by a clock.
  state.model.simulation = testing::simulation_of({0, 1}, ir::Progress::Extent);
  // Each row is {time, amount of A in tank}; the time stays 0 because nothing advances a clock.
  state.model.outputs = {ir::Output{{ir::Variable::Time{}}, "time"}, ir::Output{{ir::Variable::Amount{0, 0}}, "A"}};
  return state;
}

// Dereferences the state's simulation, so a state must have one, as chain() sets.
std::optional<EngineError> progress(SimulationState& state) {
  return progress_by_extent(state, *state.model.simulation);
}

TEST(ExtentProgressTest, EachProcessActsOnceOnWhatTheOnesBeforeLeft) {
  SimulationState state = chain();
  // Traced: `first` takes A 8 -> 4 and B 0 -> 4, `second` takes B 4 -> 2 and C 0 -> 2, then
  // `first` takes A 4 -> 2 and B 2 -> 4.
  state.model.simulation->processes = {0, 1, 0};
  ASSERT_FALSE(progress(state));
  EXPECT_EQ(pool(state, 0, 0).amount, 2);  // 8 -> 4 -> 2
  EXPECT_EQ(pool(state, 0, 1).amount, 4);  // 4 -> 2, then + 2
  EXPECT_EQ(pool(state, 0, 2).amount, 2);
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{0, 4}, {0, 4}, {0, 2}}));
  EXPECT_EQ(state.clock, 0);
  EXPECT_TRUE(state.diagnostics.empty());

  SimulationState idle = chain();
  // An empty list runs no turn, so the run records no row and raises no error.
  idle.model.simulation->processes.clear();
  ASSERT_FALSE(progress(idle));
  EXPECT_EQ(idle.rows.rows, 0u);
}

TEST(ExtentProgressTest, ExtentsBetweenZeroAndOneOnly) {
  // Both ends of the range are accepted; A ends at 8 - 8 * extent because `second` never touches
  // A.
  for (double accepted : {0.0, 1.0}) {
    SimulationState state = chain();
    state.model.processes[0].extent = ir::constant_expr(accepted);
    EXPECT_FALSE(progress(state)) << accepted;
    EXPECT_EQ(pool(state, 0, 0).amount, 8 - accepted * 8);
  }
  struct Case {
    double extent;
    std::string message;
  };
  for (const Case& test : {
           Case{1.5, "`second` reached an extent of 1.5, and a reacted fraction lies between 0 and 1"},
           Case{-0.001, "`second` reached an extent of -0.001, and a reacted fraction lies between 0 and 1"},
           Case{nan, "`second` reached an extent of NaN, and a reacted fraction lies between 0 and 1"},
       }) {
    SimulationState state = chain();
    // The bad extent is put on `second`, so `first` has already recorded its row when the run
    // fails.
    state.model.processes[1].extent = ir::constant_expr(test.extent);
    EXPECT_EQ(failure(progress(state)), (EngineError{"OV305", test.message}));
    EXPECT_EQ(state.rows.rows, 1u);  // the row after `first`
  }
}

TEST(ExtentProgressTest, ProcessesWithoutExtent) {
  SimulationState transfer = chain();
  // A transfer with no extent is an error in an extent-driven model, not a turn that moves
  // nothing.
  transfer.model.processes[0].extent.reset();
  EXPECT_EQ(failure(progress(transfer)),
            (EngineError{"OV402", "`first` has no extent and the model is extent-driven"}));

  // Other kinds act by 0: nothing moves, but the product pool is created.
  std::vector<ir::ProcessKind> kinds = {
      ir::ProcessKind{ir::ProcessKind::Adsorption{0, 1}},
      ir::ProcessKind{ir::ProcessKind::Uptake{0, 1}},
      ir::ProcessKind{ir::ProcessKind::Exchange{0, 1}},
  };
  for (const ir::ProcessKind& kind : kinds) {
    SimulationState state = chain();
    state.model.processes[0].kind = kind;
    state.model.processes[0].extent.reset();
    state.model.simulation->processes = {0};
    ASSERT_FALSE(progress(state));
    EXPECT_EQ(pool(state, 0, 0).amount, 8);
    // Looking up pool(0, 1) checks that the product pool now exists, since pool() fails the test
    // for a missing pool.
    EXPECT_EQ(pool(state, 0, 1).amount, 0);
    EXPECT_EQ(state.rows.rows, 1u);
  }

  // The species pair follows the kind: an exchange moves phase_a into phase_b.
  SimulationState exchange = chain();
  // This exchange keeps the 0.5 extent from chain(), so species 2 receives half of the 8 of A.
  exchange.model.processes[0].kind = ir::ProcessKind{ir::ProcessKind::Exchange{0, 2}};
  exchange.model.simulation->processes = {0};
  ASSERT_FALSE(progress(exchange));
  EXPECT_EQ(pool(exchange, 0, 2).amount, 4);
}

TEST(ExtentProgressTest, MixingIsMixedAndRecorded) {
  SimulationState state = chain();
  add_reservoir(state, "blend");
  // The species arguments do not matter here because the kind is replaced with a mixing at once.
  ir::Process& blend = add_transfer(state, "blend", 0, 0, std::nullopt);
  blend.kind = ir::ProcessKind{ir::ProcessKind::Mixing{{ir::MixingSource{0, 0.25}}, 1}};
  blend.extent = ir::constant_expr(nan);  // never read
  // The mixing runs first: blend gets 0.25 * 8 = 2 of A, and then `first` halves the tank's A to
  // 4.
  state.model.simulation->processes = {2, 0};
  ASSERT_FALSE(progress(state));
  EXPECT_EQ(pool(state, 1, 0).amount, 2);
  EXPECT_EQ(pool(state, 0, 0).amount, 4);
  EXPECT_EQ(state.rows.rows, 2u);
  EXPECT_TRUE(state.diagnostics.empty());  // both moved matter
}

// At the end, the processes that moved nothing are named once, in list order: a transfer of
// extent 0, one whose reactant no pool holds, a process of another kind that states no extent
// and a mixing whose sources hold nothing; not a transfer that moved on a later turn.
TEST(ExtentProgressTest, ProcessesThatMovedNothingAreNamed) {
  SimulationState state = chain();
  add_species(state, "D");
  add_reservoir(state, "dry");
  // From here on, ids are D = 3 and dry = 1, and the new processes are still = 2, starved = 3,
  // sorb = 4 and blend = 5.
  add_transfer(state, "still", 0, 1, 0).extent = ir::constant_expr(0);
  add_transfer(state, "starved", 3, 0, 0).extent = ir::constant_expr(0.5);
  // Adsorption with no extent acts by 0; its blend sources the empty reservoir `dry`.
  add_transfer(state, "sorb", 0, 1, 0).kind = ir::ProcessKind{ir::ProcessKind::Adsorption{0, 1}};
  add_transfer(state, "blend", 0, 0, std::nullopt).kind =
      ir::ProcessKind{ir::ProcessKind::Mixing{{ir::MixingSource{1, 0.5}, ir::MixingSource{1, 0.5}}, 0}};
  // `second` finds no B on its first turn and moves some on its second.
  state.model.simulation->processes = {1, 2, 0, 3, 1, 4, 5, 2};
  ASSERT_FALSE(progress(state));
  // C = 2 shows that `second` moved 4 -> 2 of B on its second turn.
  EXPECT_EQ(pool(state, 0, 2).amount, 2);
  EXPECT_EQ(state.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{{"OV306", ir::ResultsSeverity::Warning,
                                                 "`still`, `starved`, `sorb`, `blend` moved nothing in the whole run"}}));
}

TEST(ExtentProgressTest, ErrorsEndTheRun) {
  SimulationState missing = chain();
  // The run stops at the missing id 5, so `second` never runs, and only `first`'s row remains.
  missing.model.simulation->processes = {0, 5, 1};
  EXPECT_EQ(failure(progress(missing)), (EngineError{"OV402", "the model lists process 5 which does not exist"}));
  EXPECT_EQ(missing.rows.rows, 1u);

  SimulationState failing = chain();
  // The extent is evaluated before the process acts, so the division error leaves no row.
  failing.model.processes[0].extent =
      ir::binary_expr(ir::BinaryOp::Divide, ir::constant_expr(2), ir::constant_expr(0));
  EXPECT_EQ(failure(progress(failing)), (EngineError{"OV303", "division by zero: 2 / 0"}));
  EXPECT_EQ(failing.rows.rows, 0u);
}

TEST(ExtentProgressTest, BackendSeriesGetOneWarningNamingTheirParameters) {
  SimulationState state = chain();
  // Ids follow the order of adding: b = 0, a = 1 and c = 2.
  testing::add_parameter(state, "b", std::nullopt);
  testing::add_parameter(state, "a", std::nullopt);
  testing::add_parameter(state, "c", ir::constant_expr(1));
  state.series[ir::ParameterId{0}] = {SeriesPoint{0, 1}};
  state.series[ir::ParameterId{1}] = {SeriesPoint{0, 2}};
  // No parameter carries id 9, so the warning leaves it out.
  state.series[ir::ParameterId{9}] = {SeriesPoint{0, 3}};  // feeds nothing
  ASSERT_FALSE(progress(state));
  // The warning lists a before b even though b has the lower id, and c is absent because it has an
  // expression and no series.
  EXPECT_EQ(state.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{{"OV306", ir::ResultsSeverity::Warning,
                                                 "the model advances by extent, so it has no clock, and a, b is read at "
                                                 "the backend's first recorded state and nowhere else"}}));
}

}  // namespace
}  // namespace ovm::engine
