#pragma once

#include "ir/graph/graph_simulation.hpp"

namespace ovm::engine {

// How far, relative to its size, a pool drained step by step may land from where it was meant
// to: equal steps that should drain it leave a rounding of it, not matter.
inline constexpr double drain_rounding = 1e-9;

// Whether v and the stop value count as equal: they are the same number, or both are finite and
// lie within `drain_rounding` of the larger magnitude of each other. A pool drained step by step
// lands one rounding off the value written, and a stop that misses it by that runs a step too far.
bool equal_within_rounding(double v, double value);

// Whether a stop compared as `comparison` holds for v against the stop value: `<` and `>` need
// v beyond the value and not equal to it in the sense above, `<=`, `>=` and `==` hold when v is
// beyond or equal, `!=` when not equal. With NaN on either side only `!=` holds.
bool stop_holds(ir::Comparison comparison, double v, double value);

}  // namespace ovm::engine
