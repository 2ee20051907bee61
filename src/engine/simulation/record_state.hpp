#pragma once

#include <optional>

#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// Records at the current clock a new row of what the model's outputs read, one cell per
// output in their order: the clock, a parameter's value, a reservoir's mean delta of an
// isotope, a pool's amount, remaining or reacted fraction, or delta. A fraction without a
// positive start amount, an empty pool's delta, a pool or composition the reservoir does not
// hold and a mean without a positive summed amount have no value. So does a value the run
// computes that is not finite, or a parameter that fails, and the first such cell of a column
// adds the OV302 warning naming the column and the row. Reservoirs that share a name share
// their cells, the last one that holds the quantity giving it. A mean over pools of unlike
// amount kinds is the error that ends the run, and no row is added. Also moves
// `last_recorded` to the clock.
std::optional<EngineError> record_state(SimulationState& state);

}  // namespace ovm::engine
