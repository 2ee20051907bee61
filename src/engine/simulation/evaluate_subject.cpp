/*
 * Reads one quantity of the current simulation state and returns its number, or an error
 * explaining why it has none. The quantity is the clock, a pool's amount or delta, a reservoir's
 * bulk delta, or a remaining or reacted fraction. eval_subject dispatches on the subject's kind to
 * helpers that share guards: lost_amount rejects a pool whose amount is not finite, and empty
 * matter or matter of unknown composition gives no delta. eval_stop_subject first checks that a
 * pool's amount kind agrees with the kind the stop was written in, then defers to eval_subject.
 */
#include "engine/simulation/evaluate_subject.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/reservoir_measures.hpp"
#include "engine/simulation/unknown_composition.hpp"

namespace ovm::engine {
namespace {

std::string isotope_notation(const SimulationState& state, ir::IsotopeId isotope) {
  const auto& isotopes = state.model.isotopes;
  // An isotope id past the model's list gives empty notation, so the messages can still be built.
  return isotope < isotopes.size() ? isotopes[isotope].notation : "";
}

std::string pool_name(const SimulationState& state, const ReservoirState& reservoir, ir::SpeciesId species) {
  // Names a pool as the reservoir name and the species formula joined by a dot, the form the error
  // messages quote.
  return reservoir.name + "." + std::string(formula_text(state.model, species));
}

// An amount the run lost to overflow has no value, nor has anything read from it: a stop on it
// could only compare a number the run does not know, and would never hold.
std::optional<EngineError> lost_amount(const SimulationState& state, const ReservoirState& reservoir,
                                       ir::SpeciesId species, std::string_view what) {
  const PoolState* pool = pool_of(reservoir, species);
  // A missing pool is not an error here, because eval_subject reads its amount as 0.
  if (!pool || std::isfinite(pool->amount)) return std::nullopt;
  return EngineError{backend_failure_code,
                     diagnostics::fill_message("`{}` holds an amount that is not a finite number, so {} has no value to compare",
                                               {pool_name(state, reservoir, species), what})};
}

EvalResult fraction_remaining(const SimulationState& state, ir::ReservoirId id, ir::SpeciesId species) {
  const ReservoirState& reservoir = reservoir_at(state, id, "a subject");
  if (auto lost = lost_amount(state, reservoir, species, "its fraction")) return std::move(*lost);
  std::optional<double> remaining = remaining_fraction(state.start_amounts, reservoir, species);
  // When remaining_fraction gives no value, the error below is returned, naming the species by its
  // numeric id.
  if (!remaining) {
    return EngineError{backend_failure_code, diagnostics::fill_message("`{}` holds no {} at the start, so no fraction of it can remain",
                                                   {reservoir.name, std::to_string(species)})};
  }
  return *remaining;
}

// A delta lost to matter of unknown composition, or never stated, has no value to compare.
EngineError lost_delta(const SimulationState& state, const ReservoirState& reservoir,
                       const ir::Subject::PoolComposition& subject) {
  return EngineError{backend_failure_code, diagnostics::fill_message(
                                  "`{}` holds matter of unknown {} composition, so its delta has no value to compare",
                                  {pool_name(state, reservoir, subject.species), isotope_notation(state, subject.isotope)})};
}

EvalResult pool_delta(const SimulationState& state, const ir::Subject::PoolComposition& subject) {
  const ReservoirState& reservoir = reservoir_at(state, subject.reservoir, "a subject");
  const PoolState* pool = pool_of(reservoir, subject.species);
  // An empty pool has no delta, so a stop on it could only compare a number the run does not know.
  if (is_empty(pool)) {
    return EngineError{backend_failure_code, diagnostics::fill_message("`{}` holds nothing, so it has no delta to stop on",
                                                                       {pool_name(state, reservoir, subject.species)})};
  }
  if (auto lost = lost_amount(state, reservoir, subject.species, "its delta")) return std::move(*lost);
  auto delta = pool->deltas.find(subject.isotope);
  // A pool that has no entry for the system has no known delta, and it is reported as holding
  // matter of unknown composition.
  if (delta == pool->deltas.end()) return lost_delta(state, reservoir, subject);
  return delta->second;
}

// The reservoir's bulk delta, which has no value where matter of unknown composition is part
// of it, where no matter of known composition is, or where the weighing overflows.
EvalResult bulk_delta(const SimulationState& state, const ir::Subject::Composition& subject) {
  const ReservoirState& reservoir = reservoir_at(state, subject.reservoir, "a subject");
  std::string system = isotope_notation(state, subject.isotope);
  auto unknown = [&] {
    return EngineError{backend_failure_code, diagnostics::fill_message(
                                    "`{}` holds matter of unknown {} composition, so its bulk delta has no value to compare",
                                    {reservoir.name, system})};
  };
  // Unknown composition anywhere in the reservoir is checked first, before any weighing is
  // attempted.
  if (reservoir_composition_unknown(reservoir, subject.isotope)) return unknown();
  MeanComposition mean = mean_composition(state.model, reservoir, subject.isotope);
  if (auto* error = std::get_if<EngineError>(&mean)) return std::move(*error);
  const std::optional<double>& value = std::get<std::optional<double>>(mean);
  // No mean means no matter of known composition was weighed. Whether any pool holds matter then
  // decides between the unknown-composition error and the empty-reservoir one.
  if (!value) {
    bool holds_matter = std::ranges::any_of(reservoir.pools, [](const auto& entry) { return !is_empty(&entry.second); });
    if (holds_matter) return unknown();
    return EngineError{backend_failure_code,
                       diagnostics::fill_message("`{}` holds nothing, so it has no bulk delta to stop on", {reservoir.name})};
  }
  // A NaN mean is rejected apart from a missing mean, with its own message.
  if (std::isnan(*value)) {
    return EngineError{backend_failure_code, diagnostics::fill_message(
                                    "the amounts of `{}` weighed by their {} deltas add up to no finite number, so its "
                                    "bulk delta has no value to compare",
                                    {reservoir.name, system})};
  }
  return *value;
}

}  // namespace

EvalResult eval_subject(const SimulationState& state, const ir::Subject& subject) {
  if (const auto* amount = std::get_if<ir::Subject::Amount>(&subject.kind)) {
    const ReservoirState& reservoir = reservoir_at(state, amount->reservoir, "a subject");
    if (auto lost = lost_amount(state, reservoir, amount->species, "it")) return std::move(*lost);
    const PoolState* pool = pool_of(reservoir, amount->species);
    // A pool the reservoir lacks reads as amount 0 instead of failing.
    return pool ? pool->amount : 0.0;
  }
  if (const auto* composition = std::get_if<ir::Subject::Composition>(&subject.kind)) return bulk_delta(state, *composition);
  if (const auto* of_pool = std::get_if<ir::Subject::PoolComposition>(&subject.kind)) return pool_delta(state, *of_pool);
  if (const auto* remaining = std::get_if<ir::Subject::FractionRemaining>(&subject.kind)) {
    return fraction_remaining(state, remaining->reservoir, remaining->species);
  }
  if (const auto* reacted = std::get_if<ir::Subject::FractionReacted>(&subject.kind)) {
    EvalResult remaining = fraction_remaining(state, reacted->reservoir, reacted->species);
    // The reacted fraction is the complement of the remaining one, so 0.25 remaining gives 0.75
    // reacted. An error from the remaining fraction passes through unchanged.
    if (const double* value = std::get_if<double>(&remaining)) return 1 - *value;
    return remaining;
  }
  // Every other kind of subject reads the simulation clock.
  return state.clock;
}

EvalResult eval_stop_subject(const SimulationState& state, const ir::StopCondition& stop) {
  const auto* amount = std::get_if<ir::Subject::Amount>(&stop.subject.kind);
  // The kind check applies only to amount subjects whose stop states a value kind, and every other
  // stop goes straight to eval_subject.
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
