#pragma once

#include "engine/simulation/evaluate_expr.hpp"
#include "ir/graph/graph_simulation.hpp"

namespace ovm::engine {

// The value of a quantity of the current state, which it only reads: the clock, a pool's
// amount (0 when missing) or delta, a reservoir's mean delta, or a pool's remaining or reacted
// fraction of its start amount. A quantity that has no value fails with OV402 naming the pool
// or reservoir and why, as a stop on it could only compare a number the run does not know: the
// delta of an empty pool or of one whose matter is of unknown composition (lost, or never
// stated), the mean delta of a reservoir that holds nothing, holds matter of unknown
// composition, or whose weighing adds up to no finite number, anything read from an amount
// that is not finite, a fraction without a positive start amount and a mean over pools of
// unlike amount kinds. The subject's ids are in range, as the graph check covers them.
EvalResult eval_subject(const SimulationState& state, const ir::Subject& subject);

// The stop's subject as the stop compares it: a pool's amount held in another kind than the
// stop's value was written in fails with the OV402 error naming the stop, as no unit converts
// one kind into the other.
EvalResult eval_stop_subject(const SimulationState& state, const ir::StopCondition& stop);

}  // namespace ovm::engine
