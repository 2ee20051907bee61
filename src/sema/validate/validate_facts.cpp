/*
 * Gathers, before any block is checked, the model-wide facts that block checks read: relative
 * mode, whether a DATABASE exists, parameter definitions, declared ratios, standards, unit
 * defaults and mixing process names. gather_model_facts first scans the resolved block kinds for
 * mode and database, then feeds each parameter line through define_parameter, then hands each
 * block to the gatherer of its kind. Each list is paired with a NameIndex that keeps only the
 * first position of each key. Lookups find a candidate by hash and confirm it by exact comparison,
 * so they always land on the first declaration. The mixing names are sorted last for the binary
 * search of the fractionation check.
 */
#include "sema/validate/validate_facts.hpp"

#include <algorithm>
#include <span>
#include <variant>

#include "diagnostics/text_match.hpp"
#include "sema/read/pool_unit.hpp"
#include "sema/read/statement_text.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/read/units_statement.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {
namespace {

using syntax::ValueKind;

// Both bare identifiers and species tokens count as names.
bool is_name_value(const syntax::Value& value) {
  return value.kind == ValueKind::Identifier || value.kind == ValueKind::Species;
}

// The first `mode` statement that names `relative` settles it; a later one is not read.
bool sets_relative_mode(const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    const std::optional<syntax::ValuesBody> body = values_body(statement);
    if (!body || !key_is(statement, Key::Mode)) continue;
    // A `relative` identifier anywhere among the mode's values counts, not only the first value.
    bool relative = std::any_of(body->values.begin(), body->values.end(), [](const syntax::Value& value) {
      return value.kind == ValueKind::Identifier && value_text(value) == "relative";
    });
    if (relative) return true;
  }
  return false;
}

// Only the first `standard` word counts, and only a name right after it.
std::optional<std::string> named_standard(const syntax::ValuesBody& body) {
  const auto& values = body.values;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // The word is matched with ASCII case folded. For `standard NIST979` the result is "NIST979";
    // for `standard 0.5` it is none, and a later `standard` word is not looked at.
    if (values[i].kind != ValueKind::Identifier || !diagnostics::equals_ascii_folded(value_text(values[i]), "standard")) continue;
    if (i + 1 < values.size() && is_name_value(values[i + 1])) return std::string(value_text(values[i + 1]));
    return std::nullopt;
  }
  return std::nullopt;
}

// Indexes the name just appended to `names` unless an earlier one is equal: the index always
// leads to the first.
void index_last_name(NameIndex& index, const std::vector<std::string_view>& names) {
  std::string_view name = names.back();
  std::uint32_t hash = NameIndex::hash(name);
  // The list may hold a name twice, but the index keeps only the first position, so `names[at] ==
  // name` settles any hash collision.
  if (index.find(hash, [&](std::size_t at) { return names[at] == name; })) return;
  index.add(hash, names.size() - 1);
}

bool is_indexed_name(const NameIndex& index, const std::vector<std::string_view>& names, std::string_view name) {
  return index.find(NameIndex::hash(name), [&](std::size_t at) { return names[at] == name; }).has_value();
}

// A ratio's key with its denominator too: what tells two declarations of one ratio apart.
std::uint32_t whole_ratio_key(const IsotopeRatio& ratio) {
  // The denominator is mixed in with its own multiplier, so ratios that differ only in denominator
  // get different keys. Collisions are settled by the equality check in first_declaration.
  return ratio_key(ratio.element, ratio.numerator) ^ (std::uint32_t{ratio.denominator} * 0x85EBCA77u);
}

void gather_ratios(ValidationContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    const syntax::Value* first = first_value(statement);
    if (!key_is(statement, Key::Ratio) || !is_kind(first, ValueKind::Ratio)) continue;
    RatioParse parsed = parse_ratio(value_text(*first));
    const auto* ratio = std::get_if<IsotopeRatio>(&parsed);
    // Notation that fails to parse as an isotope ratio is skipped, with no declaration recorded.
    if (ratio == nullptr) continue;
    std::uint32_t key = ratio_key(ratio->element, ratio->numerator);
    // The position given is the list's size before the push below, which is where the new entry
    // lands. The lookups must therefore run before the push, or they would see the entry itself.
    if (!find_declared_ratio(context, key, ratio->element, ratio->numerator)) {
      context.ratio_index.add(key, context.ratios.size());
    }
    // A repeat with the same element and numerator but a different denominator is still indexed
    // here, so whole-ratio lookups can tell the two apart.
    if (!first_declaration(context, *ratio)) context.whole_ratio_index.add(whole_ratio_key(*ratio), context.ratios.size());
    context.ratios.push_back(
        DeclaredRatio{*ratio, named_standard(*values_body(statement)), value_text(*first), first->span});
  }
}

void gather_standards(ValidationContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    const syntax::Value* first = first_value(statement);
    if (!key_is(statement, Key::Standard) || first == nullptr || !is_name_value(*first)) continue;
    context.standards.emplace_back(value_text(*first));
    // The standard name is recorded even when no ratio pair follows.
    index_last_name(context.standard_index, context.standards);
    const std::span<const syntax::Value> values = values_body(statement)->values;
    std::optional<std::size_t> word = modifier_position(values, "ratio");
    // A pair is taken only when a Ratio value follows the `ratio` modifier directly; `ratio` as
    // the last value, or followed by anything else, gives none.
    if (!word || *word + 1 >= values.size() || values[*word + 1].kind != ValueKind::Ratio) continue;
    std::string_view notation = value_text(values[*word + 1]);
    RatioParse parsed = parse_ratio(notation);
    if (const auto* ratio = std::get_if<IsotopeRatio>(&parsed)) {
      context.standard_pairs.push_back(StandardPair{value_text(*first), *ratio, notation});
    }
  }
}

void gather_unit_defaults(ValidationContext& context, const syntax::Block& block, const BlockSpec& kind) {
  for (const syntax::Statement& statement : block.statements) take_units_statement(context.unit_defaults, kind, statement);
}

// A later definition of the same name replaces the earlier one.
void define_parameter(ValidationContext& context, ParameterLine line) {
  // This is set before the lookup below, because parameter_position refuses any scoped name while
  // no local parameter is known.
  if (line.owner != nullptr) context.local_parameters = true;
  std::string_view scope = line.scope();
  std::string_view name = line.name();
  std::vector<ParameterLine>& definitions = context.parameter_definitions;
  if (std::optional<std::size_t> earlier = parameter_position(context, scope, name)) {
    // Replacing in place keeps the earlier position, so its index entry stays valid and the list
    // holds one entry for each scoped name.
    definitions[*earlier] = line;
    return;
  }
  context.parameter_index.add(scoped_name_hash(scope, name), definitions.size());
  definitions.push_back(line);
}

// The process's first `type` line is the one the checks and lowering read.
void gather_mixing_process(ValidationContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  for (const syntax::Statement& statement : block.statements) {
    if (!key_is(statement, Key::Type)) continue;
    const syntax::Value* first = first_value(statement);
    if (is_kind(first, syntax::ValueKind::Identifier) && value_text(*first) == "mixing") {
      context.mixing_processes.push_back(block.name()->text);
    }
    // Any first `type` line ends the search, mixing or not; a later `type mixing` is not read.
    return;
  }
}

void gather_declarations(ValidationContext& context, const syntax::Block& block, const BlockSpec& kind) {
  if (kind.kind == BlockKind::Process) gather_mixing_process(context, block);
  if (kind.kind == BlockKind::Isotopes) gather_ratios(context, block);
  if (kind.kind == BlockKind::Standard) gather_standards(context, block);
  if (kind.kind == BlockKind::Units) gather_unit_defaults(context, block, kind);
}

}  // namespace

std::uint32_t ratio_key(std::string_view element, std::uint16_t numerator) {
  // The numerator is spread by multiplication before the XOR, so one element with numerators 53
  // and 52 gets different keys. find_declared_ratio confirms a hit by exact comparison.
  return NameIndex::hash(element) ^ (std::uint32_t{numerator} * 0x9E3779B1u);
}

const DeclaredRatio* first_declaration(const ValidationContext& context, const IsotopeRatio& ratio) {
  std::optional<std::size_t> at = context.whole_ratio_index.find(
      whole_ratio_key(ratio), [&](std::size_t i) { return context.ratios[i].ratio == ratio; });
  return at ? &context.ratios[*at] : nullptr;
}

const DeclaredRatio* find_declared_ratio(const ValidationContext& context, std::uint32_t key,
                                         std::string_view element, std::uint16_t numerator) {
  std::optional<std::size_t> at = context.ratio_index.find(key, [&](std::size_t i) {
    return context.ratios[i].ratio.element == element && context.ratios[i].ratio.numerator == numerator;
  });
  return at ? &context.ratios[*at] : nullptr;
}

std::optional<std::size_t> parameter_position(const ValidationContext& context, std::string_view owner,
                                              std::string_view name) {
  // Only a block's own definitions have an owner's name.
  if (!owner.empty() && !context.local_parameters) return std::nullopt;
  const std::vector<ParameterLine>& definitions = context.parameter_definitions;
  return context.parameter_index.find(scoped_name_hash(owner, name), [&](std::size_t at) {
    return diagnostics::same_text(definitions[at].scope(), owner) && diagnostics::same_text(definitions[at].name(), name);
  });
}

bool is_scalar_name(const ValidationContext& context, std::string_view name) {
  // The symbol table's own index: a list of these names would repeat every parameter.
  if (context.symbols == nullptr) return false;
  const Symbol* found = lookup_global(*context.symbols, name);
  // Every global symbol whose tag is not Entity counts.
  return found != nullptr && found->kind.tag != SymbolKind::Tag::Entity;
}

bool is_declared_standard(const ValidationContext& context, std::string_view name) {
  return is_indexed_name(context.standard_index, context.standards, name);
}

ValidationContext gather_model_facts(const syntax::ParseOutput& tree, const Resolution& resolution) {
  ValidationContext context;
  context.tree = &tree;
  context.symbols = &resolution.symbols;
  // A block's kind is the one its keyword names, as resolution found it: the entries are read
  // in a row, where the keywords lie all over the source.
  auto is_of = [&](std::size_t i, BlockKind kind) {
    return resolution.blocks[i].spec != nullptr && resolution.blocks[i].spec->kind == kind;
  };
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    // The first ISOTOPES block that sets relative mode settles it, and later blocks are not read.
    if (!is_of(i, BlockKind::Isotopes) || !sets_relative_mode(tree.blocks[i])) continue;
    context.relative_mode = true;
    break;
  }
  // The loop stops at the first DATABASE block.
  for (std::size_t i = 0; i < tree.blocks.size() && !context.has_database; ++i) {
    context.has_database = is_of(i, BlockKind::Database);
  }
  // The definitions are at most the lines that make them, and their index is made at that count.
  context.parameter_definitions.reserve(resolution.parameter_lines.size());
  context.parameter_index.reserve(resolution.parameter_lines.size());
  // Parameter lines are taken in resolution's order, so of two definitions of one scoped name, the
  // one that comes later there wins.
  for (const ParameterLine& line : resolution.parameter_lines) define_parameter(context, line);
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    // Blocks whose keyword resolution did not recognise gather nothing.
    if (const BlockSpec* kind = resolution.blocks[i].spec) gather_declarations(context, tree.blocks[i], *kind);
  }
  // Sorting allows the std::binary_search in check_fractionation_target; a name written twice
  // stays twice, which does not change the search.
  std::sort(context.mixing_processes.begin(), context.mixing_processes.end());
  // This is computed only after every UNITS block has been gathered, so a units statement counts
  // wherever it is written.
  context.pool_default = pool_default_dimension(context.unit_defaults);
  return context;
}

}  // namespace ovm::sema
