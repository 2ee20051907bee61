/*
 * Resolves written names against what lowering already knows: delta keys become isotope systems,
 * dotted references become subjects over reservoirs, species and isotope systems, and a process's
 * type word plus endpoints becomes its ProcessKind. Lookups read the graph and the context's name
 * maps. Only species_pair, through species_for_formula, creates species as it reads, which is why
 * process_kind_from_type is the one entry point here that takes a mutable context. Every function
 * answers std::nullopt instead of reporting, leaving any diagnostics to its callers.
 */
#include "ir/lower/lower_references.hpp"

#include "ir/graph/enum_words.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/read/line_value.hpp"
#include "sema/schema/isotope.hpp"

namespace ovm::ir {

namespace {

// Parses the name into an element symbol and heavy mass, then returns the first system in
// declaration order that matches both. A name that does not parse, or matches no system, gives
// nothing.
std::optional<IsotopeId> isotope_of_delta(const std::vector<IsotopeSystem>& isotopes, std::string_view name) {
  std::optional<sema::Isotope> delta = sema::parse_delta_name(name);
  if (!delta) return std::nullopt;
  for (const IsotopeSystem& system : isotopes) {
    if (system.element == delta->symbol && system.heavy_mass == delta->mass) return system.id;
  }
  return std::nullopt;
}

// Only looks the formula up and never creates a species, unlike species_for_formula.
std::optional<SpeciesId> known_species(const LoweringContext& context, std::string_view formula) {
  auto found = context.species_by_formula.find(std::string(formula));
  if (found == context.species_by_formula.end()) return std::nullopt;
  return found->second;
}

}  // namespace

// Anything read_line_value gives other than a single LineValue yields nothing. The key, not the
// value, picks the isotope system.
std::optional<WrittenDelta> written_delta(const LoweringContext& context, const syntax::Statement& statement,
                                          std::string_view key, const std::optional<std::string>& owner) {
  const sema::LineReading reading = sema::read_line_value(statement);
  const auto* line = std::get_if<sema::LineValue>(&reading);
  if (line == nullptr) return std::nullopt;
  std::optional<double> delta = number_or_name(context, *line->value, owner);
  if (!delta) return std::nullopt;
  std::optional<IsotopeId> id = isotope_of_delta(context.graph.isotopes, key);
  if (!id) return std::nullopt;
  return WrittenDelta{*id, *delta};
}

std::optional<double> delta_as_ratio(const LoweringContext& context, const WrittenDelta& delta) {
  const std::optional<Standard>& standard = context.graph.isotopes[delta.isotope].standard;
  if (!standard) return std::nullopt;
  // R = (delta / 1000 + 1) × R_standard. For example, delta 10 permil against a standard of 0.01
  // gives 0.0101.
  return (delta.delta_permil / 1000 + 1) * standard->ratio;
}

std::optional<Subject> resolve_reference(const LoweringContext& context, std::span<const std::string_view> parts) {
  if (parts.empty()) return std::nullopt;
  // The first part must name a known reservoir.
  std::optional<ReservoirId> reservoir = reservoir_id_of(context, parts[0]);
  if (!reservoir) return std::nullopt;
  const std::vector<IsotopeSystem>& isotopes = context.graph.isotopes;
  // With two parts, a second part that parses as a delta name is read only as a composition. If no
  // system matches it, the reference fails instead of being tried as a species.
  if (parts.size() == 2) {
    if (sema::parse_delta_name(parts[1])) {
      std::optional<IsotopeId> isotope = isotope_of_delta(isotopes, parts[1]);
      if (!isotope) return std::nullopt;
      return Subject{Subject::Composition{*reservoir, *isotope}};
    }
    std::optional<SpeciesId> species = known_species(context, parts[1]);
    if (!species) return std::nullopt;
    return Subject{Subject::Amount{*reservoir, *species}};
  }
  // References of one part, or of four or more parts, resolve to nothing.
  if (parts.size() != 3) return std::nullopt;
  std::optional<SpeciesId> species = known_species(context, parts[1]);
  if (!species) return std::nullopt;
  // `reacted` and `remaining` are tested before the third part is read as a delta name.
  if (parts[2] == "reacted") return Subject{Subject::FractionReacted{*reservoir, *species}};
  if (parts[2] == "remaining") return Subject{Subject::FractionRemaining{*reservoir, *species}};
  std::optional<IsotopeId> isotope = isotope_of_delta(isotopes, parts[2]);
  if (!isotope) return std::nullopt;
  return Subject{Subject::PoolComposition{*reservoir, *species, *isotope}};
}

namespace {

// Reads the endpoints in the order the kind names them, each becoming a species as it is read.
std::optional<std::pair<SpeciesId, SpeciesId>> species_pair(LoweringContext& context,
                                                            const std::optional<std::string>& first,
                                                            const std::optional<std::string>& second) {
  if (!first) return std::nullopt;
  SpeciesId a = species_for_formula(context, *first);
  // Returns after the first species has already been created, so a missing second endpoint still
  // leaves the first one behind.
  if (!second) return std::nullopt;
  SpeciesId b = species_for_formula(context, *second);
  return std::pair{a, b};
}

// Built in place: moving a finished kind into the optional trips a false maybe-uninitialized
// warning of g++ 12 under the sanitizers.
template <typename Node>
std::optional<ProcessKind> kind_of(Node node) {
  // Holds a default ProcessKind, then emplaces `node` into its kind variant.
  std::optional<ProcessKind> kind(std::in_place);
  kind->kind.template emplace<Node>(std::move(node));
  return kind;
}

}  // namespace

std::optional<ProcessKind> process_kind_from_type(LoweringContext& context, const std::optional<std::string>& type,
                                                  ProcessEndpoints endpoints) {
  // With no type, the view stays empty. Every branch below also checks `type` itself.
  std::string_view name = type ? std::string_view(*type) : std::string_view();
  // For mixing, the product names a reservoir rather than a species, and the sources are carried
  // over as collected.
  if (type && name == "mixing") {
    if (!endpoints.product) return std::nullopt;
    std::optional<ReservoirId> product = reservoir_id_of(context, *endpoints.product);
    if (!product) return std::nullopt;
    return kind_of(ProcessKind::Mixing{std::move(endpoints.sources), *product});
  }
  // Uptake and adsorption both pair the reactant with the sorbent and differ only in the
  // alternative they build.
  if (type && (name == "uptake" || name == "adsorption")) {
    auto pair = species_pair(context, endpoints.reactant, endpoints.sorbent);
    if (!pair) return std::nullopt;
    if (name == "uptake") return kind_of(ProcessKind::Uptake{pair->first, pair->second});
    return kind_of(ProcessKind::Adsorption{pair->first, pair->second});
  }
  if (type && name == "exchange") {
    // Exchange pairs phase_a with phase_b.
    auto pair = species_pair(context, endpoints.phase_a, endpoints.phase_b);
    if (!pair) return std::nullopt;
    return kind_of(ProcessKind::Exchange{pair->first, pair->second});
  }
  // This pair is read before the type is checked. A process with no type therefore still turns its
  // reactant and product into species before it is refused.
  auto pair = species_pair(context, endpoints.reactant, endpoints.product);
  if (!pair || !type) return std::nullopt;
  // Any other type word must be one of the mechanism names, and it becomes a transfer using that
  // mechanism.
  std::optional<Mechanism> mode = enum_of_word<Mechanism>(name, mechanism_names);
  if (!mode) return std::nullopt;
  return kind_of(ProcessKind::Transfer{pair->first, pair->second, *mode});
}

}  // namespace ovm::ir
