#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/span.hpp"
#include "ir/graph/graph_ids.hpp"
#include "ir/graph/graph_substances.hpp"
#include "ir/graph/model_graph.hpp"
#include "ir/lower/lowering_defect.hpp"
#include "ir/lower/read_ledger.hpp"
#include "ir/lower/view_map.hpp"
#include "sema/names/name_index.hpp"
#include "sema/names/scoped_name.hpp"
#include "sema/read/unit_defaults.hpp"
#include "syntax/tree.hpp"

namespace ovm::ir {

// A parameter definition of the model text: its statement, and the name of the block that owns
// it, null for one of PARAMETERS. Its name is the statement's key there, else the assignment's
// target.
struct ParameterDefinition {
  const syntax::Statement* statement = nullptr;
  const syntax::Block* owner = nullptr;  // the block of a local parameter
};

// Where lowering put the expression of a statement, so that the graph's copy can be held to
// the source after lowering: the value of a parameter, the alpha of a fractionation law, or the
// stop condition of the run.
struct LoweredExpression {
  enum class Place : std::uint8_t { ParameterValue, LawAlpha, Stop };
  const syntax::Statement* statement = nullptr;  // the assignment, the law or the until statement
  Place place = Place::ParameterValue;
  std::uint32_t record = 0;   // the parameter, or the process of a law
  std::uint32_t isotope = 0;  // the isotope system of a law
};

// The hash parameters and their definitions are indexed by: of the owner and the name.
std::uint32_t owned_name_hash(std::optional<std::string_view> owner, std::string_view name);

// The position a name index gave last, with its name's record at hand. A lookup of the same name
// reads that record instead of the index, whose slots a large model spreads past the caches.
// Only positions the index gives for their name are kept, and each index step that changes what
// it gives for a name keeps the new one, so the position is always the index's own answer.
struct RecentName {
  mutable std::optional<std::uint32_t> position;
};

// The recent position or the one after it, whichever `is_match` holds of, as the index over the
// first `records` records would give it; none when neither does. The record after it is tried
// only while the index holds each record under its own name: a model names its records in the
// order it defines them, and read in that order they are in the cache.
template <class IsMatch>
std::optional<std::uint32_t> recent_match(const RecentName& recent, const sema::NameIndex& index, std::size_t records,
                                          IsMatch is_match) {
  if (!recent.position) return std::nullopt;
  if (is_match(*recent.position)) return recent.position;
  std::uint32_t next = *recent.position + 1;
  if (index.size() == records && next < records && is_match(next)) return next;
  return std::nullopt;
}

// The position of the record `is_match` holds of, tried near the recent position before the
// index, and kept as the recent position; none when the index has none.
template <class IsMatch>
std::optional<std::uint32_t> find_recent(const sema::NameIndex& index, const RecentName& recent, std::size_t records,
                                         std::uint32_t hash, IsMatch is_match) {
  std::optional<std::uint32_t> at = recent_match(recent, index, records, is_match);
  if (!at) at = index.find(hash, is_match);
  if (at) recent.position = at;
  return at;
}

// The state every lowering pass works on. The maps are only ever looked up by key, so their
// order cannot reach the graph; a later insertion under a key replaces the earlier value. A
// large model has hundreds of thousands of reservoirs, processes and parameters: those are
// found through name indexes of the graph's own records, which hold the names they match.
struct LoweringContext {
  ModelGraph graph;
  std::string_view source;  // the model text, for steps that copy text by span
  // What lowering took of the tree. Reading changes nothing lowering makes, so passes that
  // only read the context record here too.
  mutable ReadLedger read;
  // The dimension a statement reads a parameter computed in base units in, where it names the
  // parameter with no unit: by parameter index, the first such statement's.
  mutable std::unordered_map<std::uint32_t, std::string_view> read_dimensions;
  // What lowering found it did not carry as written; see set_once.
  std::vector<LoweringDefect> defects;
  std::vector<LoweredExpression> expressions;  // in the order lowering placed them

  sema::UnitDefaults unit_defaults;
  std::unordered_map<std::string, SpeciesId> species_by_formula;
  std::unordered_map<std::string, IsotopeId> isotopes_by_notation;
  sema::NameIndex reservoirs_by_name;   // graph reservoirs
  sema::NameIndex samples_by_name;      // graph samples
  sema::NameIndex processes_by_name;    // graph processes, the first of each name
  // What each of the three gave last, tried first: a process names its `from` and `into`
  // reservoir, and the FRACTIONATION and KINETICS blocks of a process follow one another.
  RecentName recent_reservoir;
  RecentName recent_sample;
  RecentName recent_process;
  sema::NameIndex parameters_by_owner;  // graph parameters, by their owner and name
  RecentName recent_parameter;          // KINETICS blocks name their constants in order too
  bool any_owned_parameter = false;    // whether a block owns one of them
  std::unordered_map<std::string, Standard> standards_by_name;
  // Every parameter definition of the model, found by owning block (none: PARAMETERS) and name;
  // a later one replaces an earlier. Numbers written as names read them, whatever the pass.
  std::vector<ParameterDefinition> parameter_definitions;
  sema::NameIndex definitions_by_name;  // positions in parameter_definitions
  RecentName recent_definition;         // of a name once at most, as a later one replaces it
  bool any_owned_definition = false;   // whether a block owns one of them
  // Block-local parameters declared before their values are lowered, by the statement that
  // declares them; and the first of each PARAMETERS block's, which follow in statement order.
  ViewMap<const syntax::Statement*, ParameterId, std::hash<const syntax::Statement*>> declared_parameters;
  ViewMap<const syntax::Block*, ParameterId, std::hash<const syntax::Block*>> declared_blocks;
};

// Every single-valued field lowering fills from a statement or a block is written through
// set_once. The model sets such a field at most once (the checks refuse a second statement of
// a key, a second block of a kind that may appear once, a second block that would set the same
// thing), so a write over a value already set is a lowering defect: it is reported, naming the
// part at `origin` and the field (`what`, a pattern whose {} takes `name`), and the first value
// stays. A write of nothing changes nothing and leaves the part to the read ledger. True when
// the value was written.
void report_set_twice(LoweringContext& context, const diagnostics::Span& origin, std::string_view what,
                      std::string_view name);

template <typename T, typename V>
bool set_once(LoweringContext& context, std::optional<T>& field, std::optional<V> value,
              const diagnostics::Span& origin, std::string_view what, std::string_view name = {}) {
  if (!value) return false;
  if (field) {
    report_set_twice(context, origin, what, name);
    return false;
  }
  field.emplace(std::move(*value));
  return true;
}

// The same for a list that holds at most one record per key (a process's fractionations, one
// per isotope system): a record whose key an earlier one has (`same`) is the second write.
template <typename T, typename Same>
bool add_once(LoweringContext& context, std::vector<T>& list, T record, Same same, const diagnostics::Span& origin,
              std::string_view what, std::string_view name = {}) {
  if (std::any_of(list.begin(), list.end(), same)) {
    report_set_twice(context, origin, what, name);
    return false;
  }
  list.push_back(std::move(record));
  return true;
}

// The owner's own parameter first, then the model-wide one of that name.
std::optional<ParameterId> lookup_parameter(const LoweringContext& context, std::string_view name,
                                            const std::optional<std::string>& owner);

// Appends a parameter; a second one of the same owner and name hides the first from lookups.
ParameterId add_parameter(LoweringContext& context, std::optional<std::string> owner, std::string name,
                          std::optional<Expr> value);

// The species of that formula, appended on first use with the element its formula starts with.
SpeciesId species_for_formula(LoweringContext& context, std::string_view formula);

// True when `element` is one of the element symbols the formula is written with: C in HCO3-
// and CaCO3(s), not in Ca or Cr; the letters of an oxidation state (VI) or a phase (s) name
// no element.
bool formula_has_element(std::string_view formula, std::string_view element);

// Finds the graph's last reservoir or sample by its name from now on, in place of an earlier
// one of that name.
void index_last_reservoir(LoweringContext& context);
void index_last_sample(LoweringContext& context);
// Finds the graph's last process by its name from now on, unless an earlier one has it.
void index_last_process(LoweringContext& context);

std::optional<ReservoirId> reservoir_id_of(const LoweringContext& context, std::string_view name);
std::optional<SampleId> sample_id_of(const LoweringContext& context, std::string_view name);
// The first process of that name.
std::optional<ProcessId> process_id_of(const LoweringContext& context, std::string_view name);

}  // namespace ovm::ir
