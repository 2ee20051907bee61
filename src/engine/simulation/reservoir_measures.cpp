/*
 * Computes the reservoir measures that rows read: an amount-weighted bulk delta of an isotope, and
 * a pool's amount as a fraction of its start amount, looked up by reservoir name and species.
 */
#include "engine/simulation/reservoir_measures.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"

namespace ovm::engine {
namespace {

// Gives the notation used in messages; an id outside the model's isotopes shows as its number.
std::string isotope_notation(const ir::ModelGraph& model, ir::IsotopeId isotope) {
  return isotope < model.isotopes.size() ? model.isotopes[isotope].notation : std::to_string(isotope);
}

}  // namespace

MeanComposition mean_composition(const ir::ModelGraph& model, const ReservoirState& reservoir, ir::IsotopeId isotope) {
  double total = 0;
  double weighted = 0;
  // Holds the kind of the last pool that had one. A pool without a kind is weighed together with
  // any kind and leaves this unchanged.
  std::optional<AmountKind> kind;
  for (const auto& [species, pool] : reservoir.pools) {
    if (is_empty(&pool)) continue;
    auto delta = pool.deltas.find(isotope);
    if (delta == pool.deltas.end()) continue;
    // For example, one pool in molality and another in mass concentration, both holding this
    // isotope's delta, end the mean with an error.
    if (kind && pool.kind && *pool.kind != *kind) {
      return EngineError{backend_failure_code, diagnostics::fill_message(
                                      "`{}` holds {} in {} and in {}, so it has no bulk delta: no unit converts one into the other",
                                      {reservoir.name, isotope_notation(model, isotope), amount_kind_words(*kind),
                                       amount_kind_words(*pool.kind)})};
    }
    if (pool.kind) kind = pool.kind;
    total += pool.amount;
    weighted += pool.amount * delta->second;
  }
  // Tested before the positivity check, so a NaN amount yields NaN (a lost value) rather than no
  // value. As a worked case, 2 at 5 permil and 3 at -5 permil give a total of 5 and a weighted sum
  // of -5, so the mean is -1.
  if (!std::isfinite(total) || !std::isfinite(weighted)) return std::numeric_limits<double>::quiet_NaN();
  if (!(total > 0)) return std::nullopt;
  return weighted / total;
}

std::optional<double> remaining_fraction(const StartAmounts& start_amounts, const ReservoirState& reservoir,
                                         ir::SpeciesId species) {
  auto start = start_amounts.find({reservoir.name, species});
  // The negated test also treats a zero, negative or NaN start as no entry.
  if (start == start_amounts.end() || !(start->second > 0)) return std::nullopt;
  auto pool = reservoir.pools.find(species);
  // A pool that is gone reads as 0 remaining. For example, a start of 4 and an amount now of 1
  // give 0.25.
  double amount = pool == reservoir.pools.end() ? 0 : pool->second.amount;
  return amount / start->second;
}

}  // namespace ovm::engine
