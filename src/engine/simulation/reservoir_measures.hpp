#pragma once

#include <optional>
#include <variant>

#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// A pool that holds no matter: missing, or of an amount at or below 0. A not-a-number amount
// is not at or below 0, so such a pool is not empty.
// Inline, as every recorded row and every step that reads a bulk delta asks it of each pool.
inline bool is_empty(const PoolState* pool) { return !pool || pool->amount <= 0; }

// The amount-weighted mean delta of an isotope over the pools of a reservoir, or the OV402
// error naming the reservoir.
using MeanComposition = std::variant<std::optional<double>, EngineError>;

// The mean over the pools (in ascending species id) that are not empty and hold a delta of the
// isotope. Nothing when the summed amount is not above 0, or no pool qualifies; not a number
// when the summed amount or the weighted sum is not finite. Pools of unlike amount kinds are
// never weighed together: no unit converts one kind into the other, so that is the error.
MeanComposition mean_composition(const ir::ModelGraph& model, const ReservoirState& reservoir, ir::IsotopeId isotope);

// The pool's amount over its start amount, a missing pool counting as amount 0. Nothing when
// the start amounts hold no positive entry for the pool.
std::optional<double> remaining_fraction(const StartAmounts& start_amounts, const ReservoirState& reservoir,
                                         ir::SpeciesId species);

}  // namespace ovm::engine
