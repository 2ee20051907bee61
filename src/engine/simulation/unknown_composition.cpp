/*
 * Marks a pool's delta in one isotope system as lost once matter of unknown composition mixes in,
 * and tells whether a reservoir's bulk composition is unknown for the same reason.
 * lose_composition records the mark, drops the delta and pushes one warning.
 * reservoir_composition_unknown reads those marks across every pool of a reservoir.
 */
#include "engine/simulation/unknown_composition.hpp"

#include <algorithm>
#include <string>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/reservoir_measures.hpp"

namespace ovm::engine {

bool reservoir_composition_unknown(const ReservoirState& reservoir, ir::IsotopeId isotope) {
  return std::ranges::any_of(reservoir.pools, [&](const auto& entry) {
    // A pool that holds no matter adds nothing to the bulk, so its mark alone leaves the bulk
    // known.
    return composition_unknown(entry.second, isotope) && !is_empty(&entry.second);
  });
}

void lose_composition(SimulationState& state, PoolState& pool, ir::IsotopeId isotope, const PoolAddition& addition,
                      bool known_added) {
  // Returning early keeps the list free of duplicates and limits the warning to one per pool and
  // isotope.
  if (composition_unknown(pool, isotope)) return;
  pool.unknown_compositions.push_back(isotope);
  pool.deltas.erase(isotope);

  // An id outside the state's reservoirs gives an empty name, so the pool name then begins with
  // the dot.
  std::string reservoir = addition.reservoir < state.reservoirs.size() ? state.reservoirs[addition.reservoir].name : "";
  std::string pool_name = reservoir + "." + std::string(formula_text(state.model, addition.species));
  std::string system = isotope < state.model.isotopes.size() ? state.model.isotopes[isotope].notation : "";
  std::string message =
      known_added ? diagnostics::fill_message("`{}` adds matter of known {} composition to `{}`, which holds matter of "
                                              "unknown composition, so its delta has no value from then on",
                                              {addition.process, system, pool_name})
                  : diagnostics::fill_message("`{}` adds matter of unknown {} composition to `{}`, so its delta has no "
                                              "value from then on",
                                              {addition.process, system, pool_name});
  state.diagnostics.push_back(
      ir::ResultsDiagnostic{std::string(unknown_composition_warning_code), ir::ResultsSeverity::Warning, std::move(message)});
}

}  // namespace ovm::engine
