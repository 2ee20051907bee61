/*
 * Finds the values in a model graph that a lowered model file cannot hold. These are numbers that
 * are not finite, and expressions whose own nesting plus the depth of their place in the file
 * exceeds diagnostics::file_nesting_limit. unreadable_parts checks the conditions, the parameters,
 * the isotope systems, the reservoirs, the processes, the samples and identifications, and then
 * the simulation, in that order. Each check adds one message per fault to a shared Faults. The
 * description of a record is usually a callable, so its text is built only when a message is
 * actually written. expr_nesting exposes the nesting found by the same walk.
 */
#include "ir/codec/graph_readable.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <string_view>
#include <utility>
#include <variant>

#include "diagnostics/message_text.hpp"

namespace ovm::ir {
namespace {

using diagnostics::file_nesting_limit;

// The deepest nesting level reached anywhere in an expression, and whether any constant in it is
// not finite.
struct ExprFacts {
  std::uint32_t nesting = 0;
  bool non_finite = false;
};

// One walk with a stack of its own, so no height of tree can exhaust the call stack.
ExprFacts expr_facts(const Expr& root) {
  ExprFacts facts;
  // Room for the operands a usual expression leaves waiting at once: the list would grow by doubling.
  std::vector<std::pair<const Expr*, std::uint32_t>> pending;
  pending.reserve(16);
  // The root counts as a leaf. Each operator adds operator_nesting to its operands, so the
  // operands of a binary inside a binary sit at leaf_nesting plus twice operator_nesting.
  pending.emplace_back(&root, diagnostics::leaf_nesting);
  while (!pending.empty()) {
    // Entries leave the stack in last-in order; that order does not matter, because only the
    // maximum and a flag are kept.
    auto [expr, level] = pending.back();
    pending.pop_back();
    facts.nesting = std::max(facts.nesting, level);
    if (const auto* constant = std::get_if<Expr::Constant>(&expr->kind)) {
      if (!std::isfinite(constant->value)) facts.non_finite = true;
    } else if (const auto* unary = std::get_if<Expr::Unary>(&expr->kind)) {
      pending.emplace_back(unary->operand.get(), level + diagnostics::operator_nesting);
    } else if (const auto* binary = std::get_if<Expr::Binary>(&expr->kind)) {
      pending.emplace_back(binary->lhs.get(), level + diagnostics::operator_nesting);
      pending.emplace_back(binary->rhs.get(), level + diagnostics::operator_nesting);
    } else if (const auto* call = std::get_if<Expr::Call>(&expr->kind)) {
      // The `args` list opens even when empty.
      facts.nesting = std::max(facts.nesting, level + diagnostics::call_nesting - 1);
      for (const Expr& arg : call->args) pending.emplace_back(&arg, level + diagnostics::call_nesting);
    }
  }
  return facts;
}

// A description of a part: a text, or what writes it. Those of a large model's hundreds of
// thousands of parts are written only for a part at fault, which few are.
template <class Text>
std::string text_of(const Text& text) {
  // A callable is invoked only here, that is, only once a message is being built.
  if constexpr (std::is_invocable_v<const Text&>) {
    return text();
  } else {
    return std::string(std::string_view(text));
  }
}

struct Faults {
  std::vector<std::string> messages;

  template <class Record, class What>
  void number(const Record& record, const What& what, double value) {
    // NaN and both infinities fail this test; every finite value passes and adds no message.
    if (std::isfinite(value)) return;
    messages.push_back(diagnostics::fill_message("{}: {} is not a finite number", {text_of(record), text_of(what)}));
  }
  template <class Record, class What>
  void number(const Record& record, const What& what, const std::optional<double>& value) {
    // An absent optional value is not a fault.
    if (value) number(record, what, *value);
  }
  template <class Record, class What>
  void expr(const Record& record, const What& what, const Expr& expr, std::uint32_t depth) {
    // A single walk supplies both facts.
    ExprFacts facts = expr_facts(expr);
    if (facts.non_finite) {
      messages.push_back(
          diagnostics::fill_message("{}: {} holds a number that is not finite", {text_of(record), text_of(what)}));
    }
    // `depth` is how deep the expression's place already sits in the file. For example, depth 3
    // with nesting 5 is reported when file_nesting_limit is below 8.
    if (depth + facts.nesting > file_nesting_limit) {
      messages.push_back(diagnostics::fill_message(
          "{}: {} is nested deeper than a lowered model file holds; split it over parameters",
          {text_of(record), text_of(what)}));
    }
  }
};

std::string named(std::string_view kind, std::string_view name) {
  return diagnostics::fill_message("{} `{}`", {kind, name});
}

// The description "{kind} `{name}`", written when asked for.
auto named_later(std::string_view kind, const std::string& name) {
  // The lambda holds `name` by reference and `kind` as a view, so both must outlive it. The
  // graph's names and the string literals passed here do.
  return [kind, &name] { return named(kind, name); };
}

std::string_view formula(const ModelGraph& graph, SpeciesId species) {
  // An id out of range gives "?", so a message can still be written for a part whose reference
  // dangles.
  return species < graph.species.size() ? std::string_view(graph.species[species].formula) : std::string_view("?");
}

std::string_view notation(const ModelGraph& graph, IsotopeId isotope) {
  return isotope < graph.isotopes.size() ? std::string_view(graph.isotopes[isotope].notation) : std::string_view("?");
}

void check_conditions(const Conditions& conditions, Faults& faults) {
  constexpr std::string_view record = "the conditions";
  faults.number(record, "`temperature`", conditions.temperature_k);
  faults.number(record, "`pressure`", conditions.pressure_bar);
  faults.number(record, "`pH`", conditions.ph);
  faults.number(record, "`Eh`", conditions.eh_mv);
  faults.number(record, "`ionic_strength`", conditions.ionic_strength);
}

void check_isotopes(const ModelGraph& graph, Faults& faults) {
  for (const IsotopeSystem& system : graph.isotopes) {
    // A system without a standard has no numbers to check.
    if (!system.standard) continue;
    auto record = named_later("isotope system", system.notation);
    faults.number(record, "the ratio of its standard", system.standard->ratio);
    faults.number(record, "the uncertainty of its standard", system.standard->uncertainty);
  }
}

// `of` writes what follows "the `{notation}` composition" in a description.
template <class Record, class Of>
void check_compositions(const ModelGraph& graph, const Record& record, const Of& of,
                        const std::vector<Composition>& compositions, Faults& faults) {
  for (const Composition& composition : compositions) {
    auto what = [&] {
      return diagnostics::fill_message("the `{}` composition{}", {notation(graph, composition.isotope), text_of(of)});
    };
    faults.number(record, what, composition.ratio);
  }
}

void check_reservoirs(const ModelGraph& graph, Faults& faults) {
  for (const Reservoir& reservoir : graph.reservoirs) {
    auto record = named_later("reservoir", reservoir.name);
    if (reservoir.extent) {
      if (const auto* volume = std::get_if<Extent::Volume>(&reservoir.extent->kind)) {
        faults.number(record, "`volume`", volume->litres);
      } else {
        faults.number(record, "`mass`", std::get<Extent::Mass>(reservoir.extent->kind).kilograms);
      }
    }
    faults.number(record, "`temperature`", reservoir.temperature_k);
    for (const Pool& pool : reservoir.pools) {
      // The requires-expression tells the kinds apart by their member: Molality has mol_per_kgw,
      // and the other kind gives mg_per_l.
      double amount = std::visit([](const auto& kind) -> double {
        if constexpr (requires { kind.mol_per_kgw; }) {
          return kind.mol_per_kgw;
        } else {
          return kind.mg_per_l;
        }
      }, pool.amount.kind);
      // The formula is looked up once per pool and shared by the description lambdas below.
      std::string_view species = formula(graph, pool.species);
      faults.number(record, [&] { return diagnostics::fill_message("the amount of `{}`", {species}); }, amount);
      auto of_species = [&] { return diagnostics::fill_message(" of `{}`", {species}); };
      check_compositions(graph, record, of_species, pool.compositions, faults);
      for (const PoolDelta& delta : pool.deltas) {
        auto what = [&] {
          return diagnostics::fill_message("the `{}` delta of `{}`", {notation(graph, delta.isotope), species});
        };
        faults.number(record, what, delta.delta_permil);
      }
    }
  }
}

void check_process(const ModelGraph& graph, const Process& process, Faults& faults) {
  auto record = named_later("process", process.name);
  if (const auto* mixing = std::get_if<ProcessKind::Mixing>(&process.kind.kind)) {
    for (const MixingSource& source : mixing->sources) faults.number(record, "a source fraction", source.fraction);
  }
  // Each place in a file has its own base depth, which is passed along with the expression.
  if (process.extent) faults.expr(record, "its `extent`", *process.extent, process_extent_depth);
  for (const Fractionation& fractionation : process.fractionations) {
    auto what = [&] {
      return diagnostics::fill_message("its `{}` fractionation", {notation(graph, fractionation.isotope)});
    };
    if (const auto* constant = std::get_if<FractionationFactor::Constant>(&fractionation.factor.kind)) {
      faults.number(record, what, constant->alpha);
    } else if (const auto* law = std::get_if<FractionationFactor::Law>(&fractionation.factor.kind)) {
      faults.expr(record, what, law->expr, fractionation_law_depth);
    }
    // The phase's description wraps that of the fractionation, for example "the phase of its `X`
    // fractionation".
    faults.number(record, [&] { return diagnostics::fill_message("the phase of {}", {what()}); },
                  fractionation.phase_permil);
  }
  if (process.kinetics) {
    // Every rate law's constant is checked; half_saturation is checked only for laws that have
    // that member.
    std::visit([&](const auto& law) {
      faults.expr(record, "its rate `constant`", law.constant, rate_law_depth);
      if constexpr (requires { law.half_saturation; }) {
        faults.expr(record, "its `half_saturation`", law.half_saturation, rate_law_depth);
      }
    }, process.kinetics->rate.kind);
  }
}

void check_samples(const ModelGraph& graph, Faults& faults) {
  for (const Sample& sample : graph.samples) {
    auto record = named_later("sample", sample.name);
    // The empty `of` leaves the description of a sample's compositions without a species suffix.
    check_compositions(graph, record, "", sample.compositions, faults);
    for (double value : sample.series) faults.number(record, "a `series` value", value);
    faults.number(record, "`uncertainty`", sample.uncertainty_permil);
  }
  for (const Identification& identification : graph.identifications) {
    auto record = named_later("identification", identification.name);
    faults.number(record, "`tolerance`", identification.tolerance_permil);
    faults.number(record, "`extent`", identification.extent);
  }
}

void check_simulation(const ModelGraph& graph, Faults& faults) {
  if (graph.simulation) {
    const Simulation& simulation = *graph.simulation;
    // An unnamed simulation is described as "the simulation".
    std::string record = simulation.name.empty() ? std::string("the simulation") : named("simulation", simulation.name);
    faults.number(record, "`step`", simulation.step_seconds);
    if (simulation.stop) faults.number(record, "the value `until` compares with", simulation.stop->value);
  }
  // The sampling interval is checked even when the graph has no simulation.
  faults.number("the outputs", "`every`", graph.sampling_seconds);
}

}  // namespace

std::uint32_t expr_nesting(const Expr& expr) { return expr_facts(expr).nesting; }

std::vector<std::string> unreadable_parts(const ModelGraph& graph) {
  Faults faults;
  check_conditions(graph.conditions, faults);
  for (const Parameter& parameter : graph.parameters) {
    // A parameter with no value has no expression to check.
    if (!parameter.value) continue;
    auto record = [&] {
      std::string text = named("parameter", parameter.name);
      if (parameter.owner) text += diagnostics::fill_message(" of `{}`", {*parameter.owner});
      return text;
    };
    faults.expr(record, "its value", *parameter.value, parameter_value_depth);
  }
  check_isotopes(graph, faults);
  check_reservoirs(graph, faults);
  for (const Process& process : graph.processes) check_process(graph, process, faults);
  check_samples(graph, faults);
  check_simulation(graph, faults);
  // The messages are in the order of the checks above, each group following the order of its list
  // in the graph.
  return std::move(faults.messages);
}

}  // namespace ovm::ir
