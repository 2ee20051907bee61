#include "engine/simulation/apply_process.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "diagnostics/number_text.hpp"
#include "process_test_support.hpp"
#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using testing::add_isotope;
using testing::add_reservoir;
using testing::add_species;
using testing::add_transfer;
using testing::failure;
using testing::pool;
using testing::with_unknown;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Deltas below are worked by hand from R / R0 = f^(alpha - 1) (open) or 1 / (alpha (1 - f) + f)
// (closed), delta = (R / Rstd - 1) 1000, and the product's share of the mass balance; they are
// written to 12 digits.
constexpr double hand = 1e-9;
// Half of a pool at 0 permil, alpha 0.99: 1000 (2^0.01 - 1), 2^0.01 = e^(0.01 ln 2) = 1.00695555005672.
constexpr double half_at_0_99 = 6.955550056719;
// The closed form of the same: 1000 / (0.99 * 0.5 + 0.5) - 1000 = 1000 / 0.995 - 1000.
constexpr double closed_half_at_0_99 = 5.025125628141;

// The pool with every delta within `hand` of the expected one set to it, so that a whole pool
// compares against hand-worked deltas.
PoolState near_to(PoolState actual, const PoolState& expected) {
  for (auto& [isotope, delta] : actual.deltas) {
    auto wanted = expected.deltas.find(isotope);
    if (wanted != expected.deltas.end() && std::fabs(delta - wanted->second) <= hand) delta = wanted->second;
  }
  return actual;
}

// "water" (reservoir 0) holds 2 of Cr(VI) (species 0) at delta 0 of 53Cr/52Cr (isotope 0);
// "sediment" (reservoir 1) holds nothing. Process 0, `reduce`, turns Cr(VI) into Cr(III)
// (species 1) in the water with a constant alpha of 0.99.
SimulationState chromium_state() {
  SimulationState state;
  add_species(state, "Cr(VI)");
  add_species(state, "Cr(III)");
  add_isotope(state, "53Cr/52Cr");
  add_reservoir(state, "water");
  add_reservoir(state, "sediment");
  state.reservoirs[0].pools[0] = PoolState{2, {{0, 0}}};
  ir::Process& reduce = add_transfer(state, "reduce", 0, 1, 0);
  reduce.fractionations.push_back(ir::Fractionation{0, {ir::FractionationFactor::Constant{0.99}}, std::nullopt});
  return state;
}

std::optional<EngineError> apply(SimulationState& state, double fraction, std::size_t process = 0) {
  const ir::Process& chosen = state.model.processes[process];
  auto* transfer = std::get_if<ir::ProcessKind::Transfer>(&chosen.kind.kind);
  return apply_process(state, chosen, transfer->reactant, transfer->product, fraction);
}

TEST(ApplyProcessTest, RayleighHalfOfAPool) {
  SimulationState state = chromium_state();
  ASSERT_FALSE(apply(state, 0.5));
  const PoolState source{1, {{0, half_at_0_99}}};
  const PoolState product{1, {{0, -half_at_0_99}}};  // (0 - 0.5 d) / 0.5
  EXPECT_EQ(near_to(pool(state, 0, 0), source), source);
  EXPECT_EQ(near_to(pool(state, 0, 1), product), product);
  EXPECT_TRUE(state.factor_notes.empty());
}

TEST(ApplyProcessTest, OnlyEquilibriumSelectsTheClosedForm) {
  double rayleigh = half_at_0_99;
  double closed = closed_half_at_0_99;
  struct Case {
    std::optional<ir::Regime> regime;
    bool open_system;
    double d_rem;
  };
  for (const Case& test : {Case{std::nullopt, false, rayleigh}, Case{ir::Regime::Kinetic, false, rayleigh},
                           Case{ir::Regime::Equilibrium, false, closed}, Case{ir::Regime::Equilibrium, true, rayleigh}}) {
    SimulationState state = chromium_state();
    state.model.processes[0].regime = test.regime;
    state.model.processes[0].open_system = test.open_system;
    ASSERT_FALSE(apply(state, 0.5));
    EXPECT_NEAR(pool(state, 0, 0).deltas.at(0), test.d_rem, hand);
    EXPECT_NEAR(pool(state, 0, 1).deltas.at(0), -test.d_rem, hand);
  }
}

TEST(ApplyProcessTest, WholeAndEmptyFractions) {
  SimulationState whole = chromium_state();
  ASSERT_FALSE(apply(whole, 1));
  // The emptied pool keeps no delta: an empty pool has none. The product is all the matter there
  // was, of the pool's own delta (0), not of the formulas' remainder of 1e-12 of the pool, which
  // would put it 3.2e-10 off.
  EXPECT_EQ(pool(whole, 0, 0), (PoolState{0, {}}));
  EXPECT_EQ(pool(whole, 0, 1).amount, 2);
  EXPECT_EQ(pool(whole, 0, 1).deltas.at(0), 0);

  // Nothing moves: the pool keeps its delta (the formulas' remainder of 1 - 1e-12 of the pool
  // would move it by 1e-11, and a rate of 0 by as much at every step), and the product pool is
  // created and gets no delta from the nothing it took.
  for (double d0 : {0.0, 21.0, -3.75}) {
    SimulationState none = chromium_state();
    none.reservoirs[0].pools[0].deltas.at(0) = d0;
    ASSERT_FALSE(apply(none, 0));
    EXPECT_EQ(pool(none, 0, 0).amount, 2);
    EXPECT_EQ(pool(none, 0, 0).deltas.at(0), d0);
    EXPECT_EQ(pool(none, 0, 1), (PoolState{0, {}}));
  }

  // Nor does an empty pool that states a delta lose it, nor a pool of matter without a delta
  // gain one, while the least that moves makes the latter's composition unknown, with a warning.
  for (const PoolState& held : {PoolState{0, {{0, 5}}}, PoolState{3, {}}}) {
    SimulationState nothing_arrives = chromium_state();
    nothing_arrives.reservoirs[0].pools[1] = held;
    ASSERT_FALSE(apply(nothing_arrives, 0));
    EXPECT_EQ(pool(nothing_arrives, 0, 1), held);
    EXPECT_TRUE(nothing_arrives.diagnostics.empty());
  }
  SimulationState little_arrives = chromium_state();
  little_arrives.reservoirs[0].pools[1] = PoolState{3, {}};
  ASSERT_FALSE(apply(little_arrives, 0.001));
  EXPECT_EQ(pool(little_arrives, 0, 1), with_unknown(PoolState{3.002, {}}, {0}));
  EXPECT_EQ(little_arrives.diagnostics.size(), 1u);
}

TEST(ApplyProcessTest, ProductMixesByAmountWithWhatThePoolHolds) {
  // Alpha 1 and a start of 9 give a product delta of exactly 9: (9 - 0.5 * 9) / 0.5.
  auto with_product = [](PoolState product) {
    SimulationState state = chromium_state();
    state.model.processes[0].fractionations[0].factor.kind = ir::FractionationFactor::Constant{1};
    state.reservoirs[0].pools[0].deltas[0] = 9;
    state.reservoirs[0].pools[1] = std::move(product);
    EXPECT_FALSE(apply(state, 0.5));
    return pool(state, 0, 1);
  };
  EXPECT_EQ(with_product(PoolState{3, {{0, 5}}}), (PoolState{4, {{0, 6}}}));
  EXPECT_EQ(with_product(PoolState{0, {{0, 5}}}), (PoolState{1, {{0, 9}}}));
  EXPECT_EQ(with_product(PoolState{-1, {{0, 5}}}), (PoolState{0, {{0, 9}}}));
  // Its matter states no delta of chromium, and the moved matter none of system 7: both are lost.
  EXPECT_EQ(with_product(PoolState{3, {{7, 5}}}), with_unknown(PoolState{4, {}}, {0, 7}));
}

TEST(ApplyProcessTest, EndpointsChooseTheReservoirs) {
  SimulationState into = chromium_state();
  into.model.processes[0].into = 1;
  ASSERT_FALSE(apply(into, 0.25));
  EXPECT_EQ(pool(into, 0, 0).amount, 2 - 0.25 * 2);
  EXPECT_EQ(pool(into, 1, 1).amount, 0.5);
  EXPECT_FALSE(into.reservoirs[0].pools.contains(1));

  // `location` stands in for `from`; `from` wins over it.
  SimulationState located = chromium_state();
  located.model.processes[0].from.reset();
  located.model.processes[0].location = 0;
  ASSERT_FALSE(apply(located, 0.25));
  EXPECT_EQ(pool(located, 0, 1).amount, 0.5);
  located.model.processes[0].from = 1;  // the sediment holds no Cr(VI): nothing happens
  ASSERT_FALSE(apply(located, 0.25));
  EXPECT_EQ(pool(located, 0, 1).amount, 0.5);

  // A pool turned into its own species: the product's old amount is what remains.
  SimulationState itself = chromium_state();
  itself.model.processes[0].kind.kind = ir::ProcessKind::Transfer{0, 0, ir::Mechanism::Reduction};
  ASSERT_FALSE(apply(itself, 0.5));
  // The remainder at +6.96 and the product at -6.96 meet again, one each: back at 0.
  const PoolState rejoined{2, {{0, 0}}};
  EXPECT_EQ(near_to(pool(itself, 0, 0), rejoined), rejoined);
}

// Cr(VI) diffusing from the water into the sediment's pore water: one species, two pools. What
// the water loses the sediment gains, and the fractionated deltas balance the start.
TEST(ApplyProcessTest, OneSpeciesCarriedIntoAnotherReservoir) {
  SimulationState state = chromium_state();
  state.model.processes[0].kind.kind = ir::ProcessKind::Transfer{0, 0, ir::Mechanism::Diffusion};
  state.model.processes[0].into = 1;
  state.reservoirs[0].pools[0] = PoolState{2, {{0, 1}}};
  state.reservoirs[1].pools[0] = PoolState{1, {{0, -2}}};
  ASSERT_FALSE(apply(state, 0.25));
  // 1001 * 0.75^-0.01 - 1000: 0.75^-0.01 = e^(0.01 ln (4/3)) = 1.00288096; the 0.5 moved is at
  // (1 - 0.75 * 3.8838) / 0.25 = -7.6515, and meets 1 at -2: (-7.6515 * 0.5 - 2) / 1.5.
  double d_rem = 3.883843706999;
  const PoolState water{1.5, {{0, d_rem}}};
  const PoolState sediment{1.5, {{0, -3.883843706999}}};
  EXPECT_EQ(near_to(pool(state, 0, 0), water), water);
  EXPECT_EQ(near_to(pool(state, 1, 0), sediment), sediment);
  EXPECT_EQ(pool(state, 0, 0).amount + pool(state, 1, 0).amount, 3);
  // The isotope budget holds: 2 at +1 and 1 at -2 are 3 at 0 before and after.
  EXPECT_NEAR(pool(state, 0, 0).amount * d_rem + pool(state, 1, 0).amount * pool(state, 1, 0).deltas.at(0), 0, 1e-12);
  EXPECT_FALSE(state.reservoirs[0].pools.contains(1));
}

// A fractionation whose factor the model leaves to the databases takes it from them, and ends
// the call, naming the process and the system, when none holds it.
TEST(ApplyProcessTest, FactorLeftToTheDatabases) {
  auto leaving = [] {
    SimulationState state = chromium_state();
    state.model.processes[0].fractionations[0].factor.kind = ir::FractionationFactor::Database{};
    return state;
  };
  SimulationState found = leaving();
  found.databases.fractionations = {testing::reduction_entry("53Cr/52Cr", "Cr paper", "crdb", 0.996)};
  ASSERT_FALSE(apply(found, 0.5));
  // The database's 0.996: 1000 (2^0.004 - 1) = 2.77643590108, and the product its opposite.
  const PoolState source{1, {{0, 2.776435901078}}};
  const PoolState product{1, {{0, -2.776435901078}}};
  EXPECT_EQ(near_to(pool(found, 0, 0), source), source);
  EXPECT_EQ(near_to(pool(found, 0, 1), product), product);
  EXPECT_EQ(found.factor_notes, (std::vector<FactorNote>{{"reduce on 53Cr/52Cr", "crdb", "Cr paper", std::nullopt}}));

  const EngineError missing{"OV402",
                            "`reduce` takes its factor on 53Cr/52Cr from a database, and no database holds one for "
                            "reduction"};
  // No database at all, one whose only entry is for another system, and one for another process.
  SimulationState empty = leaving();
  SimulationState other_system = leaving();
  other_system.databases.fractionations = {testing::reduction_entry("65Cu/63Cu", "Cu paper", "cudb", 0.998)};
  SimulationState other_process = leaving();
  other_process.databases.fractionations = {testing::reduction_entry("53Cr/52Cr", "Cr paper", "crdb", 0.996)};
  other_process.databases.fractionations[0].process = "oxidation";
  for (SimulationState* state : {&empty, &other_system, &other_process}) {
    std::vector<ReservoirState> before = state->reservoirs;
    EXPECT_EQ(failure(apply(*state, 0.5)), missing);
    EXPECT_EQ(state->reservoirs, before);
  }

  // A factor the process states for the same system is not looked up, found or not.
  SimulationState stated = chromium_state();
  ASSERT_FALSE(apply(stated, 0.5));
  EXPECT_TRUE(stated.factor_notes.empty());
}

TEST(ApplyProcessTest, EmptyOrMissingSourceDoesNothing) {
  for (std::optional<double> amount : {std::optional<double>{}, std::optional<double>{0}, std::optional<double>{-1}}) {
    SimulationState state = chromium_state();
    // Neither the table nor the database would be reached.
    state.model.processes[0].fractionations[0].factor.kind = ir::FractionationFactor::Table{"cr.csv"};
    state.databases.fractionations.push_back(testing::reduction_entry("53Cr/52Cr", "Cr paper", "crdb", 0.5));
    if (amount) {
      state.reservoirs[0].pools[0].amount = *amount;
    } else {
      state.reservoirs[0].pools.clear();
    }
    std::vector<ReservoirState> before = state.reservoirs;
    EXPECT_FALSE(apply(state, 0.5));
    EXPECT_EQ(state.reservoirs, before);
    EXPECT_TRUE(state.factor_notes.empty());
  }
}

// Only an amount at or below 0 stops the call: a not-a-number amount reacts, asks the
// databases and hands its not-a-number share to the product.
TEST(ApplyProcessTest, NotANumberAmountStillReacts) {
  SimulationState state = chromium_state();
  state.databases.fractionations.push_back(testing::reduction_entry("65Cu/63Cu", "Cu paper", "cudb", 0.998));
  add_isotope(state, "65Cu/63Cu");
  state.reservoirs[0].pools[0].amount = nan;
  ASSERT_FALSE(apply(state, 0.5));
  EXPECT_EQ(state.factor_notes.size(), 1u);
  EXPECT_TRUE(std::isnan(pool(state, 0, 0).amount));
  EXPECT_NEAR(pool(state, 0, 0).deltas.at(0), half_at_0_99, hand);
  ASSERT_TRUE(state.reservoirs[0].pools.contains(1));
  EXPECT_TRUE(std::isnan(pool(state, 0, 1).amount));
}

TEST(ApplyProcessTest, FactorsFromLawsAndTheirFailures) {
  SimulationState state = chromium_state();
  testing::add_parameter(state, "alpha", ir::binary_expr(ir::BinaryOp::Divide, ir::constant_expr(99),
                                                          ir::constant_expr(100)));
  state.model.processes[0].fractionations[0].factor.kind =
      ir::FractionationFactor::Law{ir::parameter_expr(ir::ParameterId{0})};
  ASSERT_FALSE(apply(state, 0.5));
  EXPECT_NEAR(pool(state, 0, 0).deltas.at(0), half_at_0_99, hand);

  SimulationState failing = chromium_state();
  failing.model.processes[0].fractionations[0].factor.kind = ir::FractionationFactor::Law{
      ir::binary_expr(ir::BinaryOp::Divide, ir::constant_expr(1), ir::constant_expr(0))};
  EXPECT_EQ(failure(apply(failing, 0.5)), (EngineError{"OV303", "division by zero: 1 / 0"}));

  // The factor is worked out even when the pool carries no delta of its system.
  SimulationState tabulated = chromium_state();
  tabulated.reservoirs[0].pools[0].deltas.clear();
  tabulated.model.processes[0].fractionations[0].factor.kind = ir::FractionationFactor::Table{"tables/cr.csv"};
  EXPECT_EQ(failure(apply(tabulated, 0.5)),
            (EngineError{"OV402", "tabulated fractionation (`tables/cr.csv`) is not implemented yet"}));
}

TEST(ApplyProcessTest, RefusedCalls) {
  struct Case {
    double fraction;
    std::string message;
  };
  for (const Case& test : {Case{-0.25, "`reduce` declares an extent of -0.25, which leaves a negative remainder"},
                           Case{1.5, "`reduce` declares an extent of 1.5, which leaves a negative remainder"},
                           Case{nan, "`reduce` declares an extent of NaN, which leaves a negative remainder"}}) {
    SimulationState state = chromium_state();
    EXPECT_EQ(failure(apply(state, test.fraction)), (EngineError{"OV304", test.message}));
    EXPECT_EQ(pool(state, 0, 0).amount, 2);
  }

  SimulationState only_into = chromium_state();
  only_into.model.processes[0].from.reset();
  only_into.model.processes[0].into = 1;
  EXPECT_EQ(failure(apply(only_into, 0.5)), (EngineError{"OV402", "`reduce` names neither from, into nor location"}));

  // A sound factor on a delta near the largest number overflows it: 1.79e308 x 0.5^-0.01 = 1.8e308.
  SimulationState overflow = chromium_state();
  overflow.reservoirs[0].pools[0].deltas[0] = 1.79e308;
  EXPECT_EQ(failure(apply(overflow, 0.5)),
            (EngineError{"OV302", "`reduce` produced a non-finite composition at extent 0.5"}));
}

// Every factor a call uses must be a finite alpha above 0 (an epsilon above -1000 permil),
// whether the process states it or a database supplies it, and whether or not the source pool
// has a delta of its system: any other ends the run before the pool changes, naming the
// process, the system and where the factor came from. The smallest positive alpha is a factor.
TEST(ApplyProcessTest, EveryFactorMustBeAFiniteAlphaAbove0) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const std::string rule = "and a fractionation factor is a finite number above 0 (an epsilon above -1000 permil)";
  struct Case {
    const char* situation;
    ir::FractionationFactor own;  // the process's factor on chromium
    double database_alpha;        // the database's factor on copper
    bool source_deltas;
    std::string message;          // empty: the call succeeds
  };
  auto stated = [](double alpha) { return ir::FractionationFactor{ir::FractionationFactor::Constant{alpha}}; };
  auto law = [](double alpha) { return ir::FractionationFactor{ir::FractionationFactor::Law{ir::constant_expr(alpha)}}; };
  const ir::FractionationFactor constant_0_99 = stated(0.99);
  for (const Case& test : std::vector<Case>{
           {"stated below 0", stated(-100), 0.998, true,
            "`reduce` took an alpha of -100 on 53Cr/52Cr from its FRACTIONATION block at 3600 s (extent 0.5), " + rule},
           {"stated 0", stated(0), 0.998, true,
            "`reduce` took an alpha of 0 on 53Cr/52Cr from its FRACTIONATION block at 3600 s (extent 0.5), " + rule},
           {"stated -0", stated(-0.0), 0.998, true,
            "`reduce` took an alpha of -0 on 53Cr/52Cr from its FRACTIONATION block at 3600 s (extent 0.5), " + rule},
           {"stated infinite", stated(inf), 0.998, true,
            "`reduce` took an alpha of inf on 53Cr/52Cr from its FRACTIONATION block at 3600 s (extent 0.5), " + rule},
           {"a law of no number, no delta to change", law(nan), 0.998, false,
            "`reduce` took an alpha of NaN on 53Cr/52Cr from its law at 3600 s (extent 0.5), " + rule},
           {"a law below 0", law(-0.5), 0.998, true,
            "`reduce` took an alpha of -0.5 on 53Cr/52Cr from its law at 3600 s (extent 0.5), " + rule},
           {"a database epsilon of -1000", constant_0_99, -1000.0 / 1000 + 1, true,
            "`reduce` took an alpha of 0 on 65Cu/63Cu from fractionation entry 2 (`Cu paper`) of db/cu.ovdb at 3600 s "
            "(extent 0.5), " + rule},
           {"a database alpha below 0, no delta to change", constant_0_99, -0.5, false,
            "`reduce` took an alpha of -0.5 on 65Cu/63Cu from fractionation entry 2 (`Cu paper`) of db/cu.ovdb at "
            "3600 s (extent 0.5), " + rule},
           {"a database alpha of no number", constant_0_99, nan, true,
            "`reduce` took an alpha of NaN on 65Cu/63Cu from fractionation entry 2 (`Cu paper`) of db/cu.ovdb at "
            "3600 s (extent 0.5), " + rule},
           {"the smallest positive alpha", stated(5e-324), 5e-324, true, ""},
       }) {
    SCOPED_TRACE(test.situation);
    SimulationState state = chromium_state();
    state.clock = 3600;
    add_isotope(state, "65Cu/63Cu");
    state.reservoirs[0].pools[0].deltas = test.source_deltas ? std::map<ir::IsotopeId, double>{{0, 0}, {1, 1}}
                                                             : std::map<ir::IsotopeId, double>{};
    state.model.processes[0].fractionations[0].factor = test.own;
    state.databases.fractionations = {testing::reduction_entry("65Cu/63Cu", "Cu paper", "cudb", test.database_alpha)};
    state.databases.fractionations[0].file = "db/cu.ovdb";
    state.databases.fractionations[0].position = 2;
    if (test.message.empty()) {
      EXPECT_FALSE(apply(state, 0.5).has_value());
      continue;
    }
    EXPECT_EQ(failure(apply(state, 0.5)), (EngineError{"OV302", test.message}));
    EXPECT_EQ(pool(state, 0, 0).amount, 2);
    EXPECT_FALSE(state.reservoirs[0].pools.contains(1) && pool(state, 0, 1).amount != 0);
  }
}

// Copper in a second system: the process fractionates chromium itself and asks the databases
// only about copper.
SimulationState with_database() {
  SimulationState state = chromium_state();
  add_isotope(state, "65Cu/63Cu");
  state.reservoirs[0].pools[0].deltas[1] = 1;
  state.model.conditions.temperature_k = 298.15;
  state.databases.fractionations = {testing::reduction_entry("53Cr/52Cr", "Cr paper", "crdb", 0.5),
                                     testing::reduction_entry("65Cu/63Cu", "Cu paper", "cudb", 0.998)};
  state.databases.fractionations[1].temperature_range = NumberRange{273.15, 283.15};
  return state;
}

TEST(ApplyProcessTest, DatabaseFactorsForSystemsWithoutOwnFactor) {
  SimulationState state = with_database();
  ASSERT_FALSE(apply(state, 0.5));
  ASSERT_FALSE(apply(state, 0.5));
  FactorNote note{"reduce on 65Cu/63Cu", "cudb", "Cu paper",
                  "`Cu paper` was measured within 273.15 to 283.15 K and is applied outside it"};
  // Asked again on every call (the second call's deltas below show it), noted once.
  EXPECT_EQ(state.factor_notes, (std::vector<FactorNote>{note}));

  // Two halvings leave a quarter: chromium at 1000 (4^0.01 - 1) = 13.9594797900, copper at
  // 1001 * 4^0.002 - 1000 = 3.7792123370. The 1.5 made holds the rest of the 2 at 0 and at +1:
  // (0 - 0.5 * 13.9595) / 1.5 and (2 - 0.5 * 3.7792) / 1.5.
  const PoolState source{0.5, {{0, 13.959479790029}, {1, 3.779212336979}}};
  const PoolState product{1.5, {{0, -4.653159930010}, {1, 0.073595887674}}};
  EXPECT_EQ(near_to(pool(state, 0, 0), source), source);
  EXPECT_EQ(near_to(pool(state, 0, 1), product), product);
}

TEST(ApplyProcessTest, IsotopesNoFactorCoversMoveWithTheMatter) {
  // 5 of 10 at +2 permil move into 10 at -1: mass balance leaves the product at 0.
  SimulationState state = chromium_state();
  state.model.processes[0].fractionations.clear();
  state.reservoirs[0].pools[0] = PoolState{10, {{0, 2}}};
  state.reservoirs[0].pools[1] = PoolState{10, {{0, -1}}};
  ASSERT_FALSE(apply(state, 0.5));
  EXPECT_EQ(pool(state, 0, 0), (PoolState{5, {{0, 2}}}));
  EXPECT_EQ(pool(state, 0, 1), (PoolState{15, {{0, 0}}}));

  // A new product pool takes the source's delta rather than none.
  SimulationState fresh = chromium_state();
  fresh.model.processes[0].fractionations.clear();
  fresh.reservoirs[0].pools[0].deltas[0] = 2;
  ASSERT_FALSE(apply(fresh, 0.25));
  EXPECT_EQ(pool(fresh, 0, 1), (PoolState{0.5, {{0, 2}}}));

  // Chromium is fractionated by the process's own factor; copper (isotope 1) is carried after it.
  SimulationState both = chromium_state();
  add_isotope(both, "65Cu/63Cu");
  both.reservoirs[0].pools[0].deltas[1] = 3;
  ASSERT_FALSE(apply(both, 0.5));
  const PoolState source{1, {{0, half_at_0_99}, {1, 3}}};
  const PoolState product{1, {{0, -half_at_0_99}, {1, 3}}};
  EXPECT_EQ(near_to(pool(both, 0, 0), source), source);
  EXPECT_EQ(near_to(pool(both, 0, 1), product), product);

  // Two factors of chromium count it once: copper is still carried.
  SimulationState twice = chromium_state();
  add_isotope(twice, "65Cu/63Cu");
  twice.reservoirs[0].pools[0].deltas[1] = 3;
  twice.model.processes[0].fractionations.push_back(twice.model.processes[0].fractionations[0]);
  ASSERT_FALSE(apply(twice, 0.5));
  EXPECT_EQ(pool(twice, 0, 1).deltas.at(1), 3);
}

// Matter of unknown composition (a pool without a delta) is never weighed as if it were of
// the known one: where it meets matter of known composition in a pool, the pool's delta goes.
TEST(ApplyProcessTest, MatterOfUnknownCompositionLosesThePoolsDelta) {
  const std::string unknown_added =
      "`reduce` adds matter of unknown 53Cr/52Cr composition to `water.Cr(III)`, so its delta has no value from then on";
  const std::string known_added =
      "`reduce` adds matter of known 53Cr/52Cr composition to `water.Cr(III)`, which holds matter of unknown "
      "composition, so its delta has no value from then on";
  struct Case {
    const char* situation;
    std::map<ir::IsotopeId, double> source_deltas;  // of 10 Cr(VI), half of which moves
    PoolState product;
    double fraction;
    PoolState expected;
    std::vector<std::string> warnings;
  };
  for (const Case& test : std::vector<Case>{
           {"both known", {{0, 2}}, PoolState{10, {{0, 5}}}, 0.5, PoolState{15, {{0, 4}}}, {}},
           {"unknown into known", {}, PoolState{10, {{0, 5}}}, 0.5, with_unknown(PoolState{15, {}}, {0}), {unknown_added}},
           {"known into unknown", {{0, 2}}, PoolState{10, {}}, 0.5, with_unknown(PoolState{15, {}}, {0}), {known_added}},
           {"both unknown", {}, PoolState{10, {}}, 0.5, PoolState{15, {}}, {}},
           {"known into empty", {{0, 2}}, PoolState{0, {}}, 0.5, PoolState{5, {{0, 2}}}, {}},
           {"unknown into empty", {}, PoolState{0, {}}, 0.5, PoolState{5, {}}, {}},
           // The delta stated for an empty pool describes none of the matter it now holds.
           {"unknown into an empty pool with a delta", {}, PoolState{0, {{0, 5}}}, 0.5,
            with_unknown(PoolState{5, {}}, {0}), {unknown_added}},
           {"nothing moves", {}, PoolState{10, {{0, 5}}}, 0, PoolState{10, {{0, 5}}}, {}},
           // Chromium is mixed by amount; copper (system 1) only the pool knew.
           {"one system of two unknown", {{0, 2}}, PoolState{10, {{0, 5}, {1, 3}}}, 0.5,
            with_unknown(PoolState{15, {{0, 4}}}, {1}),
            {"`reduce` adds matter of unknown 65Cu/63Cu composition to `water.Cr(III)`, so its delta has no value from then on"}},
           // The system lost comes first, and the one after it is still mixed.
           {"the first system of two unknown", {{1, 2}}, PoolState{10, {{0, 5}, {1, 3}}}, 0.5,
            with_unknown(PoolState{15, {{1, 40.0 / 15}}}, {0}), {unknown_added}},
           {"both systems of two unknown", {}, PoolState{10, {{0, 5}, {1, 3}}}, 0.5,
            with_unknown(PoolState{15, {}}, {0, 1}),
            {unknown_added,
             "`reduce` adds matter of unknown 65Cu/63Cu composition to `water.Cr(III)`, so its delta has no value from then on"}},
       }) {
    SCOPED_TRACE(test.situation);
    SimulationState state = chromium_state();
    add_isotope(state, "65Cu/63Cu");
    state.model.processes[0].fractionations.clear();
    state.reservoirs[0].pools[0] = PoolState{10, test.source_deltas};
    state.reservoirs[0].pools[1] = test.product;
    ASSERT_FALSE(apply(state, test.fraction));
    EXPECT_EQ(pool(state, 0, 1), test.expected);
    std::vector<std::string> warnings;
    for (const ir::ResultsDiagnostic& diagnostic : state.diagnostics) {
      EXPECT_EQ(diagnostic.code + " " + std::string(ir::severity_name(diagnostic.severity)), "OV307 warning");
      warnings.push_back(diagnostic.message);
    }
    EXPECT_EQ(warnings, test.warnings);
  }
}

// A lost composition stays lost whatever the pool takes in or gives away later, and matter it
// gives away is of unknown composition wherever it goes.
TEST(ApplyProcessTest, ALostCompositionStaysLost) {
  SimulationState state = chromium_state();
  state.model.processes[0].fractionations.clear();
  state.reservoirs[0].pools[0] = PoolState{10, {}};
  state.reservoirs[0].pools[1] = PoolState{10, {{0, 5}}};
  ASSERT_FALSE(apply(state, 0.5));
  // Known matter now follows, more than the pool held: the pool still has no delta.
  state.reservoirs[0].pools[0] = PoolState{100, {{0, 2}}};
  ASSERT_FALSE(apply(state, 1));
  EXPECT_EQ(pool(state, 0, 1), with_unknown(PoolState{115, {}}, {0}));

  // Cr(III) drained whole into the sediment, which holds Cr(III) at -1, then filled again.
  ir::Process& drain = add_transfer(state, "drain", 1, 1, 0);
  drain.into = 1;
  state.reservoirs[1].pools[1] = PoolState{5, {{0, -1}}};
  ASSERT_FALSE(apply(state, 1, 1));
  EXPECT_EQ(pool(state, 0, 1), with_unknown(PoolState{0, {}}, {0}));
  EXPECT_EQ(pool(state, 1, 1), with_unknown(PoolState{120, {}}, {0}));
  state.reservoirs[0].pools[0] = PoolState{10, {{0, 2}}};
  ASSERT_FALSE(apply(state, 0.5));
  EXPECT_EQ(pool(state, 0, 1), with_unknown(PoolState{5, {}}, {0}));

  // One warning per pool and system, in the order the pools lost it.
  ASSERT_EQ(state.diagnostics.size(), 2u);
  EXPECT_EQ(state.diagnostics[0].message,
            "`reduce` adds matter of unknown 53Cr/52Cr composition to `water.Cr(III)`, so its delta has no value from then on");
  EXPECT_EQ(state.diagnostics[1].message,
            "`drain` adds matter of unknown 53Cr/52Cr composition to `sediment.Cr(III)`, so its delta has no value from then on");
}

// Calls that keep a target act as calls that find everything anew: a source pool that is
// missing at first is taken once another process creates it, and the database factor found by
// the first call that acts serves every call after it, whatever share each call moves.
TEST(ApplyProcessTest, AKeptTargetActsAsFindingEverythingAnew) {
  auto chain = [] {
    SimulationState state = with_database();
    add_species(state, "Cr(0)");
    add_transfer(state, "settle", 1, 2, 0);
    return state;
  };
  SimulationState anew = chain();
  SimulationState kept = chain();
  std::vector<ProcessTarget> targets(2);
  const std::vector<std::pair<std::size_t, double>> calls{{1, 0.25}, {0, 0.25}, {1, 0.25}, {0, 0.5}, {1, 0.75}, {0, 0.5}};
  for (auto [process, fraction] : calls) {
    ASSERT_FALSE(apply(anew, fraction, process));
    const ir::Process& chosen = kept.model.processes[process];
    const auto& transfer = std::get<ir::ProcessKind::Transfer>(chosen.kind.kind);
    ASSERT_FALSE(apply_process(kept, chosen, transfer.reactant, transfer.product, fraction, targets[process]));
    EXPECT_EQ(kept.reservoirs, anew.reservoirs) << process << " moving " << fraction;
  }
  EXPECT_GT(pool(kept, 0, 2).amount, 0);
  EXPECT_EQ(kept.factor_notes, anew.factor_notes);
  EXPECT_EQ(kept.factor_notes.size(), 3u);
}

// A factor from a law is read at every call, and a kept target fractionates by the alpha it
// reads now, not by the one of an earlier call that moved the same share.
TEST(ApplyProcessTest, AKeptTargetTakesTheAlphaALawReadsNow) {
  auto with_law = [] {
    SimulationState state = chromium_state();
    testing::add_parameter(state, "alpha", ir::constant_expr(0.99));
    state.model.processes[0].fractionations[0].factor.kind =
        ir::FractionationFactor::Law{ir::parameter_expr(ir::ParameterId{0})};
    return state;
  };
  SimulationState anew = with_law();
  SimulationState kept = with_law();
  ProcessTarget target;
  for (double alpha : {0.99, 0.98, 0.98, 1.01}) {
    for (SimulationState* state : {&anew, &kept}) state->model.parameters[0].value = ir::constant_expr(alpha);
    ASSERT_FALSE(apply(anew, 0.25));
    ASSERT_FALSE(apply_process(kept, kept.model.processes[0], 0, 1, 0.25, target));
    EXPECT_EQ(kept.reservoirs, anew.reservoirs) << "alpha " << alpha;
  }
  EXPECT_NE(pool(kept, 0, 0).deltas.at(0), 0);
}

TEST(ApplyProcessTest, AmountsOfUnlikeKindsAreNeverAdded) {
  // Cr(VI) in mg/L reduced into a Cr(III) pool in mol/kgw.
  SimulationState state = chromium_state();
  state.reservoirs[0].pools[0].kind = AmountKind::MassConcentration;
  state.reservoirs[0].pools[1] = PoolState{1, {}, AmountKind::Molality};
  EXPECT_EQ(failure(apply(state, 0.5)),
            (EngineError{"OV402", "`reduce` would add a mass concentration (mg/L) to a molality (mol/kgw) of `Cr(III)` "
                                  "in `water`"}));

  SimulationState reverse = chromium_state();
  reverse.reservoirs[0].pools[0].kind = AmountKind::Molality;
  reverse.reservoirs[0].pools[1] = PoolState{1, {}, AmountKind::MassConcentration};
  EXPECT_EQ(failure(apply(reverse, 0.5)).message,
            "`reduce` would add a molality (mol/kgw) to a mass concentration (mg/L) of `Cr(III)` in `water`");

  // A pool the process creates, or one of the same kind, takes the amount and keeps the kind.
  for (std::optional<AmountKind> held : {std::optional<AmountKind>(), std::optional(AmountKind::MassConcentration)}) {
    SimulationState alike = chromium_state();
    alike.reservoirs[0].pools[0].kind = AmountKind::MassConcentration;
    if (held) alike.reservoirs[0].pools[1] = PoolState{0, {}, held};
    ASSERT_FALSE(apply(alike, 0.5));
    EXPECT_EQ(pool(alike, 0, 1).kind, AmountKind::MassConcentration);
    EXPECT_EQ(pool(alike, 0, 1).amount, 1);
  }
}

TEST(ApplyProcessTest, DatabaseQueriesAndWhenTheyAreMade) {
  // No delta of copper: the factor is still looked up and noted, and nothing changes for it.
  SimulationState no_delta = with_database();
  no_delta.reservoirs[0].pools[0].deltas.erase(1);
  ASSERT_FALSE(apply(no_delta, 0.5));
  EXPECT_EQ(no_delta.factor_notes.size(), 1u);
  EXPECT_FALSE(pool(no_delta, 0, 1).deltas.contains(1));

  // Fields of the query that disagree with the entry's names keep it from matching.
  SimulationState other_product = with_database();
  other_product.databases.fractionations[1].product = "Cu(I)";
  other_product.databases.fractionations[1].regime = "kinetic";
  ASSERT_FALSE(apply(other_product, 0.5));
  EXPECT_EQ(other_product.factor_notes.size(), 0u);
  other_product.databases.fractionations[1].product = "cr(iii)";  // names fold case
  ASSERT_FALSE(apply(other_product, 0.5));
  EXPECT_EQ(other_product.factor_notes.size(), 1u);
  other_product.model.processes[0].regime = ir::Regime::Equilibrium;
  ASSERT_FALSE(apply(other_product, 0.5));
  EXPECT_EQ(other_product.factor_notes.size(), 1u);

  // Other kinds ask under their own name.
  SimulationState adsorbed = with_database();
  adsorbed.databases.fractionations[1].process = "adsorption";
  adsorbed.model.processes[0].kind.kind = ir::ProcessKind::Adsorption{0, 1};
  ASSERT_FALSE(apply_process(adsorbed, adsorbed.model.processes[0], 0, 1, 0.5));
  EXPECT_EQ(adsorbed.factor_notes.size(), 1u);

  // Two equally good entries: the lookup's message under OV402.
  SimulationState tied = with_database();
  tied.databases.fractionations.push_back(tied.databases.fractionations[1]);
  tied.databases.fractionations.back().citation = "Other Cu paper";
  EngineError error = failure(apply(tied, 0.5));
  EXPECT_EQ(error.code, "OV402");
  EXPECT_EQ(error.message,
            "`reduction` on `65Cu/63Cu` matches 2 entries equally well: Cu paper / Other Cu paper. "
            "The database has not decided between them");
}

}  // namespace
}  // namespace ovm::engine
