#include "engine/simulation/mixing.hpp"

#include <map>
#include <string>
#include <utility>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/unknown_composition.hpp"

namespace ovm::engine {

std::optional<EngineError> mix(SimulationState& state, const std::string& process,
                               const ir::ProcessKind::Mixing& mixing) {
  using PoolIsotope = std::pair<ir::SpeciesId, ir::IsotopeId>;
  std::map<ir::SpeciesId, double> amounts;
  std::map<ir::SpeciesId, PoolState> kinds;  // the kind each species' sum holds so far
  std::map<PoolIsotope, double> weights;
  std::map<PoolIsotope, double> weighted_deltas;
  std::map<ir::SpeciesId, int> bringing;  // the sources that bring matter of each species
  std::map<PoolIsotope, int> knowing;     // of those, the ones that state its delta
  std::string product_name =
      mixing.product < state.reservoirs.size() ? state.reservoirs[mixing.product].name : std::string();
  for (const ir::MixingSource& source : mixing.sources) {
    if (source.reservoir >= state.reservoirs.size()) continue;
    double w = source.fraction;
    for (const auto& [species, pool] : state.reservoirs[source.reservoir].pools) {
      auto unlike = take_amount_kind(kinds[species], pool.kind, process, formula_text(state.model, species), product_name);
      if (unlike) return unlike;
      double s = pool.amount * w;
      amounts[species] += s;
      bool brings = s > 0;
      bringing[species] += brings;
      for (const auto& [isotope, delta] : pool.deltas) {
        weights[{species, isotope}] += s;
        weighted_deltas[{species, isotope}] += delta * s;
        knowing[{species, isotope}] += brings;
      }
    }
  }

  if (mixing.product >= state.reservoirs.size()) {
    return EngineError{backend_failure_code, diagnostics::fill_message("mixing into reservoir {} which does not exist",
                                                   {std::to_string(mixing.product)})};
  }
  auto& pools = state.reservoirs[mixing.product].pools;
  // A pool whose rows so far hold one kind cannot go on in another.
  for (const auto& [species, amount] : amounts) {
    auto unlike = take_amount_kind(pools[species], kinds[species].kind, process, formula_text(state.model, species), product_name);
    if (unlike) return unlike;
  }
  for (const auto& [species, amount] : amounts) pools[species].amount = amount;
  for (const auto& [key, weighted] : weighted_deltas) {
    PoolState& pool = pools[key.first];
    if (composition_unknown(pool, key.second)) continue;
    if (knowing[key] < bringing[key.first]) {
      lose_composition(state, pool, key.second, {process, mixing.product, key.first}, false);
      continue;
    }
    double weight = weights[key];
    if (weight > 0) pool.deltas[key.second] = weighted / weight;
  }
  // The mix replaces the pool's matter, so a delta no source states describes none of it.
  for (const auto& [species, sources] : bringing) {
    if (sources == 0) continue;
    PoolState& pool = pools[species];
    // A plain name, not a structured binding: clang 14 cannot capture those in a lambda.
    ir::SpeciesId brought = species;
    lose_compositions_not_brought(state, pool, {process, mixing.product, brought}, [&](ir::IsotopeId isotope) {
      return weighted_deltas.contains({brought, isotope});
    });
  }
  return std::nullopt;
}

bool brings_matter(const SimulationState& state, const ir::ProcessKind::Mixing& mixing) {
  for (const ir::MixingSource& source : mixing.sources) {
    if (source.reservoir >= state.reservoirs.size()) continue;
    for (const auto& [species, pool] : state.reservoirs[source.reservoir].pools) {
      if (pool.amount * source.fraction > 0) return true;
    }
  }
  return false;
}

}  // namespace ovm::engine
