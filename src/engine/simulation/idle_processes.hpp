#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// Whether each process of the model has moved matter so far in a run, by process id.
using MovedProcesses = std::vector<bool>;

// The amount of the pool a process draws `species` from, or none where there is no such pool.
// Taken before and after the process acts, it tells whether the process moved anything.
std::optional<double> drawn_amount(const SimulationState& state, const ir::Process& process, ir::SpeciesId species);

// The listed processes for which `picked` holds, each once in list order, as a message names
// them: "`a`, `b`"; empty when there are none. An id outside the model's processes is passed over.
std::string listed_process_names(const SimulationState& state, const ir::Simulation& simulation,
                                 const std::function<bool(ir::ProcessId)>& picked);

// A run that ended by its stop names once, in an OV306 warning, the listed processes that moved
// nothing in the whole run and that `idle` picks (a run passes over those another warning has
// named already): a listed process that never acts is most often one whose reactant never
// reaches it.
void warn_on_idle(SimulationState& state, const ir::Simulation& simulation,
                  const std::function<bool(ir::ProcessId)>& idle);

}  // namespace ovm::engine
