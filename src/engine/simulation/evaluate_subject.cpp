#include "engine/simulation/evaluate_subject.hpp"

#include <string>
#include <utility>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/reservoir_measures.hpp"
#include "engine/simulation/unknown_composition.hpp"

namespace ovm::engine {
namespace {

EvalResult fraction_remaining(const SimulationState& state, ir::ReservoirId id, ir::SpeciesId species) {
  const ReservoirState& reservoir = reservoir_at(state, id, "a subject");
  std::optional<double> remaining = remaining_fraction(state.start_amounts, reservoir, species);
  if (!remaining) {
    return EngineError{backend_failure_code, diagnostics::fill_message("`{}` holds no {} at the start, so no fraction of it can remain",
                                                   {reservoir.name, std::to_string(species)})};
  }
  return *remaining;
}

// A delta lost to matter of unknown composition has no value to compare.
EngineError lost_delta(const SimulationState& state, const ReservoirState& reservoir,
                       const ir::Subject::PoolComposition& subject) {
  const auto& isotopes = state.model.isotopes;
  std::string system = subject.isotope < isotopes.size() ? isotopes[subject.isotope].notation : "";
  return EngineError{backend_failure_code, diagnostics::fill_message(
                                  "`{}.{}` holds matter of unknown {} composition, so its delta has no value to compare",
                                  {reservoir.name, formula_text(state.model, subject.species), system})};
}

}  // namespace

EvalResult eval_subject(const SimulationState& state, const ir::Subject& subject) {
  if (const auto* amount = std::get_if<ir::Subject::Amount>(&subject.kind)) {
    const PoolState* pool = pool_of(reservoir_at(state, amount->reservoir, "a subject"), amount->species);
    return pool ? pool->amount : 0.0;
  }
  if (const auto* composition = std::get_if<ir::Subject::Composition>(&subject.kind)) {
    const ReservoirState& reservoir = reservoir_at(state, composition->reservoir, "a subject");
    if (reservoir_composition_unknown(reservoir, composition->isotope)) {
      const auto& isotopes = state.model.isotopes;
      std::string system = composition->isotope < isotopes.size() ? isotopes[composition->isotope].notation : "";
      return EngineError{backend_failure_code, diagnostics::fill_message(
                                      "`{}` holds matter of unknown {} composition, so its bulk delta has no value to compare",
                                      {reservoir.name, system})};
    }
    MeanComposition mean = mean_composition(state.model, reservoir, composition->isotope);
    if (auto* error = std::get_if<EngineError>(&mean)) return std::move(*error);
    return std::get<std::optional<double>>(mean).value_or(0.0);
  }
  if (const auto* of_pool = std::get_if<ir::Subject::PoolComposition>(&subject.kind)) {
    const ReservoirState& reservoir = reservoir_at(state, of_pool->reservoir, "a subject");
    const PoolState* pool = pool_of(reservoir, of_pool->species);
    // An empty pool has no delta, so a stop on it could only compare a number the run does not know.
    if (is_empty(pool)) {
      return EngineError{backend_failure_code, diagnostics::fill_message("`{}.{}` holds nothing, so it has no delta to stop on",
                                                     {reservoir.name, formula_text(state.model, of_pool->species)})};
    }
    if (composition_unknown(*pool, of_pool->isotope)) return lost_delta(state, reservoir, *of_pool);
    auto delta = pool->deltas.find(of_pool->isotope);
    return delta == pool->deltas.end() ? 0.0 : delta->second;
  }
  if (const auto* remaining = std::get_if<ir::Subject::FractionRemaining>(&subject.kind)) {
    return fraction_remaining(state, remaining->reservoir, remaining->species);
  }
  if (const auto* reacted = std::get_if<ir::Subject::FractionReacted>(&subject.kind)) {
    EvalResult remaining = fraction_remaining(state, reacted->reservoir, reacted->species);
    if (const double* value = std::get_if<double>(&remaining)) return 1 - *value;
    return remaining;
  }
  return state.clock;
}

EvalResult eval_stop_subject(const SimulationState& state, const ir::StopCondition& stop) {
  const auto* amount = std::get_if<ir::Subject::Amount>(&stop.subject.kind);
  if (amount && stop.value_kind) {
    const ReservoirState& reservoir = reservoir_at(state, amount->reservoir, "a subject");
    const PoolState* pool = pool_of(reservoir, amount->species);
    // A pool that no matter has reached yet holds nothing, in either kind.
    if (pool && pool->kind && *pool->kind != *stop.value_kind) {
      return EngineError{backend_failure_code, diagnostics::fill_message(
                                      "the stop on `{}.{}` is written as {}, but the run holds it as {}",
                                      {reservoir.name, formula_text(state.model, amount->species),
                                       amount_kind_words(*stop.value_kind), amount_kind_words(*pool->kind)})};
    }
  }
  return eval_subject(state, stop.subject);
}

}  // namespace ovm::engine
