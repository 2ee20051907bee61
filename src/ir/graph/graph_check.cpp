/*
 * Checks a ModelGraph for ids outside the lists they index, records not at the index their id
 * claims, and ids repeated where only one is allowed. It collects one message per fault rather
 * than stopping at the first. check_model_graph visits species, isotopes, reservoirs, processes,
 * parameter values, samples, backends, identifications, the simulation and the outputs in that
 * fixed order, so a given graph always yields its messages in the same order. References inside
 * expressions and measured subjects are handed to check_expr_refs and check_variable_refs, whose
 * messages are appended where the call stands. Most messages are filled from "{}" patterns by
 * fill_message, with arguments taken in order.
 */
#include "ir/graph/graph_check.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "diagnostics/message_text.hpp"

namespace ovm::ir {
namespace {

using Messages = std::vector<std::string>;

// Takes a 64-bit value so that ids of any narrower width print without a cast at each call.
std::string id_text(std::uint64_t id) { return std::to_string(id); }

// Moves the sub-check's messages onto the end, keeping their order.
void append(Messages& messages, Messages more) {
  for (std::string& message : more) messages.push_back(std::move(message));
}

// The pattern filled with the name, the id and the index when a record is not where its id says.
void check_own_id(std::string_view pattern, std::string_view name, std::uint32_t id, std::size_t index,
                  Messages& messages) {
  // Pattern arguments go name, id, index: species "X" carrying id 3 at index 2 gives "species `X`
  // carries id 3 at index 2".
  if (id == index) return;
  messages.push_back(diagnostics::fill_message(pattern, {name, id_text(id), id_text(index)}));
}

// The pattern filled with the name and the id when the id is outside a list of `size` records.
void check_range(std::string_view pattern, std::string_view name, std::uint32_t id, std::size_t size,
                 Messages& messages) {
  // The id is unsigned, so this one comparison covers the whole range; with an empty list every id
  // is reported.
  if (id < size) return;
  messages.push_back(diagnostics::fill_message(pattern, {name, id_text(id)}));
}

// Each id that stands in the list more than once, once per repetition, in ascending order; ids
// outside `size` are the range checks' to report. Sorting a copy keeps the cost to the list's
// own length, however many records the graph holds.
template <typename Entries, typename IdOf>
std::vector<std::uint32_t> repeated_ids(const Entries& entries, IdOf id_of, std::size_t size) {
  std::vector<std::uint32_t> repeated;
  // Fewer than two entries cannot repeat, so no copy is made.
  if (entries.size() < 2) return repeated;
  std::vector<std::uint32_t> ids;
  ids.reserve(entries.size());
  for (const auto& entry : entries) {
    // Out-of-range ids are dropped, so an unknown id that appears twice gets only the range
    // messages, not a repeat message as well.
    if (id_of(entry) < size) ids.push_back(id_of(entry));
  }
  std::sort(ids.begin(), ids.end());
  // After sorting, equal ids sit together and each equal neighbour pair adds one entry: [4, 4, 4]
  // gives [4, 4], two messages for one id.
  for (std::size_t i = 1; i < ids.size(); ++i) {
    if (ids[i] == ids[i - 1]) repeated.push_back(ids[i]);
  }
  return repeated;
}

void check_reservoirs(const ModelGraph& graph, Messages& messages) {
  for (const Reservoir& reservoir : graph.reservoirs) {
    for (const Pool& pool : reservoir.pools) {
      // Runs before the repeat check on the same pools, so a reservoir's unknown-species messages
      // come before its repeated-species ones.
      check_range("reservoir `{}` holds unknown species {}", reservoir.name, pool.species, graph.species.size(),
                  messages);
    }
    // One pool per species: the run finds a pool by its species.
    auto species_of = [](const Pool& pool) { return pool.species; };
    for (std::uint32_t species : repeated_ids(reservoir.pools, species_of, graph.species.size())) {
      messages.push_back(diagnostics::fill_message("reservoir `{}` holds species {} twice", {reservoir.name, id_text(species)}));
    }
    for (const Pool& pool : reservoir.pools) {
      for (const Composition& composition : pool.compositions) {
        check_range("reservoir `{}` carries unknown isotope {}", reservoir.name, composition.isotope,
                    graph.isotopes.size(), messages);
      }
      // Deltas share the compositions' message, so the text does not say which of the two named
      // the isotope.
      for (const PoolDelta& delta : pool.deltas) {
        check_range("reservoir `{}` carries unknown isotope {}", reservoir.name, delta.isotope, graph.isotopes.size(),
                    messages);
      }
    }
    // Checks only that each parameter id is in range; ownership of one parameter by several
    // reservoirs is not looked for.
    for (ParameterId parameter : reservoir.parameters) {
      check_range("reservoir `{}` owns unknown parameter {}", reservoir.name, parameter.index, graph.parameters.size(),
                  messages);
    }
  }
}

// Only the five kinds named here have endpoints checked; a process of any other kind adds no
// message.
void check_endpoints(const ModelGraph& graph, const Process& process, Messages& messages) {
  const std::string& name = process.name;
  std::size_t species = graph.species.size();
  std::size_t reservoirs = graph.reservoirs.size();
  if (const auto* transfer = std::get_if<ProcessKind::Transfer>(&process.kind.kind)) {
    check_range("process `{}` has unknown reactant {}", name, transfer->reactant, species, messages);
    check_range("process `{}` has unknown product {}", name, transfer->product, species, messages);
  } else if (const auto* mixing = std::get_if<ProcessKind::Mixing>(&process.kind.kind)) {
    for (const MixingSource& source : mixing->sources) {
      check_range("process `{}` mixes unknown reservoir {}", name, source.reservoir, reservoirs, messages);
    }
    check_range("process `{}` mixes into unknown reservoir {}", name, mixing->product, reservoirs, messages);
  } else if (const auto* adsorption = std::get_if<ProcessKind::Adsorption>(&process.kind.kind)) {
    check_range("process `{}` has unknown reactant {}", name, adsorption->reactant, species, messages);
    check_range("process `{}` has unknown sorbent {}", name, adsorption->sorbent, species, messages);
  } else if (const auto* uptake = std::get_if<ProcessKind::Uptake>(&process.kind.kind)) {
    check_range("process `{}` has unknown reactant {}", name, uptake->reactant, species, messages);
    check_range("process `{}` has unknown sorbent {}", name, uptake->sorbent, species, messages);
  } else if (const auto* exchange = std::get_if<ProcessKind::Exchange>(&process.kind.kind)) {
    // Both phases share one pattern, so only the id shows which phase is unknown.
    check_range("process `{}` has unknown phase {}", name, exchange->phase_a, species, messages);
    check_range("process `{}` has unknown phase {}", name, exchange->phase_b, species, messages);
  }
}

// An absent place is allowed; `relation` fills the verb, so a bad `from` of 7 reads "process `p`
// draws from unknown reservoir 7".
void check_place(std::string_view process, std::string_view relation, const std::optional<ReservoirId>& reservoir,
                 std::size_t reservoirs, Messages& messages) {
  if (!reservoir || *reservoir < reservoirs) return;
  messages.push_back(
      diagnostics::fill_message("process `{}` {} unknown reservoir {}", {process, relation, id_text(*reservoir)}));
}

void check_rate(const ModelGraph& graph, const Process& process, Messages& messages) {
  if (!process.kinetics) return;
  // Built once and put at the head of every message from the law's expressions, e.g. "rate of `p`
  // reads unknown parameter 9".
  std::string subject = diagnostics::fill_message("rate of `{}`", {process.name});
  const RateLaw& rate = process.kinetics->rate;
  if (const auto* zero = std::get_if<RateLaw::ZeroOrder>(&rate.kind)) {
    append(messages, check_expr_refs(subject, graph, zero->constant));
  } else if (const auto* first = std::get_if<RateLaw::FirstOrder>(&rate.kind)) {
    append(messages, check_expr_refs(subject, graph, first->constant));
  } else if (const auto* second = std::get_if<RateLaw::SecondOrder>(&rate.kind)) {
    append(messages, check_expr_refs(subject, graph, second->constant));
  } else if (const auto* monod = std::get_if<RateLaw::Monod>(&rate.kind)) {
    // Monod carries two expressions; the constant's messages come before the half saturation's.
    append(messages, check_expr_refs(subject, graph, monod->constant));
    append(messages, check_expr_refs(subject, graph, monod->half_saturation));
  }
}

// The extent expression and the parameter list of a process are not examined.
void check_processes(const ModelGraph& graph, Messages& messages) {
  std::size_t reservoirs = graph.reservoirs.size();
  for (const Process& process : graph.processes) {
    check_endpoints(graph, process, messages);
    // Location, source and destination are each optional and are checked in this order.
    check_place(process.name, "sits in", process.location, reservoirs, messages);
    check_place(process.name, "draws from", process.from, reservoirs, messages);
    check_place(process.name, "delivers into", process.into, reservoirs, messages);
    // One factor per isotope system: a second would have replaced the first.
    auto isotope_of = [](const Fractionation& fractionation) { return fractionation.isotope; };
    // Isotopes outside the list are skipped here and reported by the range check in the loop
    // below.
    for (std::uint32_t isotope : repeated_ids(process.fractionations, isotope_of, graph.isotopes.size())) {
      messages.push_back(diagnostics::fill_message("process `{}` fractionates isotope {} twice", {process.name, id_text(isotope)}));
    }
    for (const Fractionation& fractionation : process.fractionations) {
      check_range("process `{}` fractionates unknown isotope {}", process.name, fractionation.isotope,
                  graph.isotopes.size(), messages);
      // Only a law factor holds an expression with references; any other factor kind has nothing
      // to resolve.
      if (const auto* law = std::get_if<FractionationFactor::Law>(&fractionation.factor.kind)) {
        append(messages, check_expr_refs(diagnostics::fill_message("law of `{}`", {process.name}), graph, law->expr));
      }
    }
    check_rate(graph, process, messages);
  }
}

void check_samples(const ModelGraph& graph, Messages& messages) {
  for (std::size_t i = 0; i < graph.samples.size(); ++i) {
    const Sample& sample = graph.samples[i];
    // Identifications name samples by id and are compared with the sample count, so each sample
    // must sit at its own id.
    check_own_id("sample `{}` carries id {} at index {}", sample.name, sample.id, i, messages);
    for (const Composition& composition : sample.compositions) {
      check_range("sample `{}` carries unknown isotope {}", sample.name, composition.isotope, graph.isotopes.size(),
                  messages);
    }
  }
}

void check_backends(const ModelGraph& graph, Messages& messages) {
  for (const Backend& backend : graph.backends) {
    for (const BackendExport& exported : backend.exports) {
      // The export's column text goes into the message only to say which export is at fault; it is
      // not checked against anything.
      if (exported.parameter.index < graph.parameters.size()) continue;
      messages.push_back(diagnostics::fill_message("backend `{}` exports `{}` into unknown parameter {}",
                                            {backend.name, exported.column, id_text(exported.parameter.index)}));
    }
  }
}

void check_identifications(const ModelGraph& graph, Messages& messages) {
  std::size_t samples = graph.samples.size();
  for (const Identification& identification : graph.identifications) {
    check_range("`{}` reads unknown source sample {}", identification.name, identification.source, samples, messages);
    check_range("`{}` reads unknown product sample {}", identification.name, identification.product, samples, messages);
    // Tested even when the ids are out of range, so an identification naming one unknown sample
    // twice gets both range messages and this one.
    if (identification.source == identification.product) {
      messages.push_back(diagnostics::fill_message("`{}` compares a sample with itself", {identification.name}));
    }
  }
}

void check_simulation(const ModelGraph& graph, Messages& messages) {
  // A graph without a simulation has no lists or stop condition to check.
  if (!graph.simulation) return;
  const Simulation& simulation = *graph.simulation;
  for (ReservoirId reservoir : simulation.reservoirs) {
    // These messages are joined by hand; the ids are compared with the list sizes directly.
    if (reservoir >= graph.reservoirs.size()) messages.push_back("model lists unknown reservoir " + id_text(reservoir));
  }
  for (ProcessId process : simulation.processes) {
    if (process >= graph.processes.size()) messages.push_back("model lists unknown process " + id_text(process));
  }
  // A process listed twice would act twice a step; a reservoir listed twice, be counted twice.
  auto itself = [](std::uint32_t id) { return id; };
  for (std::uint32_t reservoir : repeated_ids(simulation.reservoirs, itself, graph.reservoirs.size())) {
    messages.push_back("model lists reservoir " + id_text(reservoir) + " twice");
  }
  for (std::uint32_t process : repeated_ids(simulation.processes, itself, graph.processes.size())) {
    messages.push_back("model lists process " + id_text(process) + " twice");
  }
  // Without a stop condition the check ends after the two lists.
  if (!simulation.stop) return;
  append(messages, check_variable_refs("stop condition", graph, simulation.stop->subject));
  // Only a pool's amount is of a kind; any other stop compares its value as it stands.
  if (simulation.stop->value_kind && !std::holds_alternative<Subject::Amount>(simulation.stop->subject.kind)) {
    messages.push_back("stop condition gives a kind of amount to a subject that is not an amount");
  }
}

// An output's pool composition checks its isotope before its species, unlike a stop condition's.
void check_output(const ModelGraph& graph, const Output& output, Messages& messages) {
  const std::string& label = output.label;
  // The clock refers to nothing in the graph, so there is nothing to check.
  if (std::holds_alternative<Variable::Time>(output.variable.kind)) return;
  if (const auto* parameter = std::get_if<Variable::Parameter>(&output.variable.kind)) {
    // The label fills the first "{}", so output "T" reading parameter 3 of two gives "T reads
    // unknown parameter 3".
    check_range("{} reads unknown parameter {}", label, parameter->id.index, graph.parameters.size(), messages);
    return;
  }
  if (const auto* pool = std::get_if<Variable::PoolComposition>(&output.variable.kind)) {
    // Recast as a subject composition so the reservoir and isotope get the shared messages; the
    // species is checked afterwards, which sets the isotope-before-species order.
    append(messages, check_variable_refs(label, graph, Subject{Subject::Composition{pool->reservoir, pool->isotope}}));
    check_range("{} names unknown species {}", label, pool->species, graph.species.size(), messages);
    return;
  }
  // The remaining kinds are those of a subject, with the same fields.
  Subject quantity;
  std::visit(
      [&](const auto& of) {
        using Of = std::decay_t<decltype(of)>;
        // Every alternative except Parameter is copied into the subject; Time, Parameter and
        // PoolComposition have already returned above.
        if constexpr (!std::is_same_v<Of, Variable::Parameter>) quantity.kind = of;
      },
      output.variable.kind);
  append(messages, check_variable_refs(label, graph, quantity));
}

}  // namespace

std::vector<std::string> check_model_graph(const ModelGraph& graph) {
  Messages messages;
  // Species and isotopes go first, since every later range check only compares an id with a list's
  // size.
  for (std::size_t i = 0; i < graph.species.size(); ++i) {
    check_own_id("species `{}` carries id {} at index {}", graph.species[i].formula, graph.species[i].id, i, messages);
  }
  for (std::size_t i = 0; i < graph.isotopes.size(); ++i) {
    check_own_id("isotope `{}` carries id {} at index {}", graph.isotopes[i].notation, graph.isotopes[i].id, i,
                 messages);
  }
  check_reservoirs(graph, messages);
  check_processes(graph, messages);
  for (const Parameter& parameter : graph.parameters) {
    // A parameter without a value expression has no references to resolve.
    if (!parameter.value) continue;
    append(messages, check_expr_refs(diagnostics::fill_message("parameter `{}`", {parameter.name}), graph, *parameter.value));
  }
  check_samples(graph, messages);
  check_backends(graph, messages);
  check_identifications(graph, messages);
  check_simulation(graph, messages);
  // Outputs are checked in list order, each under its own label.
  for (const Output& output : graph.outputs) check_output(graph, output, messages);
  return messages;
}

}  // namespace ovm::ir
