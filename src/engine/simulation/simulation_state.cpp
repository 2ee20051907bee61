/*
 * Holds helpers over the run-time state. They look up reservoirs by id, reporting an out-of-range
 * id as an internal error, and find pools by species. They read an amount's number, kind and unit
 * text, and they decide whether a pool may take matter of a given amount kind.
 * `initial_reservoir_state` builds a reservoir's starting pools from the model, turning isotope
 * ratios into permil deltas against each system's standard.
 */
#include "engine/simulation/simulation_state.hpp"

#include <string>
#include <utility>

#include "diagnostics/internal_error.hpp"
#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"

namespace ovm::engine {

const ReservoirState& reservoir_at(const SimulationState& state, ir::ReservoirId id, std::string_view who) {
  if (id >= state.reservoirs.size()) {
    diagnostics::internal_error(std::string(who) + " names reservoir " + std::to_string(id) +
                                ", which the run does not hold");
  }
  return state.reservoirs[id];
}

// The mutable overload goes through the const one, so both share a single range check and error
// text.
ReservoirState& reservoir_at(SimulationState& state, ir::ReservoirId id, std::string_view who) {
  return const_cast<ReservoirState&>(reservoir_at(std::as_const(state), id, who));
}

const PoolState* pool_of(const ReservoirState& reservoir, ir::SpeciesId species) {
  auto pool = reservoir.pools.find(species);
  return pool == reservoir.pools.end() ? nullptr : &pool->second;
}

// Only two kinds are handled: anything that is not a molality is read as a mass concentration.
double amount_number(const ir::Amount& amount) {
  if (const auto* molality = std::get_if<ir::Amount::Molality>(&amount.kind)) return molality->mol_per_kgw;
  return std::get<ir::Amount::MassConcentration>(amount.kind).mg_per_l;
}

AmountKind amount_kind(const ir::Amount& amount) { return ir::kind_of(amount); }

// The returned view points into the model's formula string, so it stays valid only while that
// species entry is unchanged.
std::string_view formula_text(const ir::ModelGraph& model, ir::SpeciesId id) {
  return id < model.species.size() ? std::string_view(model.species[id].formula) : std::string_view();
}

// Any kind other than molality is given as mg/L.
std::string_view amount_unit(AmountKind kind) { return kind == AmountKind::Molality ? "mol/kgw" : "mg/L"; }

std::string_view amount_kind_words(AmountKind kind) {
  return kind == AmountKind::Molality ? "a molality (mol/kgw)" : "a mass concentration (mg/L)";
}

// An absent incoming kind changes nothing. An unkinded pool adopts the incoming kind, and a
// matching kind passes. A mismatch returns the error, naming the incoming kind before the pool's.
std::optional<EngineError> take_amount_kind(PoolState& pool, std::optional<AmountKind> incoming,
                                            std::string_view process, std::string_view species,
                                            std::string_view reservoir) {
  if (!incoming) return std::nullopt;
  if (!pool.kind) {
    pool.kind = incoming;
    return std::nullopt;
  }
  if (*pool.kind == *incoming) return std::nullopt;
  return EngineError{backend_failure_code, diagnostics::fill_message("`{}` would add {} to {} of `{}` in `{}`",
                                                 {process, amount_kind_words(*incoming), amount_kind_words(*pool.kind),
                                                         species, reservoir})};
}

ReservoirState initial_reservoir_state(const ir::Reservoir& reservoir, const std::vector<ir::IsotopeSystem>& isotopes) {
  ReservoirState state{reservoir.name, {}};
  for (const ir::Pool& pool : reservoir.pools) {
    PoolState pool_state{amount_number(pool.amount), {}, amount_kind(pool.amount)};
    for (const ir::Composition& composition : pool.compositions) {
      if (composition.isotope >= isotopes.size()) continue;
      const std::optional<ir::Standard>& standard = isotopes[composition.isotope].standard;
      if (!standard) continue;
      // Example: a ratio of 0.0113 against a standard ratio of 0.0112 gives (1.008929 − 1) × 1000
      // ≈ 8.93 permil.
      double delta = (composition.ratio / standard->ratio - 1) * 1000;
      pool_state.deltas[composition.isotope] = delta;
    }
    // Written as deltas because only a database had the standard, which the run has taken.
    for (const ir::PoolDelta& delta : pool.deltas) {
      // Given deltas are written after the ones computed from compositions, so for the same
      // isotope they replace them.
      if (delta.isotope < isotopes.size()) pool_state.deltas[delta.isotope] = delta.delta_permil;
    }
    state.pools[pool.species] = std::move(pool_state);
  }
  return state;
}

}  // namespace ovm::engine
