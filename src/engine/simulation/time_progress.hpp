#pragma once

#include <optional>

#include "engine/base/engine_error.hpp"
#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// Advances the model by its step until the stopping condition holds (allowing for rounding),
// applying the kinetic transfers of the listed processes in each step and recording rows at the
// sampling interval and at the stop. One OV306 warning each says what the run leaves unread:
// the extents the model states, the listed processes it never applies (all but kinetic
// transfers), everything when the stop holds before the first step, and otherwise, at the stop,
// the kinetic transfers that moved nothing in the whole run. A run that takes a step and whose
// rows depend on its length says so once, before any step's own diagnostics, in the OV308
// warning of step_dependence.hpp. A run that has not stopped after
// the state's step limit (a million steps) fails with the step limit error, naming the listed
// processes that moved nothing.
std::optional<EngineError> progress_by_time(SimulationState& state, const ir::Simulation& simulation);

}  // namespace ovm::engine
