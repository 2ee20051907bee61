#pragma once

#include <optional>

#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// A time-driven run applies its kinetic transfers one after another, each over a whole step
// at the rate the step starts with. Its rows are then exact whatever the step only where each
// pool is drained by one transfer at a constant rate; this is the one OV308 warning of a run
// that is not so, naming each reason and its processes, in this order:
// - a pool one transfer drains and another feeds (the fed matter waits for the next step, or
//   is drained at once, by list order), or that two transfers drain in turn (the first takes
//   its share before the second, which the products show);
// - a rate constant that reads `time`, itself or through the parameters it reads, or a
//   parameter a backend gives as a series: it is read once per step;
// - a process that fractionates in the closed-system form (`regime equilibrium`): applied
//   anew in each step, it tends to the Rayleigh value as the step shrinks.
// Only the transfers with KINETICS the simulation lists count, each once: the run applies no
// other. Of those, one whose reactant pool holds nothing at the start and that no counted
// transfer feeds never acts, and does not count either. Decided from the model and the starting
// state before the first step; nothing when the rows do not depend on the step.
std::optional<ir::ResultsDiagnostic> step_dependence_warning(const SimulationState& state,
                                                             const ir::Simulation& simulation);

}  // namespace ovm::engine
