/*
 * Keeps the lookup tables that lowering builds over `context.graph`. Parameters are indexed by a
 * hash of owner and name, species are interned by formula, and reservoirs, samples and processes
 * are indexed by name. Every index entry is a position into the matching graph vector. So a record
 * must be pushed onto its vector before it is indexed, and the `recent_*` fields hold the position
 * that was indexed last.
 */
#include "ir/lower/lower_context.hpp"

#include "syntax/ascii.hpp"

namespace ovm::ir {

// Adding and finding parameters both hash through here, so the 32-bit value stored and the one
// looked up always agree.
std::uint32_t owned_name_hash(std::optional<std::string_view> owner, std::string_view name) {
  return static_cast<std::uint32_t>(sema::ScopedNameHash{}(sema::ScopedName{owner, name}));
}

namespace {

// Whether the graph's parameter at a position has this owner and name.
auto is_owned_name(const std::vector<Parameter>& parameters, std::optional<std::string_view> owner,
                   std::string_view name) {
  // The lambda captures the parameter vector by reference and the owner and name views by value,
  // so their bytes must outlive its use.
  return [&parameters, owner, name](std::uint32_t position) {
    const Parameter& parameter = parameters[position];
    // An owned parameter never matches an unowned lookup, or the other way round. A lookup of `k`
    // with no owner does not find R1's `k`.
    if (parameter.name != name || parameter.owner.has_value() != owner.has_value()) return false;
    return !owner || *parameter.owner == *owner;
  };
}

std::optional<ParameterId> find_parameter(const LoweringContext& context, std::optional<std::string_view> owner,
                                          std::string_view name) {
  // Most models have no block-local parameters: their blocks need not look for one.
  if (owner && !context.any_owned_parameter) return std::nullopt;
  // Only when the lookup reaches this point is the index searched, with the last added position
  // also passed in.
  std::optional<std::uint32_t> at =
      find_recent(context.parameters_by_owner, context.recent_parameter, context.graph.parameters.size(),
                  owned_name_hash(owner, name), is_owned_name(context.graph.parameters, owner, name));
  if (!at) return std::nullopt;
  return ParameterId{*at};
}

}  // namespace

void report_set_twice(LoweringContext& context, const diagnostics::Span& origin, std::string_view what,
                      std::string_view name) {
  // When `name` is empty, `what` is the whole field text as it stands; otherwise `name` is filled
  // into it.
  std::string field = name.empty() ? std::string(what) : diagnostics::fill_message(what, {name});
  context.defects.push_back(LoweringDefect{origin, "sets " + field + " again, over the value the model set already"});
}

std::optional<ParameterId> lookup_parameter(const LoweringContext& context, std::string_view name,
                                            const std::optional<std::string>& owner) {
  // A block's own parameter hides a global one of the same name. With owner R1, a lookup of `k`
  // finds R1's `k` if there is one, and the global `k` otherwise.
  if (owner) {
    if (std::optional<ParameterId> own = find_parameter(context, *owner, name)) return own;
  }
  return find_parameter(context, std::nullopt, name);
}

ParameterId add_parameter(LoweringContext& context, std::optional<std::string> owner, std::string name,
                          std::optional<Expr> value) {
  // The id is the parameter's position in the graph vector, which is also what the index stores.
  ParameterId id{static_cast<std::uint32_t>(context.graph.parameters.size())};
  context.graph.parameters.push_back(Parameter{id, std::move(name), std::move(owner), std::move(value), {}});
  const Parameter& added = context.graph.parameters.back();
  // The scope views the owner string stored in the vector, not the moved-from argument.
  std::optional<std::string_view> scope;
  if (added.owner) scope = *added.owner;
  // From here on, `find_parameter` searches for owned names instead of returning none at once.
  if (added.owner) context.any_owned_parameter = true;
  // Assign replaces an existing entry, so a second parameter with the same owner and name becomes
  // the one found; the earlier one stays in the graph.
  context.parameters_by_owner.assign(owned_name_hash(scope, added.name), id.index,
                                     is_owned_name(context.graph.parameters, scope, added.name));
  context.recent_parameter.position = id.index;
  return id;
}

namespace {

// One capital letter, and a lower-case one after it when there is one: Cr(VI) gives Cr.
std::optional<std::string> element_of(std::string_view formula) {
  if (formula.empty() || !syntax::is_upper(formula[0])) return std::nullopt;
  // "Cr(VI)" gives "Cr", "H2O" gives "H", and "e-" gives none.
  std::size_t length = formula.size() > 1 && syntax::is_lower(formula[1]) ? 2 : 1;
  return std::string(formula.substr(0, length));
}

// A parenthesised group that names no elements: an oxidation state (VI), a phase (s), (aq).
bool is_label_group(std::string_view group) {
  if (group.empty()) return false;
  // Roman numerals count only as I, V and X. "(VI)" is a label, while "(OH)" is not, so its
  // letters are scanned as elements. An empty "()" is not a label either.
  bool roman = group.find_first_not_of("IVX") == std::string_view::npos;
  return roman || group == "s" || group == "l" || group == "g" || group == "aq" || group == "am" || group == "cr";
}

}  // namespace

bool formula_has_element(std::string_view formula, std::string_view element) {
  // Label groups are skipped whole, and digits, charges and brackets one byte at a time. Each
  // capital is read as a one- or two-letter symbol and compared whole. Thus "Cr(OH)3" has O, while
  // "Co" does not have C.
  for (std::size_t i = 0; i < formula.size();) {
    if (formula[i] == '(') {
      // A '(' with no ')' after it is stepped over like any other byte that is not a capital.
      std::size_t close = formula.find(')', i);
      if (close != std::string_view::npos && is_label_group(formula.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    }
    if (!syntax::is_upper(formula[i])) {
      ++i;
      continue;
    }
    std::size_t length = i + 1 < formula.size() && syntax::is_lower(formula[i + 1]) ? 2 : 1;
    if (formula.substr(i, length) == element) return true;
    i += length;
  }
  return false;
}

SpeciesId species_for_formula(LoweringContext& context, std::string_view formula) {
  std::string key(formula);
  auto known = context.species_by_formula.find(key);
  if (known != context.species_by_formula.end()) return known->second;
  // New species get the next position in the graph vector as their id, so an id always indexes its
  // own species.
  auto id = static_cast<SpeciesId>(context.graph.species.size());
  context.species_by_formula.emplace(key, id);
  context.graph.species.push_back(Species{id, key, element_of(formula)});
  return id;
}

namespace {

// Whether the record at a position has this name.
template <class Records>
auto is_named(const Records& records, std::string_view name) {
  return [&records, name](std::uint32_t position) { return records[position].name == name; };
}

template <class Records>
std::optional<std::uint32_t> find_named(const sema::NameIndex& index, const RecentName& recent, const Records& records,
                                        std::string_view name) {
  return find_recent(index, recent, records.size(), sema::NameIndex::hash(name), is_named(records, name));
}

template <class Records>
void index_last(sema::NameIndex& index, RecentName& recent, const Records& records, bool replace) {
  // The record being indexed must be the last one pushed, and the vector must not be empty.
  std::string_view name = records.back().name;
  std::uint32_t hash = sema::NameIndex::hash(name);
  auto position = static_cast<std::uint32_t>(records.size() - 1);
  // Reservoirs and samples use replace, so a later record of the same name becomes the one found.
  if (replace) {
    index.assign(hash, position, is_named(records, name));
  } else {
    // Processes keep the first record of a name. A duplicate stays in the graph unindexed, and
    // `recent` is left unchanged.
    if (index.find(hash, is_named(records, name))) return;
    index.add(hash, position);
  }
  recent.position = position;
}

}  // namespace

void index_last_reservoir(LoweringContext& context) {
  index_last(context.reservoirs_by_name, context.recent_reservoir, context.graph.reservoirs, true);
}
void index_last_sample(LoweringContext& context) {
  index_last(context.samples_by_name, context.recent_sample, context.graph.samples, true);
}
void index_last_process(LoweringContext& context) {
  index_last(context.processes_by_name, context.recent_process, context.graph.processes, false);
}

std::optional<ReservoirId> reservoir_id_of(const LoweringContext& context, std::string_view name) {
  return find_named(context.reservoirs_by_name, context.recent_reservoir, context.graph.reservoirs, name);
}

std::optional<SampleId> sample_id_of(const LoweringContext& context, std::string_view name) {
  return find_named(context.samples_by_name, context.recent_sample, context.graph.samples, name);
}

std::optional<ProcessId> process_id_of(const LoweringContext& context, std::string_view name) {
  return find_named(context.processes_by_name, context.recent_process, context.graph.processes, name);
}

}  // namespace ovm::ir
