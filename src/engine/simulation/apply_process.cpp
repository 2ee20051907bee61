#include "engine/simulation/apply_process.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/number_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/database_factors.hpp"
#include "engine/simulation/evaluate_expr.hpp"
#include "engine/simulation/fractionation.hpp"
#include "engine/simulation/process_reservoirs.hpp"
#include "engine/simulation/unknown_composition.hpp"

namespace ovm::engine {
namespace {

// The alpha of one of the factors the process states; one left to the databases never comes here.
EvalResult own_alpha(const SimulationState& state, const ir::FractionationFactor& factor) {
  if (const auto* constant = std::get_if<ir::FractionationFactor::Constant>(&factor.kind)) return constant->alpha;
  if (const auto* law = std::get_if<ir::FractionationFactor::Law>(&factor.kind)) return eval_expr(state, law->expr);
  const auto& table = std::get<ir::FractionationFactor::Table>(factor.kind);
  return EngineError{backend_failure_code, diagnostics::fill_message("tabulated fractionation (`{}`) is not implemented yet", {table.path})};
}

// Where one of the factors the process states comes from, as an error names it.
std::string_view own_origin(const ir::FractionationFactor& factor) {
  return std::holds_alternative<ir::FractionationFactor::Law>(factor.kind) ? "its law" : "its FRACTIONATION block";
}

// What every factor of one call shares.
struct Reaction {
  const ir::Process& process;
  double fraction;
  double f;  // the remaining share of the formulas
  FractionationForm form;
};

// Where a factor of the call comes from, as an error names it: its law, its block, or the
// database file and entry.
std::string_view origin_of(const ProcessTarget& target, const ProcessTarget::Factor& factor) {
  if (factor.own != nullptr) return own_origin(*factor.own);
  return (*target.database_factors)[factor.database].origin;
}

// Only a finite alpha above 0 (an epsilon above -1000 permil) is a fractionation factor: any
// other gives numbers of no composition, or none at all, so the run ends instead of printing
// them, whether or not the source pool has a delta it would change. Built apart from the
// steps that pass, which every step of a run takes.
[[gnu::cold, gnu::noinline]] EngineError unsound_factor(const SimulationState& state, const Reaction& reaction,
                                                        const ProcessTarget& target,
                                                        const ProcessTarget::Factor& factor, double alpha) {
  const auto& isotopes = state.model.isotopes;
  std::string system = factor.isotope < isotopes.size() ? isotopes[factor.isotope].notation : "";
  return EngineError{non_finite_code,
                     diagnostics::fill_message("`{}` took an alpha of {} on {} from {} at {} s (extent {}), and a "
                                               "fractionation factor is a finite number above 0 (an epsilon above "
                                               "-1000 permil)",
                                               {reaction.process.name, diagnostics::plain_decimal(alpha), system,
                                                origin_of(target, factor), diagnostics::plain_decimal(state.clock),
                                                diagnostics::plain_decimal(reaction.fraction)})};
}

[[gnu::cold, gnu::noinline]] EngineError non_finite_composition(const Reaction& reaction) {
  return EngineError{non_finite_code, diagnostics::fill_message("`{}` produced a non-finite composition at extent {}",
                                                 {reaction.process.name, diagnostics::plain_decimal(reaction.fraction)})};
}

// The one way every factor of a call takes: refused when it is no factor, then fractionating
// the source pool's delta of its system, when it has one, and noting the product's.
std::optional<EngineError> fractionate_isotope(const SimulationState& state, PoolState& source, const Reaction& reaction,
                                               const ProcessTarget& target, ProcessTarget::Factor& factor,
                                               double alpha, ProductDeltas& product_deltas) {
  if (!(alpha > 0 && std::isfinite(alpha))) return unsound_factor(state, reaction, target, factor, alpha);
  auto delta = source.deltas.find(factor.isotope);
  if (delta == source.deltas.end()) return std::nullopt;
  // The formulas keep the remaining share strictly inside (0, 1), so at either end they are off
  // by what the share was moved: a move of nothing leaves the pool as it was, and the whole pool
  // moved is all the matter there was, of the pool's own delta.
  if (reaction.fraction == 0) return std::nullopt;
  if (reaction.fraction == 1) {
    product_deltas.emplace_back(factor.isotope, delta->second);
    return std::nullopt;
  }
  ProcessTarget::Factor::Scale& scale = factor.scale;
  if (reaction.f != scale.share || alpha != scale.alpha) {
    scale = {reaction.f, alpha, remainder_scale(alpha, reaction.f, reaction.form)};
  }
  FractionatedDeltas deltas = fractionate_scaled(delta->second, scale.value, reaction.f, reaction.form);
  if (!std::isfinite(deltas.remaining) || !std::isfinite(deltas.product)) return non_finite_composition(reaction);
  delta->second = deltas.remaining;
  product_deltas.emplace_back(factor.isotope, deltas.product);
  return std::nullopt;
}

bool distinct_isotopes(const ProductDeltas& deltas) {
  for (std::size_t i = 1; i < deltas.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (deltas[i].first == deltas[j].first) return false;
    }
  }
  return true;
}

// The isotopes of every system the source holds and no factor covered move with the matter,
// unfractionated (as with alpha 1), so that the product keeps the isotope budget.
void carry_unfractionated(const PoolState& source, ProductDeltas& product_deltas) {
  std::size_t fractionated = product_deltas.size();
  // Every isotope fractionated is one the source holds, so as many distinct ones as it holds
  // are all of them; this spares the walk over the source's deltas in most calls.
  if (fractionated == source.deltas.size() && distinct_isotopes(product_deltas)) return;
  for (const auto& entry : source.deltas) {
    // A plain name, not a structured binding: clang 14 cannot capture those in a lambda.
    ir::IsotopeId isotope = entry.first;
    auto covered = std::find_if(product_deltas.begin(), product_deltas.begin() + static_cast<std::ptrdiff_t>(fractionated),
                                [&](const auto& product) { return product.first == isotope; });
    if (covered == product_deltas.begin() + static_cast<std::ptrdiff_t>(fractionated)) {
      product_deltas.emplace_back(isotope, entry.second);
    }
  }
}

bool moves_delta(const ProductDeltas& product_deltas, ir::IsotopeId isotope) {
  return std::ranges::any_of(product_deltas, [&](const auto& moved) { return moved.first == isotope; });
}

// Adds `moved` of the product. A delta both the pool's matter and the moved matter have is
// mixed by amount; a pool that holds no matter takes the moved matter's. Where only one side
// of the addition knows a system's composition, the pool loses it. Moving nothing changes
// nothing.
void deliver(SimulationState& state, const PoolAddition& addition, PoolState& pool, double moved,
             const ProductDeltas& product_deltas) {
  // Nothing that arrives has no composition to give: the pool stays as it was, as it would
  // after a move too small to tell a delta from none.
  if (moved == 0) return;
  double a_old = pool.amount;
  bool holds_matter = a_old > 0;
  bool adds_matter = moved > 0;
  std::size_t mixed = 0;  // deltas the pool held and the moved matter brought
  for (const auto& [isotope, d_prod] : product_deltas) {
    if (composition_unknown(pool, isotope)) continue;
    auto held = pool.deltas.find(isotope);
    if (held != pool.deltas.end() && holds_matter) {
      held->second = (d_prod * moved + a_old * held->second) / (moved + a_old);
      ++mixed;
    } else if (holds_matter && adds_matter) {
      lose_composition(state, pool, isotope, addition, true);
    } else {
      pool.deltas[isotope] = d_prod;
    }
  }
  // A delta the pool holds and the moved matter lacks now weighs matter of unknown composition.
  // Where the moved matter brought one of each delta the pool holds, there is none such.
  bool brought_every_held = mixed == pool.deltas.size() && mixed == product_deltas.size() &&
                            (mixed == 1 || distinct_isotopes(product_deltas));
  if (adds_matter && !brought_every_held) {
    lose_compositions_not_brought(state, pool, addition,
                                  [&](ir::IsotopeId isotope) { return moves_delta(product_deltas, isotope); });
  }
  pool.amount = a_old + moved;
}

// The factors a call takes, in order: the process's own (but those it leaves to the databases,
// which came with them), then the databases'.
std::vector<ProcessTarget::Factor> call_factors(const ir::Process& process, const std::vector<DatabaseFactor>& databases) {
  std::vector<ProcessTarget::Factor> factors;
  for (const ir::Fractionation& own : process.fractionations) {
    if (std::holds_alternative<ir::FractionationFactor::Database>(own.factor.kind)) continue;
    const auto* constant = std::get_if<ir::FractionationFactor::Constant>(&own.factor.kind);
    factors.push_back(ProcessTarget::Factor{own.isotope, constant ? constant->alpha : 1, &own.factor, 0, !constant, {}});
  }
  for (std::size_t i = 0; i < databases.size(); ++i) {
    factors.push_back(ProcessTarget::Factor{databases[i].isotope, databases[i].alpha, nullptr, i, false, {}});
  }
  return factors;
}

// Fills in what the target still lacks, in the order a call needs it: the source pool, and once
// that holds an amount above 0 (a not-a-number amount is not at or below 0), the database
// factors, the product pool (created if missing) and the form. Leaves the product pool unset
// when the call does not act.
std::optional<EngineError> find_target(SimulationState& state, const ir::Process& process, ir::SpeciesId source,
                                       ir::SpeciesId product, ProcessTarget& target) {
  std::optional<ir::ReservoirId> from = drawn_reservoir(process);
  if (!from) {
    return EngineError{backend_failure_code, diagnostics::fill_message("`{}` names neither from, into nor location", {process.name})};
  }
  if (target.source == nullptr) {
    ReservoirState& source_reservoir = reservoir_at(state, *from, "a process");
    auto source_entry = source_reservoir.pools.find(source);
    if (source_entry == source_reservoir.pools.end()) return std::nullopt;
    target.source = &source_entry->second;
  }
  if (target.source->amount <= 0) return std::nullopt;
  if (!target.database_factors) {
    auto found = database_factors(state, process, source, product);
    if (auto* error = std::get_if<EngineError>(&found)) return std::move(*error);
    target.database_factors = std::get<std::vector<DatabaseFactor>>(std::move(found));
    target.factors = call_factors(process, *target.database_factors);
  }
  // Pools live in maps, so the source pool stays valid when the product pool is created here.
  target.delivered = *delivered_reservoir(process);
  target.product = &reservoir_at(state, target.delivered, "a process").pools[product];
  target.form = fractionation_form(process);
  return std::nullopt;
}

[[gnu::cold, gnu::noinline]] EngineError extent_out_of_range(const ir::Process& process, double fraction) {
  return EngineError{negative_remainder_code, diagnostics::fill_message("`{}` declares an extent of {}, which leaves a negative remainder",
                                                 {process.name, diagnostics::plain_decimal(fraction)})};
}

}  // namespace

const PoolState* drawn_pool(const SimulationState& state, const ir::Process& process, ir::SpeciesId species) {
  std::optional<ir::ReservoirId> from = drawn_reservoir(process);
  if (!from || *from >= state.reservoirs.size()) return nullptr;
  return pool_of(state.reservoirs[*from], species);
}

std::optional<EngineError> apply_process(SimulationState& state, const ir::Process& process, ir::SpeciesId source,
                                         ir::SpeciesId product, double fraction) {
  ProcessTarget target;
  return apply_process(state, process, source, product, fraction, target);
}

std::optional<EngineError> apply_process(SimulationState& state, const ir::Process& process, ir::SpeciesId source,
                                         ir::SpeciesId product, double fraction, ProcessTarget& target) {
  if (!(fraction >= 0 && fraction <= 1)) return extent_out_of_range(process, fraction);
  if (target.product == nullptr) {
    if (auto failed = find_target(state, process, source, product, target)) return failed;
    if (target.product == nullptr) return std::nullopt;
  }
  // Only an amount at or below 0 stops the call: a not-a-number amount is not, so it reacts.
  PoolState& source_pool = *target.source;
  if (source_pool.amount <= 0) return std::nullopt;
  double a0 = source_pool.amount;
  PoolState& product_pool = *target.product;
  // Pools of one kind (or both without) take each other's matter as they are. A pool's kind,
  // once it has one, stays, so pools found of one kind need no second look.
  if (!target.kinds_agree) {
    if (product_pool.kind != source_pool.kind) {
      auto unlike = take_amount_kind(product_pool, source_pool.kind, process.name, formula_text(state.model, product),
                                     reservoir_at(state, target.delivered, "a process").name);
      if (unlike) return unlike;
    }
    target.kinds_agree = source_pool.kind && product_pool.kind == source_pool.kind;
  }

  Reaction reaction{process, fraction, remaining_share(fraction), target.form};
  double moved = fraction * a0;
  ProductDeltas& product_deltas = state.product_deltas;  // kept between calls, so a step allocates nothing
  product_deltas.clear();
  for (ProcessTarget::Factor& factor : target.factors) {
    double alpha = factor.alpha;
    if (factor.evaluated) {
      EvalResult read = own_alpha(state, *factor.own);
      if (auto* error = std::get_if<EngineError>(&read)) return std::move(*error);
      alpha = std::get<double>(read);
    }
    if (auto failed = fractionate_isotope(state, source_pool, reaction, target, factor, alpha, product_deltas)) {
      return failed;
    }
  }

  carry_unfractionated(source_pool, product_deltas);

  source_pool.amount = a0 - moved;
  // An empty pool has no composition: what the formulas leave for a remainder of nothing is no delta.
  if (source_pool.amount <= 0) {
    source_pool.amount = 0;
    source_pool.deltas.clear();
  }
  deliver(state, PoolAddition{process.name, target.delivered, product}, product_pool, moved, product_deltas);
  return std::nullopt;
}

}  // namespace ovm::engine
