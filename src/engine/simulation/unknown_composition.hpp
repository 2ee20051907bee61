#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// Whether the pool's composition in `isotope` was lost to matter of unknown composition. Asked
// of every pool a step or a row reads; most pools never lose one, which their empty list tells
// first.
inline bool composition_unknown(const PoolState& pool, ir::IsotopeId isotope) {
  return !pool.unknown_compositions.empty() &&
         std::ranges::find(pool.unknown_compositions, isotope) != pool.unknown_compositions.end();
}

// Whether a pool of the reservoir that holds matter lost its composition in `isotope`: the
// reservoir's bulk composition then has no value either.
bool reservoir_composition_unknown(const ReservoirState& reservoir, ir::IsotopeId isotope);

// The pool a process adds matter to, as the warning names it.
struct PoolAddition {
  std::string_view process;
  ir::ReservoirId reservoir;
  ir::SpeciesId species;
};

// Matter of unknown composition weighed with matter of known composition would be counted as
// the known one, so the pool's delta in `isotope` has no value from now on: the pool drops it,
// keeps the mark for the rest of the run, and the run warns once. `known_added` tells the two
// ways apart: known matter added to a pool of unknown composition, or the reverse.
void lose_composition(SimulationState& state, PoolState& pool, ir::IsotopeId isotope, const PoolAddition& addition,
                      bool known_added);

// Matter of unknown composition added to the pool: it loses every delta it holds whose system
// `brought` says the added matter lacks a composition of.
template <typename Brought>
void lose_compositions_not_brought(SimulationState& state, PoolState& pool, const PoolAddition& addition,
                                   Brought brought) {
  for (auto held = pool.deltas.begin(); held != pool.deltas.end();) {
    if (brought(held->first)) {
      ++held;
      continue;
    }
    // Losing the composition drops the entry, and the next one takes its place.
    ir::IsotopeId isotope = held->first;
    std::ptrdiff_t at = held - pool.deltas.begin();
    lose_composition(state, pool, isotope, addition, false);
    held = pool.deltas.begin() + at;
    if (held != pool.deltas.end() && held->first == isotope) ++held;
  }
}

}  // namespace ovm::engine
