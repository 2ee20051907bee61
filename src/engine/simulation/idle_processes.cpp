/*
 * Provides the helpers behind idle-process warnings. drawn_amount reads the pool a process draws
 * from, so callers can compare it before and after the process acts. listed_process_names builds
 * the backquoted list that warn_on_idle puts into a single OV306 warning.
 */
#include "engine/simulation/idle_processes.hpp"

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/apply_process.hpp"

namespace ovm::engine {

std::optional<double> drawn_amount(const SimulationState& state, const ir::Process& process, ir::SpeciesId species) {
  const PoolState* pool = drawn_pool(state, process, species);
  // With no drawn pool the result is empty, so a before-and-after comparison of such a process
  // finds no movement.
  return pool ? std::optional<double>(pool->amount) : std::nullopt;
}

std::string listed_process_names(const SimulationState& state, const ir::Simulation& simulation,
                                 const std::function<bool(ir::ProcessId)>& picked) {
  // Marks ids already named, so a process listed twice appears once.
  std::vector<bool> named(state.model.processes.size(), false);
  std::string joined;
  for (ir::ProcessId id : simulation.processes) {
    // The bound test comes first, so `named` is never indexed out of range and `picked` is asked
    // only about ids in range that are not yet named. For example, a list of 2, 0, 2 with both
    // picked gives the names of process 2 and then process 0.
    if (id >= named.size() || named[id] || !picked(id)) continue;
    named[id] = true;
    if (!joined.empty()) joined += ", ";
    joined += "`" + state.model.processes[id].name + "`";
  }
  return joined;
}

void warn_on_idle(SimulationState& state, const ir::Simulation& simulation,
                  const std::function<bool(ir::ProcessId)>& idle) {
  std::string names = listed_process_names(state, simulation, idle);
  // No warning is added when nothing is picked.
  if (names.empty()) return;
  state.diagnostics.push_back(ir::ResultsDiagnostic{std::string(unread_code), ir::ResultsSeverity::Warning,
                                                    diagnostics::fill_message("{} moved nothing in the whole run", {names})});
}

}  // namespace ovm::engine
