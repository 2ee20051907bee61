#include "engine/simulation/record_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using testing::add_parameter;
using ir::Variable;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr std::optional<double> none = std::nullopt;

template <typename Kind>
void add_output(SimulationState& state, Kind kind, std::string label = "label") {
  state.model.outputs.push_back(ir::Output{Variable{kind}, std::move(label)});
}

// The OV302 warning of a column whose value the run lost, first in row `row`.
ir::ResultsDiagnostic lost(const std::string& column, std::uint64_t row) {
  return ir::ResultsDiagnostic{"OV302", ir::ResultsSeverity::Warning,
                               "the run could not compute `" + column + "` as a finite number in row " +
                                   std::to_string(row) + ", so that cell and any later one like it have no value",
                               row};
}

TEST(RecordStateTest, RecordsWhatTheOutputsRead) {
  SimulationState state;
  state.clock = 30;
  add_parameter(state, "k", ir::binary_expr(ir::BinaryOp::Multiply, ir::Expr{ir::Expr::Time{}}, ir::constant_expr(2)));
  add_parameter(state, "unread", ir::constant_expr(1));
  ReservoirState lake{"lake", {}};
  lake.pools[4] = PoolState{6, {{1, -0.25}}};
  lake.pools[2] = PoolState{2, {{0, 3}, {1, 1.5}}};
  state.reservoirs = {lake};
  state.start_amounts[{"lake", 2}] = 8;
  add_output(state, Variable::Time{});
  add_output(state, Variable::Parameter{ir::ParameterId{0}});
  add_output(state, Variable::Composition{0, 0});  // only the pool of species 2 holds isotope 0
  add_output(state, Variable::Composition{0, 1});  // (2 * 1.5 + 6 * -0.25) / (2 + 6)
  add_output(state, Variable::Composition{0, 2});  // no pool holds it
  add_output(state, Variable::Amount{0, 2});
  add_output(state, Variable::FractionRemaining{0, 2});
  add_output(state, Variable::FractionReacted{0, 2});
  add_output(state, Variable::PoolComposition{0, 2, 1});
  add_output(state, Variable::Amount{0, 4});
  add_output(state, Variable::FractionRemaining{0, 4});  // no start amount
  add_output(state, Variable::FractionReacted{0, 4});
  add_output(state, Variable::PoolComposition{0, 4, 0});
  add_output(state, Variable::Amount{0, 3});  // a pool the lake does not hold
  add_output(state, Variable::FractionRemaining{0, 3});

  EXPECT_EQ(record_state(state), std::nullopt);
  EXPECT_EQ(state.last_recorded, 30);
  state.clock = 40;
  EXPECT_EQ(record_state(state), std::nullopt);
  EXPECT_EQ(state.last_recorded, 40);
  std::vector<ir::ResultsRow> expected = {
      {30, 60, 3, 0.1875, none, 2, 0.25, 0.75, 1.5, 6, none, none, none, none, none},
      {40, 80, 3, 0.1875, none, 2, 0.25, 0.75, 1.5, 6, none, none, none, none, none},
  };
  EXPECT_EQ(ir::table_rows(state.rows), expected);
  EXPECT_EQ(state.rows.width, 15u);
  EXPECT_TRUE(state.diagnostics.empty());  // cells without a value by the rules need no word

  // A model without outputs records rows of no cells.
  SimulationState bare;
  record_state(bare);
  EXPECT_EQ(bare.rows, (ir::ResultsTable{0, 1, {}}));
}

TEST(RecordStateTest, ParametersThatCannotBeComputedHaveNoValue) {
  SimulationState state;
  add_parameter(state, "backend_fed", std::nullopt);
  add_parameter(state, "overflows", ir::binary_expr(ir::BinaryOp::Multiply, ir::constant_expr(1e300),
                                                     ir::constant_expr(1e300)));
  add_parameter(state, "unresolved", ir::constant_expr(nan));
  add_parameter(state, "hot", ir::Expr{ir::Expr::Temperature{}});
  add_parameter(state, "series_fed", std::nullopt);
  add_parameter(state, "fine", ir::constant_expr(2.5));
  add_parameter(state, "itself", ir::parameter_expr(ir::ParameterId{6}));
  state.series[ir::ParameterId{4}] = BackendSeries{{10, 7}};  // read before its first time
  for (std::uint32_t id = 0; id < 8; ++id) {
    add_output(state, Variable::Parameter{ir::ParameterId{id}}, "p" + std::to_string(id));
  }

  record_state(state);
  state.clock = 10;
  record_state(state);
  // No parameter carries id 7, which has no value without a word; every other one that fails
  // is named once, at its first row, although most fail in both.
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{none, none, none, none, none, 2.5, none, none},
                                                                     {none, none, none, none, 7, 2.5, none, none}}));
  EXPECT_EQ(state.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{lost("p0", 0), lost("p1", 0), lost("p2", 0), lost("p3", 0), lost("p4", 0),
                                                lost("p6", 0)}));
}

TEST(RecordStateTest, FractionsAndCompositionsWithoutPositiveAmounts) {
  SimulationState state;
  ReservoirState dry{"dry", {}};
  dry.pools[0] = PoolState{0, {{0, 5}}};
  dry.pools[1] = PoolState{0, {{0, 7}}};
  ReservoirState odd{"odd", {}};
  odd.pools[0] = PoolState{inf, {{0, nan}}};
  state.reservoirs = {dry, odd};
  state.start_amounts[{"dry", 0}] = 0;  // started with nothing
  state.start_amounts[{"dry", 1}] = 4;
  add_output(state, Variable::Composition{0, 0});  // no positive summed amount
  add_output(state, Variable::FractionRemaining{0, 0});
  add_output(state, Variable::FractionReacted{0, 0});
  add_output(state, Variable::FractionRemaining{0, 1});
  add_output(state, Variable::FractionReacted{0, 1});
  add_output(state, Variable::PoolComposition{0, 0, 0});  // an empty pool has no delta
  add_output(state, Variable::Amount{1, 0}, "odd amount");  // values the run lost
  add_output(state, Variable::PoolComposition{1, 0, 0}, "odd delta");

  EXPECT_EQ(record_state(state), std::nullopt);
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{none, none, none, 0, 1, none, none, none}}));
  EXPECT_EQ(state.diagnostics, (std::vector<ir::ResultsDiagnostic>{lost("odd amount", 0), lost("odd delta", 0)}));
}

// A pool's delta has a value only while the pool holds matter, and again once it does.
TEST(RecordStateTest, EmptyPoolsHaveNoDelta) {
  SimulationState state;
  ReservoirState lake{"lake", {}};
  lake.pools[0] = PoolState{0, {{0, 0.5}}};
  lake.pools[1] = PoolState{-1e-22, {{0, 99.05}}};
  lake.pools[2] = PoolState{3, {{0, -1.25}}};
  state.reservoirs = {lake};
  for (ir::SpeciesId species : {0u, 1u, 2u}) add_output(state, Variable::PoolComposition{0, species, 0});
  add_output(state, Variable::Composition{0, 0});

  record_state(state);
  state.reservoirs[0].pools[0].amount = 2;
  state.reservoirs[0].pools[2].amount = 0;
  record_state(state);
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{none, none, -1.25, -1.25},
                                                                     {0.5, none, none, 0.5}}));
  EXPECT_TRUE(state.diagnostics.empty());
}

// Amounts near the largest number overflow: the cells the run loses have no value, the bulk
// delta of two pools at +0.5 is not 0 but lost too, and each column is named once, at the
// first row it lost.
TEST(RecordStateTest, ValuesTheRunLosesAreNamedOncePerColumn) {
  SimulationState state;
  ReservoirState sea{"sea", {}};
  sea.pools[0] = PoolState{1e308, {{0, 0.5}}};
  sea.pools[1] = PoolState{5e307, {{0, 0.5}}};
  state.reservoirs = {sea};
  add_output(state, Variable::Amount{0, 0}, "sea.A");
  add_output(state, Variable::Composition{0, 0}, "sea.delta");
  add_output(state, Variable::PoolComposition{0, 0, 0}, "sea.A.delta");
  add_output(state, Variable::Amount{0, 1}, "sea.B");

  record_state(state);
  state.reservoirs[0].pools[0].amount = 1.7e308;
  record_state(state);
  state.reservoirs[0].pools[0].amount = inf;
  record_state(state);
  state.reservoirs[0].pools[0].amount = 1e308;
  record_state(state);
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{1e308, 0.5, 0.5, 5e307},
                                                                     {1.7e308, none, 0.5, 5e307},
                                                                     {none, none, none, 5e307},
                                                                     {1e308, 0.5, 0.5, 5e307}}));
  EXPECT_EQ(state.diagnostics, (std::vector<ir::ResultsDiagnostic>{lost("sea.delta", 1), lost("sea.A", 2),
                                                                   lost("sea.A.delta", 2)}));
}

// No unit converts a mass concentration into a molality: a bulk delta over both ends the run,
// naming the reservoir, and adds no row.
TEST(RecordStateTest, BulkDeltaOverUnlikeAmountKindsEndsTheRun) {
  SimulationState state;
  state.model.isotopes.emplace_back().notation = "53Cr/52Cr";
  ReservoirState aquifer{"Aquifer", {}};
  aquifer.pools[0] = PoolState{5, {{0, 0.5}}, AmountKind::MassConcentration};
  aquifer.pools[1] = PoolState{1e-5, {{0, 0.5}}, AmountKind::Molality};
  state.reservoirs = {aquifer};
  add_output(state, Variable::Time{});
  add_output(state, Variable::Amount{0, 0});
  add_output(state, Variable::Composition{0, 0});

  EXPECT_EQ(record_state(state), (EngineError{"OV402",
                                              "`Aquifer` holds 53Cr/52Cr in a mass concentration (mg/L) and in a molality "
                                              "(mol/kgw), so it has no bulk delta: no unit converts one into the other"}));
  EXPECT_EQ(state.rows.rows, 0u);
  EXPECT_TRUE(state.rows.cells.empty());
}

// Reservoirs of one name share their cells: the last one that holds a quantity gives it, as
// if each wrote over the one before.
TEST(RecordStateTest, NamesakesShareTheirCells) {
  SimulationState state;
  ReservoirState first{"twin", {}};
  first.pools[0] = PoolState{1, {{0, -3}}};
  first.pools[1] = PoolState{5, {}};
  ReservoirState second{"twin", {}};
  second.pools[0] = PoolState{2, {}};
  ReservoirState other{"other", {}};
  other.pools[1] = PoolState{9, {}};
  state.reservoirs = {first, second, other};
  state.start_amounts[{"twin", 0}] = 4;
  add_output(state, Variable::Amount{0, 0});           // the second twin's
  add_output(state, Variable::Amount{0, 1});           // only the first holds it
  add_output(state, Variable::Composition{1, 0});      // only the first holds a delta
  add_output(state, Variable::PoolComposition{1, 0, 0});
  add_output(state, Variable::FractionRemaining{0, 0});  // the second's pool over the shared start
  add_output(state, Variable::Amount{2, 0});
  add_output(state, Variable::Amount{7, 0});  // a reservoir the run does not hold

  record_state(state);
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{2, 5, -3, -3, 0.5, none, none}}));
}

// A pool that lost its composition to matter of unknown composition has no delta cell, and a
// namesake before it does not lend it one.
TEST(RecordStateTest, ALostCompositionHasNoValue) {
  SimulationState state;
  ReservoirState first{"twin", {}};
  first.pools[0] = PoolState{1, {{0, -3}, {1, 6}}};
  ReservoirState second{"twin", {}};
  second.pools[0] = PoolState{2, {{1, 4}}};
  second.pools[0].unknown_compositions = {0};
  state.reservoirs = {first, second};
  add_output(state, Variable::PoolComposition{1, 0, 0});
  add_output(state, Variable::PoolComposition{1, 0, 1});  // another system keeps its delta
  add_output(state, Variable::Composition{1, 0});         // the bulk holds the unknown matter
  add_output(state, Variable::Composition{1, 1});

  record_state(state);
  EXPECT_EQ(ir::table_rows(state.rows), (std::vector<ir::ResultsRow>{{none, 4, none, 4}}));
  EXPECT_TRUE(state.diagnostics.empty());  // the loss was warned of when it happened
}

}  // namespace
}  // namespace ovm::engine
