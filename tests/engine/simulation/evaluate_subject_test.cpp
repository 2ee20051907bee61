#include "engine/simulation/evaluate_subject.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using ir::Subject;
using testing::value_of;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Reservoir 0, "lake": species 0 with 2 mol and delta 1.5 of isotope 0 and 4 of isotope 1;
// species 3 with 6 mol and delta -0.25 of isotope 0. Reservoir 1, "empty", holds nothing.
SimulationState lake_state() {
  SimulationState state;
  ReservoirState lake{"lake", {}};
  lake.pools[0] = PoolState{2, {{0, 1.5}, {1, 4}}};
  lake.pools[3] = PoolState{6, {{0, -0.25}}};
  state.reservoirs = {lake, ReservoirState{"empty", {}}};
  return state;
}

TEST(EvalSubjectTest, ClockAmountsAndDeltas) {
  SimulationState state = lake_state();
  state.clock = 12.5;
  struct Case {
    Subject subject;
    double expected;
  };
  for (const Case& test : std::vector<Case>{
           {Subject{Subject::Time{}}, 12.5},
           {Subject{Subject::Amount{0, 3}}, 6},
           {Subject{Subject::Amount{0, 1}}, 0},  // the reservoir holds no such pool
           {Subject{Subject::Amount{1, 0}}, 0},
           {Subject{Subject::PoolComposition{0, 0, 1}}, 4},
           // (2 x 1.5 + 6 x -0.25) / (2 + 6); only the pool of species 0 holds isotope 1.
           {Subject{Subject::Composition{0, 0}}, 0.1875},
           {Subject{Subject::Composition{0, 1}}, 4},
       }) {
    EXPECT_EQ(value_of(eval_subject(state, test.subject)), test.expected);
  }
}

// A stop on a delta lost to matter of unknown composition has nothing to compare, so the run
// ends naming the pool rather than comparing 0.
TEST(EvalSubjectTest, ALostDeltaFails) {
  SimulationState state = lake_state();
  state.model.species = {ir::Species{0, "Cr(VI)", std::nullopt}};
  state.model.isotopes.resize(2);
  state.model.isotopes[1].notation = "53Cr/52Cr";
  state.reservoirs[0].pools[0].deltas.erase(1);
  state.reservoirs[0].pools[0].unknown_compositions = {1};
  EXPECT_EQ(testing::error_of(eval_subject(state, Subject{Subject::PoolComposition{0, 0, 1}})),
            (EngineError{"OV402", "`lake.Cr(VI)` holds matter of unknown 53Cr/52Cr composition, so its delta has no "
                                  "value to compare"}));
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::PoolComposition{0, 0, 0}})), 1.5);
  // The pool's matter is part of the lake's: the bulk delta of that system is unknown too.
  EXPECT_EQ(testing::error_of(eval_subject(state, Subject{Subject::Composition{0, 1}})),
            (EngineError{"OV402", "`lake` holds matter of unknown 53Cr/52Cr composition, so its bulk delta has no "
                                  "value to compare"}));
  EXPECT_FALSE(std::holds_alternative<EngineError>(eval_subject(state, Subject{Subject::Composition{0, 0}})));
}

// Pools of the lake in mg/L (species 0), not yet reached by matter (species 3), and none of
// species 1; the stop's value kind is checked against the pool's.
TEST(EvalStopSubjectTest, AnAmountIsComparedOnlyInItsOwnKind) {
  SimulationState state = lake_state();
  for (const char* formula : {"Cr(VI)", "Cr(III)", "Fe(II)", "Fe(III)"}) {
    state.model.species.push_back(ir::Species{static_cast<ir::SpeciesId>(state.model.species.size()), formula, {}});
  }
  state.reservoirs[0].pools[0].kind = AmountKind::MassConcentration;
  state.reservoirs[0].pools[3] = PoolState{0, {}};
  auto stop_on = [](ir::SpeciesId species, std::optional<AmountKind> kind) {
    return ir::StopCondition{Subject{Subject::Amount{0, species}}, ir::Comparison::Greater, 1, kind};
  };
  EngineError refused = testing::error_of(eval_stop_subject(state, stop_on(0, AmountKind::Molality)));
  EXPECT_EQ(refused.code, "OV402");
  EXPECT_EQ(refused.message,
            "the stop on `lake.Cr(VI)` is written as a molality (mol/kgw), but the run holds it as a mass "
            "concentration (mg/L)");
  EXPECT_EQ(value_of(eval_stop_subject(state, stop_on(0, AmountKind::MassConcentration))), 2);
  EXPECT_EQ(value_of(eval_stop_subject(state, stop_on(0, std::nullopt))), 2);
  // Nothing held yet, or no pool at all, is 0 in either kind.
  EXPECT_EQ(value_of(eval_stop_subject(state, stop_on(3, AmountKind::Molality))), 0);
  EXPECT_EQ(value_of(eval_stop_subject(state, stop_on(1, AmountKind::MassConcentration))), 0);
  state.reservoirs[0].pools[0].kind = AmountKind::Molality;
  refused = testing::error_of(eval_stop_subject(state, stop_on(0, AmountKind::MassConcentration)));
  EXPECT_EQ(refused.message,
            "the stop on `lake.Cr(VI)` is written as a mass concentration (mg/L), but the run holds it as a "
            "molality (mol/kgw)");
}

TEST(EvalSubjectTest, CompositionWeighsOnlyPoolsWithPositiveAmounts) {
  SimulationState state = lake_state();
  state.reservoirs[0].pools[3].amount = 1;
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 0}})), (2 * 1.5 + 1 * -0.25) / (2.0 + 1));
  state.reservoirs[0].pools[3].amount = -1;
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 0}})), 1.5);
  // A pool of amount 0 takes no part, even with an infinite delta.
  state.reservoirs[0].pools[3] = PoolState{0, {{0, std::numeric_limits<double>::infinity()}}};
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 0}})), 1.5);
  // With no pool left to weigh, the lake holds nothing and has no bulk delta.
  state.reservoirs[0].pools[0].amount = 0;
  EXPECT_EQ(testing::error_of(eval_subject(state, Subject{Subject::Composition{0, 0}})),
            (EngineError{"OV402", "`lake` holds nothing, so it has no bulk delta to stop on"}));
}

// A quantity the run has no value for is never compared as a number: a stop on it would
// compare one the run does not know, or never hold and run on to the step limit. The run ends
// at once, naming the pool or reservoir and why.
TEST(EvalSubjectTest, AQuantityWithoutValueFails) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* situation;
    std::map<ir::SpeciesId, PoolState> pools;  // of the lake; "empty" holds nothing
    Subject subject;
    std::string message;
  };
  const std::string overflow =
      "the amounts of `lake` weighed by their 53Cr/52Cr deltas add up to no finite number, so its bulk delta has no "
      "value to compare";
  for (const Case& test : std::vector<Case>{
           {"a pool of matter without a delta", {{0, PoolState{2, {{1, 4}}}}}, Subject{Subject::PoolComposition{0, 0, 0}},
            "`lake.Cr(VI)` holds matter of unknown 53Cr/52Cr composition, so its delta has no value to compare"},
           {"a reservoir of matter without a delta", {{0, PoolState{2, {{1, 4}}}}}, Subject{Subject::Composition{0, 0}},
            "`lake` holds matter of unknown 53Cr/52Cr composition, so its bulk delta has no value to compare"},
           {"a reservoir of empty pools", {{0, PoolState{0, {{0, 4}}}}}, Subject{Subject::Composition{0, 0}},
            "`lake` holds nothing, so it has no bulk delta to stop on"},
           {"a reservoir without pools", {}, Subject{Subject::Composition{1, 0}},
            "`empty` holds nothing, so it has no bulk delta to stop on"},
           // Two pools near the largest number, each at +0.5: the summed amount overflows.
           {"a summed amount that overflows", {{0, PoolState{1.5e308, {{0, 0.5}}}}, {3, PoolState{1.5e308, {{0, 0.5}}}}},
            Subject{Subject::Composition{0, 0}}, overflow},
           {"a weighted sum that overflows", {{0, PoolState{1.5e308, {{0, 0.5}}}}, {3, PoolState{1e307, {{0, 1e308}}}}},
            Subject{Subject::Composition{0, 0}}, overflow},
           {"a bulk over a pool of no amount", {{0, PoolState{nan, {{0, 0.5}}}}, {3, PoolState{1, {{0, 0.5}}}}},
            Subject{Subject::Composition{0, 0}}, overflow},
           {"the amount of a pool of no amount", {{0, PoolState{nan, {{0, 0.5}}}}}, Subject{Subject::Amount{0, 0}},
            "`lake.Cr(VI)` holds an amount that is not a finite number, so it has no value to compare"},
           {"the amount of a pool that overflowed", {{0, PoolState{inf, {{0, 0.5}}}}}, Subject{Subject::Amount{0, 0}},
            "`lake.Cr(VI)` holds an amount that is not a finite number, so it has no value to compare"},
           {"the delta of a pool of no amount", {{0, PoolState{nan, {{0, 0.5}}}}}, Subject{Subject::PoolComposition{0, 0, 0}},
            "`lake.Cr(VI)` holds an amount that is not a finite number, so its delta has no value to compare"},
           {"the fraction of a pool that overflowed", {{0, PoolState{inf, {}}}}, Subject{Subject::FractionReacted{0, 0}},
            "`lake.Cr(VI)` holds an amount that is not a finite number, so its fraction has no value to compare"},
       }) {
    SCOPED_TRACE(test.situation);
    SimulationState state = lake_state();
    state.model.species = {ir::Species{0, "Cr(VI)", std::nullopt}};
    state.model.isotopes.resize(1);
    state.model.isotopes[0].notation = "53Cr/52Cr";
    state.reservoirs[0].pools = test.pools;
    state.start_amounts[{"lake", 0}] = 2;
    EXPECT_EQ(testing::error_of(eval_subject(state, test.subject)), (EngineError{"OV402", test.message}));
  }
  // Weighed within the largest number, the same pools have a plain mean.
  SimulationState state = lake_state();
  state.reservoirs[0].pools = {{0, PoolState{1.5e308, {{0, 0.5}}}}, {3, PoolState{1e307, {{0, 0.5}}}}};
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 0}})), 0.5);
}

// No unit converts a mass concentration into a molality, so no mean weighs one against the
// other; pools that take no part in the mean do not count.
TEST(EvalSubjectTest, CompositionOverUnlikeAmountKindsFails) {
  SimulationState state = lake_state();
  state.model.isotopes.emplace_back().notation = "53Cr/52Cr";
  state.reservoirs[0].pools[0].kind = AmountKind::MassConcentration;
  state.reservoirs[0].pools[3].kind = AmountKind::Molality;
  EngineError refused = testing::error_of(eval_subject(state, Subject{Subject::Composition{0, 0}}));
  EXPECT_EQ(refused, (EngineError{"OV402",
                                  "`lake` holds 53Cr/52Cr in a mass concentration (mg/L) and in a molality (mol/kgw), so it "
                                  "has no bulk delta: no unit converts one into the other"}));
  // Only the mg/L pool holds isotope 1.
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 1}})), 4);
  state.reservoirs[0].pools[3].amount = 0;  // an empty pool takes no part
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 0}})), 1.5);
  state.reservoirs[0].pools[3] = PoolState{6, {{0, -0.25}}, AmountKind::MassConcentration};
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::Composition{0, 0}})), 0.1875);
}

// An empty pool has no delta, so a stop on it cannot compare.
TEST(EvalSubjectTest, DeltaOfAnEmptyPoolFails) {
  SimulationState state = lake_state();
  for (const char* formula : {"Cr(VI)", "Cr(III)", "Fe(II)", "Fe(III)"}) {
    state.model.species.push_back(ir::Species{static_cast<ir::SpeciesId>(state.model.species.size()), formula, {}});
  }
  state.reservoirs[0].pools[1] = PoolState{0, {{0, 0.5}}};
  state.reservoirs[0].pools[2] = PoolState{-1e-20, {{0, 0.5}}};
  struct Case {
    Subject subject;
    std::string message;
  };
  for (const Case& test : std::vector<Case>{
           {Subject{Subject::PoolComposition{0, 1, 0}}, "`lake.Cr(III)` holds nothing, so it has no delta to stop on"},
           {Subject{Subject::PoolComposition{0, 2, 0}}, "`lake.Fe(II)` holds nothing, so it has no delta to stop on"},
           {Subject{Subject::PoolComposition{1, 0, 0}}, "`empty.Cr(VI)` holds nothing, so it has no delta to stop on"},
       }) {
    EXPECT_EQ(testing::error_of(eval_subject(state, test.subject)), (EngineError{"OV402", test.message}));
  }
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::PoolComposition{0, 3, 0}})), -0.25);
  state.reservoirs[0].pools[1].amount = 1e-30;
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::PoolComposition{0, 1, 0}})), 0.5);
}

TEST(EvalSubjectTest, FractionsOfTheStartAmount) {
  SimulationState state = lake_state();
  state.start_amounts[{"lake", 3}] = 12;
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionRemaining{0, 3}})), 0.5);
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionReacted{0, 3}})), 0.5);
  state.reservoirs[0].pools[3].amount = 3;
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionRemaining{0, 3}})), 0.25);
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionReacted{0, 3}})), 0.75);
  // A pool that no longer exists counts as amount 0.
  state.reservoirs[0].pools.erase(3);
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionRemaining{0, 3}})), 0);
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionReacted{0, 3}})), 1);
}

TEST(EvalSubjectTest, FractionWithoutPositiveStartAmountFails) {
  SimulationState state = lake_state();
  state.start_amounts[{"lake", 0}] = 0;
  state.start_amounts[{"empty", 3}] = nan;
  const EngineError lake_zero{"OV402", "`lake` holds no 0 at the start, so no fraction of it can remain"};
  const EngineError lake_three{"OV402", "`lake` holds no 3 at the start, so no fraction of it can remain"};
  const EngineError empty_three{"OV402", "`empty` holds no 3 at the start, so no fraction of it can remain"};
  struct Case {
    Subject subject;
    EngineError expected;
  };
  for (const Case& test : std::vector<Case>{{Subject{Subject::FractionRemaining{0, 0}}, lake_zero},
                                            {Subject{Subject::FractionReacted{0, 0}}, lake_zero},
                                            {Subject{Subject::FractionRemaining{0, 3}}, lake_three},
                                            {Subject{Subject::FractionReacted{1, 3}}, empty_three}}) {
    EvalResult result = eval_subject(state, test.subject);
    ASSERT_TRUE(std::holds_alternative<EngineError>(result));
    EXPECT_EQ(std::get<EngineError>(result), test.expected);
  }
}

TEST(EvalSubjectTest, StartAmountsAreLookedUpByReservoirName) {
  SimulationState state = lake_state();
  state.start_amounts[{"empty", 0}] = 4;  // another reservoir's entry for the same species
  EXPECT_TRUE(std::holds_alternative<EngineError>(eval_subject(state, Subject{Subject::FractionRemaining{0, 0}})));
  state.start_amounts[{"lake", 0}] = 4;
  EXPECT_EQ(value_of(eval_subject(state, Subject{Subject::FractionRemaining{0, 0}})), 0.5);
}

}  // namespace
}  // namespace ovm::engine
