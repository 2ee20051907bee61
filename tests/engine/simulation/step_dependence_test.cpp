/*
 * Tests step_dependence_warning, which decides whether a time-stepped run's results would change
 * with a smaller step and explains why, and how simulate reports it. Each case starts from
 * nitrogen_state. It adds processes and parameters through its build function, then compares the
 * message from warning_of, or its absence, with the expected text. warning_of also checks the code
 * OV308, Warning severity and the lack of a row. The last test runs simulate to check that the
 * warning appears once, first among the diagnostics, and only when a step is taken. It also checks
 * that the warning is absent from failed runs and from extent runs.
 */
#include "engine/simulation/step_dependence.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/simulation/simulation_loop.hpp"
#include "process_test_support.hpp"
#include "state_test_support.hpp"

namespace ovm::engine {
namespace {

using testing::add_parameter;
using testing::add_reservoir;
using testing::add_species;
using testing::add_transfer;

// depends appends this to every reason list, so each expected string matches the whole message.
constexpr const char* tail = " (run again with a smaller step to see by how much)";

// The species and reservoirs of every case: the aquifer holds nitrate and ammonium at the start,
// the sediment holds nitrite; nothing holds the rest.
enum Species : ir::SpeciesId { NO3, NO2, N2, NH4, N2O };
// The enumerators double as ids, so their values must follow the order in which nitrogen_state
// adds species and reservoirs: NO3 = 0 through N2O = 4, and Aquifer = 0, Sediment = 1.
enum Reservoir : ir::ReservoirId { Aquifer, Sediment };

SimulationState nitrogen_state() {
  SimulationState state;
  // The order matches the Species enum, so NO3 indexes "NO3-", NH4 indexes "NH4+", and so on.
  for (const char* formula : {"NO3-", "NO2-", "N2(g)", "NH4+", "N2O(g)"}) add_species(state, formula);
  add_reservoir(state, "Aquifer");
  add_reservoir(state, "Sediment");
  // Pools are indexed by species id. Only these three pools start nonzero, which the cases about
  // reactants that nothing holds rely on.
  state.reservoirs[Aquifer].pools[NO3] = PoolState{1e-3};
  state.reservoirs[Aquifer].pools[NH4] = PoolState{2e-4};
  state.reservoirs[Sediment].pools[NO2] = PoolState{1e-5};
  // The run starts with no processes listed and progresses by time. kinetic appends each new
  // process to the list.
  state.model.simulation = testing::simulation_of({}, ir::Progress::Time);
  return state;
}

// A first-order transfer at 0.1 1/d, listed in the run; `from` is also where it delivers
// unless `into` says otherwise.
ir::Process& kinetic(SimulationState& state, const std::string& name, ir::SpeciesId reactant, ir::SpeciesId product,
                     ir::ReservoirId from = Aquifer, std::optional<ir::ReservoirId> into = std::nullopt) {
  ir::Process& process = add_transfer(state, name, reactant, product, from);
  process.into = into;
  // 0.1 per day expressed per second: 0.1 / 86400 ≈ 1.16e-6 1/s.
  process.kinetics = ir::Kinetics{ir::RateLaw{ir::RateLaw::FirstOrder{ir::constant_expr(0.1 / 86400)}}};
  // The run's list decides which processes are applied. Later cases shorten this list or duplicate
  // an entry in it.
  state.model.simulation->processes.push_back(process.id);
  return process;
}

ir::Expr time_expr() { return ir::Expr(ir::Expr::Time{}); }

std::optional<std::string> warning_of(const SimulationState& state) {
  // Dereferences the run set by nitrogen_state, so every state passed here must have one.
  std::optional<ir::ResultsDiagnostic> warning = step_dependence_warning(state, *state.model.simulation);
  if (!warning) return std::nullopt;
  EXPECT_EQ(warning->code, "OV308");
  EXPECT_EQ(warning->severity, ir::ResultsSeverity::Warning);
  EXPECT_FALSE(warning->at_row.has_value());
  return warning->message;
}

std::optional<std::string> depends(const std::string& reasons) {
  return "the results depend on the step: " + reasons + tail;
}

struct Case {
  const char* name;
  std::function<void(SimulationState&)> build;
  std::optional<std::string> expected;
};

// Each case built on the nitrogen state gives its warning, or none.
void expect_warnings(std::span<const Case> cases) {
  for (const Case& c : cases) {
    // Each case gets a fresh state, so nothing one build adds can leak into the next case.
    SimulationState state = nitrogen_state();
    c.build(state);
    // The case name is streamed so a failure identifies which case broke.
    EXPECT_EQ(warning_of(state), c.expected) << c.name;
  }
}

// Which pools a run's transfers share, and which of those transfers the run applies at all.
TEST(StepDependenceTest, PoolsTwoTransfersShare) {
  const Case cases[] = {
      {"one transfer drains each pool", [](SimulationState& s) { kinetic(s, "Denitrification", NO3, N2); }, std::nullopt},
      {"one transfer feeds a pool none drains",
       [](SimulationState& s) {
         // Both transfers feed Aquifer.N2(g), but nothing drains it, and each transfer drains a
         // different pool, so nothing is shared.
         kinetic(s, "NO3red", NO3, N2);
         kinetic(s, "Anammox", NH4, N2);
       },
       std::nullopt},
      {"a chain", [](SimulationState& s) {
         // NO3red feeds Aquifer.NO2- and NO2red drains it, so what NO2red removes in a step
         // depends on what NO3red added.
         kinetic(s, "NO3red", NO3, NO2);
         kinetic(s, "NO2red", NO2, N2);
       },
       depends("`NO2red` drains `Aquifer.NO2-`, which `NO3red` feeds")},
      {"a chain listed from its end",
       [](SimulationState& s) {
         // Reversing the listing gives the same text: the drain is named first, then the feeder.
         kinetic(s, "NO2red", NO2, N2);
         kinetic(s, "NO3red", NO3, NO2);
       },
       depends("`NO2red` drains `Aquifer.NO2-`, which `NO3red` feeds")},
      {"two drains",
       [](SimulationState& s) {
         // Two drains of one pool read it one after the other, so the second sees what the first
         // left.
         kinetic(s, "ToN2", NO3, N2);
         kinetic(s, "ToN2O", NO3, N2O);
       },
       depends("`ToN2` and `ToN2O` drain `Aquifer.NO3-` in turn")},
      {"three drains of a pool another feeds, and two feeders of one drain",
       [](SimulationState& s) {
         // In the expected text, pools follow the order of the first listed process that drains
         // them (NO3-, N2O(g), N2(g)), and feeders follow listing order.
         kinetic(s, "ToN2", NO3, N2);
         kinetic(s, "ToN2O", NO3, N2O);
         kinetic(s, "ToNO2", NO3, NO2);
         kinetic(s, "Nitrification", NH4, NO3);
         kinetic(s, "N2Ored", N2O, N2);
         kinetic(s, "Fixation", N2, N2O);
       },
       depends("`ToN2`, `ToN2O` and `ToNO2` drain `Aquifer.NO3-` in turn, and `Nitrification` feeds it; `N2Ored` "
               "drains `Aquifer.N2O(g)`, which `ToN2O` and `Fixation` feed; `Fixation` drains `Aquifer.N2(g)`, which "
               "`ToN2` and `N2Ored` feed")},
      {"a chain across reservoirs",
       [](SimulationState& s) {
         // Outflow moves NO3- from Aquifer into Sediment, so the shared pool is Sediment.NO3-, not
         // the pool Outflow drains.
         kinetic(s, "Outflow", NO3, NO3, Aquifer, Sediment);
         kinetic(s, "Denitrification", NO3, N2, Sediment);
       },
       depends("`Denitrification` drains `Sediment.NO3-`, which `Outflow` feeds")},
      {"one species in two reservoirs",
       [](SimulationState& s) {
         // NO3red feeds Aquifer.NO2-, but NO2red drains Sediment.NO2-, so the two share no pool.
         kinetic(s, "NO3red", NO3, NO2);
         kinetic(s, "NO2red", NO2, N2, Sediment);
       },
       std::nullopt},
      {"a transfer of a pool into itself",
       [](SimulationState& s) {
         // Exchange and Denitrification both drain Aquifer.NO3-, yet no warning is expected, so a
         // transfer back into its own pool counts as neither drain nor feeder.
         kinetic(s, "Exchange", NO3, NO3);
         kinetic(s, "Denitrification", NO3, N2);
       },
       std::nullopt},
      {"a transfer listed twice",
       [](SimulationState& s) {
         kinetic(s, "Denitrification", NO3, N2);
         // Process 0 listed twice must not count as two drains of Aquifer.NO3-.
         s.model.simulation->processes.push_back(0);
       },
       std::nullopt},
      {"a feeder the run does not list",
       [](SimulationState& s) {
         // NO2red's reactant is held from the start, so only the feeder being unlisted decides the
         // case.
         s.reservoirs[Aquifer].pools[NO2] = PoolState{1e-6};
         kinetic(s, "NO3red", NO3, NO2);
         kinetic(s, "NO2red", NO2, N2);
         // Only NO2red (id 1) runs, so NO3red never feeds Aquifer.NO2-.
         s.model.simulation->processes = {1};
       },
       std::nullopt},
      {"a feeder without KINETICS",
       [](SimulationState& s) {
         s.reservoirs[Aquifer].pools[NO2] = PoolState{1e-6};
         // Without kinetics NO3red is not a feeder, so it does not count.
         kinetic(s, "NO3red", NO3, NO2).kinetics.reset();
         kinetic(s, "NO2red", NO2, N2);
       },
       std::nullopt},
      {"a feeder whose reactant nothing holds or makes",
       [](SimulationState& s) {
         // N2Ored's reactant N2O(g) is never held or made, so it does not count as feeding
         // Aquifer.NO2-. Only Outflow, which draws on the NO2- held in Sediment, is reported.
         kinetic(s, "N2Ored", N2O, NO2);
         kinetic(s, "NO2red", NO2, N2);
         kinetic(s, "Outflow", NO2, NO2, Sediment, Aquifer);
       },
       depends("`NO2red` drains `Aquifer.NO2-`, which `Outflow` feeds")},
      {"a feeder whose reactant another makes on the way",
       [](SimulationState& s) {
         // ToN2O makes N2O(g) from held NO3-, so N2Ored counts as a feeder, and its NO2- in turn
         // makes Outflow's reactant present.
         kinetic(s, "ToN2O", NO3, N2O);
         kinetic(s, "N2Ored", N2O, NO2);
         kinetic(s, "Outflow", NO2, NO2, Aquifer, Sediment);
       },
       depends("`N2Ored` drains `Aquifer.N2O(g)`, which `ToN2O` feeds; `Outflow` drains `Aquifer.NO2-`, which "
               "`N2Ored` feeds")},
  };
  expect_warnings(cases);
}

// Rate constants that read the clock, themselves or through parameters, and the closed form.
TEST(StepDependenceTest, RatesThatChangeAndTheClosedForm) {
  // Replaces the 0.1 1/d constant that kinetic set with the given expression.
  auto rate_of = [](ir::Process& process, ir::Expr constant) {
    process.kinetics->rate.kind = ir::RateLaw::FirstOrder{std::move(constant)};
  };
  const Case cases[] = {
      {"a rate of time",
       [&](SimulationState& s) {
         rate_of(kinetic(s, "Denitrification", NO3, N2), ir::binary_expr(ir::BinaryOp::Multiply, ir::constant_expr(1e-12), time_expr()));
       },
       depends("the rate of `Denitrification` reads `time`")},
      {"zero-order rates of time through two parameters",
       [&](SimulationState& s) {
         // Denitrification reads k, k reads days, and days reads time through sqrt. Anammox reads
         // days directly under a negation, so both reach time only through parameters.
         add_parameter(s, "k", ir::binary_expr(ir::BinaryOp::Add, ir::constant_expr(1), ir::parameter_expr({1})));
         add_parameter(s, "days", ir::call_expr(ir::Function::Sqrt, {time_expr()}));
         kinetic(s, "Denitrification", NO3, N2).kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::parameter_expr({0})};
         kinetic(s, "Anammox", NH4, N2O).kinetics->rate.kind = ir::RateLaw::ZeroOrder{ir::unary_expr(ir::UnaryOp::Negate, ir::parameter_expr({1}))};
       },
       depends("the rates of `Denitrification` and `Anammox` read `time`")},
      {"a rate of a series",
       [&](SimulationState& s) {
         add_parameter(s, "k", ir::constant_expr(1e-6));
         // A series bound to parameter 0 makes k vary during the run even though its expression is
         // a constant.
         s.series[ir::ParameterId{0}] = BackendSeries{{0, 1e-6}, {86400, 2e-6}};
         rate_of(kinetic(s, "Denitrification", NO3, N2), ir::parameter_expr({0}));
       },
       depends("the rate of `Denitrification` reads a `mode series` export")},
      {"rates of the temperature and of parameters that depend on each other",
       [&](SimulationState& s) {
         // k reads k2 and k2 reads k, so the walk through parameters must end on a cycle. unread
         // reads time and unread_series has a series, but no rate reads either, and reading the
         // temperature is not a reason.
         add_parameter(s, "k", ir::parameter_expr({1}));
         add_parameter(s, "k2", ir::binary_expr(ir::BinaryOp::Multiply, ir::parameter_expr({0}), ir::constant_expr(2)));
         add_parameter(s, "unread", time_expr());
         add_parameter(s, "unread_series", ir::constant_expr(1));
         s.series[ir::ParameterId{3}] = BackendSeries{{0, 1}};
         rate_of(kinetic(s, "Denitrification", NO3, N2), ir::parameter_expr({0}));
         rate_of(kinetic(s, "Anammox", NH4, N2O), ir::Expr(ir::Expr::Temperature{}));
       },
       std::nullopt},
      {"a rate of time whose reactant never arrives",
       [&](SimulationState& s) { rate_of(kinetic(s, "N2Ored", N2O, N2), time_expr()); }, std::nullopt},
      {"the closed form",
       [](SimulationState& s) {
         // Only the equilibrium regime counts here; Anammox, set to kinetic, adds nothing.
         kinetic(s, "Denitrification", NO3, N2).regime = ir::Regime::Equilibrium;
         kinetic(s, "Anammox", NH4, N2O).regime = ir::Regime::Kinetic;
       },
       depends("`Denitrification` fractionates in the closed-system form (`regime equilibrium`) anew in each step")},
      {"equilibrium in an open system",
       [](SimulationState& s) {
         ir::Process& open = kinetic(s, "Denitrification", NO3, N2);
         open.regime = ir::Regime::Equilibrium;
         // With open_system set, equilibrium gives no closed-form reason.
         open.open_system = true;
       },
       std::nullopt},
      {"every reason, in a fixed order",
       [&](SimulationState& s) {
         // The expected text lists shared pools first, then rates, then the closed form, whatever
         // the listing order of the processes.
         kinetic(s, "Anammox", NH4, N2O).regime = ir::Regime::Equilibrium;
         rate_of(kinetic(s, "N2Ored", N2O, N2), time_expr());
         kinetic(s, "Denitrification", NO3, N2).regime = ir::Regime::Equilibrium;
       },
       depends("`N2Ored` drains `Aquifer.N2O(g)`, which `Anammox` feeds; the rate of `N2Ored` reads `time`; "
               "`Anammox` and `Denitrification` fractionate in the closed-system form (`regime equilibrium`) anew "
               "in each step")},
  };
  expect_warnings(cases);
}

// The run says it once, before what its stop names, and only when it takes a step; an extent
// run applies each process once, by the closed forms, and never says it.
TEST(StepDependenceTest, TheRunSaysItOnceWhenItTakesAStep) {
  // A one-day step with a chain that shares Aquifer.NO2-. Starved drains N2O(g), which nothing
  // holds, so it moves nothing.
  auto chain = [](double stop) {
    SimulationState state = nitrogen_state();
    kinetic(state, "NO3red", NO3, NO2);
    kinetic(state, "NO2red", NO2, N2);
    kinetic(state, "Starved", N2O, N2);
    state.model.simulation->step_seconds = 86400;
    state.model.simulation->stop = ir::StopCondition{{}, ir::Comparison::GreaterEqual, stop, std::nullopt};
    return state;
  };
  const ir::ResultsDiagnostic step_warning{"OV308", ir::ResultsSeverity::Warning,
                                           *depends("`NO2red` drains `Aquifer.NO2-`, which `NO3red` feeds")};
  auto diagnostics_of = [](SimulationState state) {
    auto result = simulate(std::move(state));
    if (auto* error = std::get_if<EngineError>(&result)) {
      ADD_FAILURE() << error->code << " " << error->message;
      return std::vector<ir::ResultsDiagnostic>{};
    }
    return std::get<ir::ResultsFile>(std::move(result)).diagnostics;
  };

  // Over three days the step warning comes first, then OV306 for Starved.
  EXPECT_EQ(diagnostics_of(chain(3 * 86400)),
            (std::vector<ir::ResultsDiagnostic>{
                step_warning, {"OV306", ir::ResultsSeverity::Warning, "`Starved` moved nothing in the whole run"}}));
  // With stop 0 the condition already holds, no step is taken and only that OV306 note remains.
  EXPECT_EQ(diagnostics_of(chain(0)),
            (std::vector<ir::ResultsDiagnostic>{
                {"OV306", ir::ResultsSeverity::Warning, "the stopping condition holds at the start, so nothing was simulated"}}));

  SimulationState failing = chain(1e9);
  // A stop at 1e9 s is far beyond two one-day steps, so the run hits the limit and fails with
  // OV301.
  failing.step_limit = 2;
  auto failed = simulate(std::move(failing));
  ASSERT_TRUE(std::holds_alternative<EngineError>(failed));
  EXPECT_EQ(std::get<EngineError>(failed).code, "OV301");  // and a failed run keeps no warning

  SimulationState by_extent = chain(0);
  by_extent.model.simulation->progress = ir::Progress::Extent;
  // An extent run applies each process once by its extent, set here to 0.5 for every process.
  for (ir::Process& process : by_extent.model.processes) process.extent = ir::constant_expr(0.5);
  // Other diagnostics may appear, but none may be OV308.
  for (const ir::ResultsDiagnostic& diagnostic : diagnostics_of(std::move(by_extent))) {
    EXPECT_NE(diagnostic.code, "OV308") << diagnostic.message;
  }
}

}  // namespace
}  // namespace ovm::engine
