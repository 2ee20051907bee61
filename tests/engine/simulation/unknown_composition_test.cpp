#include "engine/simulation/unknown_composition.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "engine/simulation/evaluate_subject.hpp"
#include "process_test_support.hpp"
#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using testing::add_isotope;
using testing::add_reservoir;
using testing::add_species;

// The pool keeps the mark whatever else it holds, and the run warns once for it; another
// system of the same pool is a loss of its own.
TEST(UnknownCompositionTest, MarkedOnceWarnedOnce) {
  SimulationState state;
  add_species(state, "SO4-2");
  add_isotope(state, "34S/32S");
  add_isotope(state, "18O/16O");
  add_reservoir(state, "Porewater");
  PoolState& pool = state.reservoirs[0].pools[0];
  pool = PoolState{3, {{0, 21}, {1, 9}}};
  EXPECT_FALSE(composition_unknown(pool, 0));

  PoolAddition addition{"Inflow", 0, 0};
  lose_composition(state, pool, 0, addition, true);
  lose_composition(state, pool, 0, addition, false);
  EXPECT_TRUE(composition_unknown(pool, 0));
  EXPECT_FALSE(pool.deltas.contains(0));
  EXPECT_FALSE(composition_unknown(pool, 1));
  EXPECT_EQ(pool.deltas.at(1), 9);
  lose_composition(state, pool, 1, addition, false);
  EXPECT_EQ(pool.unknown_compositions, (std::vector<ir::IsotopeId>{0, 1}));

  EXPECT_EQ(state.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{
                {"OV307", ir::ResultsSeverity::Warning,
                 "`Inflow` adds matter of known 34S/32S composition to `Porewater.SO4-2`, which holds matter of unknown "
                 "composition, so its delta has no value from then on"},
                {"OV307", ir::ResultsSeverity::Warning,
                 "`Inflow` adds matter of unknown 18O/16O composition to `Porewater.SO4-2`, so its delta has no value "
                 "from then on"},
            }));
}

// The lost composition goes with the matter that held it: once the pool holding matter of
// unknown composition has drained out of the reservoir, the reservoir's bulk delta is the mean
// of what it still holds, though the pool keeps its mark.
TEST(UnknownCompositionTest, ABulkDeltaHasAValueAgainOnceThePoolOfUnknownCompositionHasDrained) {
  SimulationState state;
  add_species(state, "Cr(VI)");
  add_species(state, "Cr(III)");
  add_isotope(state, "53Cr/52Cr");
  add_reservoir(state, "Aquifer");
  state.reservoirs[0].pools[0] = testing::with_unknown(PoolState{3, {}}, {0});
  state.reservoirs[0].pools[1] = PoolState{2, {{0, 0.5}}};
  const ir::Subject bulk{ir::Subject::Composition{0, 0}};
  EXPECT_TRUE(reservoir_composition_unknown(state.reservoirs[0], 0));
  EXPECT_TRUE(std::holds_alternative<EngineError>(eval_subject(state, bulk)));

  state.reservoirs[0].pools[0].amount = 0;
  EXPECT_FALSE(reservoir_composition_unknown(state.reservoirs[0], 0));
  EXPECT_TRUE(composition_unknown(state.reservoirs[0].pools[0], 0));
  EXPECT_EQ(testing::value_of(eval_subject(state, bulk)), 0.5);
}

}  // namespace
}  // namespace ovm::engine
