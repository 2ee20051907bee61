/*
 * Builds small simulation states for process tests by appending species, isotope systems,
 * reservoirs and transfers, each taking its list's current size as its id. The lookups, pool() and
 * failure(), record a gtest failure and return a placeholder instead of stopping, so a test can
 * keep checking after a miss.
 */
#include "process_test_support.hpp"

#include <gtest/gtest.h>

namespace ovm::engine::testing {

ir::SpeciesId add_species(SimulationState& state, const std::string& formula) {
  // The id equals the index only while entities are appended through these helpers.
  auto id = static_cast<ir::SpeciesId>(state.model.species.size());
  state.model.species.push_back(ir::Species{id, formula, std::nullopt});
  return id;
}

ir::IsotopeId add_isotope(SimulationState& state, const std::string& notation) {
  auto id = static_cast<ir::IsotopeId>(state.model.isotopes.size());
  ir::IsotopeSystem system;
  system.id = id;
  system.notation = notation;
  state.model.isotopes.push_back(system);
  return id;
}

ir::ReservoirId add_reservoir(SimulationState& state, const std::string& name) {
  auto id = static_cast<ir::ReservoirId>(state.model.reservoirs.size());
  ir::Reservoir reservoir;
  reservoir.id = id;
  reservoir.name = name;
  state.model.reservoirs.push_back(reservoir);
  // The reservoir goes into both the model and the run state, keeping the two lists aligned by
  // index, with empty pools.
  state.reservoirs.push_back(ReservoirState{name, {}});
  return id;
}

ir::Process& add_transfer(SimulationState& state, const std::string& name, ir::SpeciesId reactant,
                          ir::SpeciesId product, std::optional<ir::ReservoirId> from) {
  ir::Process process;
  process.id = static_cast<ir::ProcessId>(state.model.processes.size());
  process.name = name;
  // The mechanism is always reduction; the extent is left unset for the caller to choose.
  process.kind.kind = ir::ProcessKind::Transfer{reactant, product, ir::Mechanism::Reduction};
  process.from = from;
  state.model.processes.push_back(std::move(process));
  // Returns the stored process, not the moved-from local, so the caller's edits reach the model.
  return state.model.processes.back();
}

FractionationEntry reduction_entry(const std::string& ratio, const std::string& citation,
                                   const std::string& database, double alpha) {
  FractionationEntry entry;
  entry.ratio = ratio;
  entry.process = "reduction";
  entry.citation = citation;
  entry.database_name = database;
  entry.alpha = alpha;
  return entry;
}

ir::Simulation simulation_of(std::vector<ir::ProcessId> processes, ir::Progress progress) {
  ir::Simulation simulation;
  simulation.processes = std::move(processes);
  simulation.progress = progress;
  return simulation;
}

const PoolState& pool(const SimulationState& state, ir::ReservoirId reservoir, ir::SpeciesId species) {
  // The shared empty pool returned when a lookup misses, letting the test continue past the
  // recorded failure.
  static const PoolState missing;
  // at() throws for a reservoir index past the end, while a missing species in an existing
  // reservoir only adds a failure.
  const auto& pools = state.reservoirs.at(reservoir).pools;
  auto found = pools.find(species);
  if (found == pools.end()) {
    ADD_FAILURE() << "reservoir " << reservoir << " holds no pool of species " << species;
    return missing;
  }
  return found->second;
}

EngineError failure(const std::optional<EngineError>& result) {
  if (result) return *result;
  ADD_FAILURE() << "expected an error, the call succeeded";
  // A default error compares unequal to any expected one, so the failed expectation still shows in
  // the test.
  return {};
}

PoolState with_unknown(PoolState pool, std::vector<ir::IsotopeId> systems) {
  // Replaces any list of lost compositions that the pool already held.
  pool.unknown_compositions = std::move(systems);
  return pool;
}

}  // namespace ovm::engine::testing
