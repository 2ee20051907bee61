#include "sema/validate/validate_block.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics/internal_error.hpp"
#include "diagnostics/message_number.hpp"
#include "diagnostics/message_text.hpp"
#include "sema/names/suggest.hpp"
#include "sema/read/body_form.hpp"
#include "sema/read/line_value.hpp"
#include "sema/read/pool_unit.hpp"
#include "sema/read/resolved_key.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/resolve/resolution.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/validate/validate_block_rules.hpp"
#include "sema/validate/validate_block_state.hpp"
#include "sema/validate/validate_form.hpp"
#include "sema/validate/validate_isotopes.hpp"
#include "sema/validate/validate_law.hpp"
#include "sema/validate/validate_model_lists.hpp"
#include "sema/validate/validate_named_numbers.hpp"
#include "sema/validate/validate_ranges.hpp"
#include "sema/validate/validate_units.hpp"
#include "sema/validate/validate_until.hpp"
#include "sema/validate/validate_values.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::StatementKey;
using syntax::ValueKind;

// What a delta line's composition may be measured in (a species line's: pool_amount_dimensions).
constexpr auto delta_line_dimensions = std::to_array<std::string_view>({"delta"});

// A kind's found properties are one bit each of BlockState::present_properties.
static_assert(std::all_of(block_table.begin(), block_table.end(), [](const BlockSpec& kind) { return kind.properties.size() <= 64; }));

// The distinct exclusive groups of a kind fit BlockState's room for them.
constexpr std::size_t group_count(const BlockSpec& kind) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < kind.properties.size(); ++i) {
    const auto& group = kind.properties[i].group;
    bool earlier = false;
    for (std::size_t j = 0; j < i; ++j) earlier = earlier || (group && kind.properties[j].group == group);
    if (group && !earlier) ++count;
  }
  return count;
}
static_assert(std::all_of(block_table.begin(), block_table.end(),
                          [](const BlockSpec& kind) { return group_count(kind) <= BlockState::group_room; }));

void report(ValidationContext& context, DiagnosticCode code, diagnostics::Span span, std::string label) {
  push_diagnostic(context.diagnostics, Diagnostic(code, span).with_label(label));
}

// The process type or rate law the discriminating statement names, when it names one.
const VariantSpec* find_variant(ValidationContext& context, const ResolvedStatements& lines) {
  const BlockSpec& kind = lines.kind;
  if (!kind.discriminator || lines.statements.empty()) return nullptr;
  Key key = *kind.discriminator;
  std::size_t at = 0;
  while (at < lines.statements.size() && !lines.key_is_at(at, key)) ++at;
  // The first statement decides; a second one is refused as its property is written once.
  if (at == lines.statements.size()) return nullptr;
  const syntax::Value* value = first_value(lines.statements[at]);
  if (!is_kind(value, ValueKind::Identifier)) return nullptr;
  std::string_view text = value_text(*value);
  const VariantSpec* variant = kind.kind == BlockKind::Process ? process_type_spec(text) : rate_law_spec(text);
  if (variant != nullptr) return variant;
  const PropertySpec* property = find_property_spec(kind, key_text(key));
  std::span<const std::string_view> candidates;
  if (property != nullptr) candidates = property->admissible_values;
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV202, value->span)
                                           .with_label(diagnostics::fill_message("`{}` is not an admissible {}", {text, key_text(key)}))
                                           .with_help(unknown_name_help(text, candidates)));
  return nullptr;
}

// The kinds that read the lines `flag` admits, for the help of a kind that has none.
std::string readers_of(bool BlockSpec::*flag) {
  std::vector<std::string_view> names;
  for (const BlockSpec& reader : block_table) {
    if (reader.*flag) names.push_back(reader.name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += diagnostics::fill_message("`{}`", {names[i]});
  }
  return text + (names.size() == 1 ? " reads them" : " read them");
}

// A line of a kind that reads none of its sort: lowering would pass over it.
void report_unread_line(ValidationContext& context, const BlockSpec& kind, diagnostics::Span span, std::string_view label,
                        std::string_view lines, bool BlockSpec::*flag) {
  std::string help = diagnostics::fill_message("{} have no effect in `{}`: only {}", {lines, kind.name, readers_of(flag)});
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV210, span)
                                           .with_label(diagnostics::fill_message(label, {kind.name}))
                                           .with_help(help));
}

// Whether a species or delta line stands where it is read and in the form it is read in (both
// reported otherwise).
bool line_is_read(ValidationContext& context, const BlockSpec& kind, const syntax::Statement& statement,
                  bool BlockSpec::*flag, std::string_view refusal, std::string_view lines) {
  if (!(kind.*flag)) {
    report_unread_line(context, kind, key_span(statement), refusal, lines, flag);
    return false;
  }
  return check_form(context, statement, BodyForm::Values);
}

void report_already_set(ValidationContext& context, const syntax::Statement& statement, diagnostics::Span first_key) {
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV213, key_span(statement))
                      .with_label(diagnostics::fill_message("`{}` is already set above", {statement.key().text()}))
                      .with_note(first_key, "already set here"));
}

// Lowering keeps one pool per species and one composition per delta key of a block: a second
// line of the same key is refused rather than read by the checks and lowering differently.
void check_line_once(ValidationContext& context, BlockState& state, const syntax::Statement& statement) {
  const syntax::StatementKey key = statement.key();
  auto same_key = [&](std::size_t at) { return state.line(at).key() == key; };
  std::uint32_t hash = NameIndex::hash(key.text());
  if (std::optional<std::size_t> earlier = state.find_line(hash, same_key)) {
    report_already_set(context, statement, key_span(state.line(*earlier)));
    return;
  }
  state.add_line(hash, statement);
}

// Each STANDARD statement gives the one ratio of the standard it names, which every isotope
// system naming it reads: a second statement of the name is refused rather than one of the two
// lost. The block holds no species or delta lines, so their list keeps the statements met.
void check_standard_once(ValidationContext& context, BlockState& state, const syntax::Statement& statement) {
  const syntax::Value* first = first_value(statement);
  if (first == nullptr || first->kind == ValueKind::Unreadable) return;
  std::string_view name = value_text(*first);
  auto same_name = [&](std::size_t at) { return value_text(*first_value(state.line(at))) == name; };
  std::uint32_t hash = NameIndex::hash(name);
  if (std::optional<std::size_t> earlier = state.find_line(hash, same_name)) {
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV213, first->span)
                        .with_label(diagnostics::fill_message("the standard `{}` is already given above", {name}))
                        .with_note(first_value(state.line(*earlier))->span, "already given here")
                        .with_help("a standard gives the ratio of one isotope pair: give each ratio's standard "
                                   "a name of its own"));
    return;
  }
  state.add_line(hash, statement);
}

// The line's one value, checked with its unit against `dimensions`; nothing when the line is refused.
std::optional<LineValue> check_line_value(ValidationContext& context, const BlockState& state,
                                      const syntax::Statement& statement, std::span<const std::string_view> dimensions) {
  LineReading reading = read_line_value(statement);
  if (const auto* refusal = std::get_if<LineRefusal>(&reading)) {
    push_diagnostic(context.diagnostics,
                    Diagnostic(refusal->code, refusal->span).with_label(refusal->label).with_help(refusal->help));
    return std::nullopt;
  }
  const LineValue& line = std::get<LineValue>(reading);
  const syntax::UnitExpr* unit = line.unit ? &*line.unit : nullptr;
  if (line.value->kind == ValueKind::Identifier) {
    check_named_number(context, state.scope, *line.value, statement, unit, dimensions);
  } else {
    check_unit(context, unit, dimensions, statement.span);
  }
  if (!check_held(context, state.scope, *line.value, unit, dimensions)) return std::nullopt;
  return line;
}

void check_species_line(ValidationContext& context, BlockState& state, const BlockSpec& kind,
                        const syntax::Statement& statement) {
  if (!line_is_read(context, kind, statement, &BlockSpec::species_lines, "`{}` does not take species lines",
                    "species lines")) {
    return;
  }
  check_line_once(context, state, statement);
  std::optional<LineValue> line = check_line_value(context, state, statement, pool_amount_dimensions);
  const syntax::Value* amount = line ? line->value : nullptr;
  if (amount != nullptr && amount->kind == ValueKind::Number && amount->number() < 0) {
    report(context, DiagnosticCode::OV201, amount->span, "a concentration cannot be negative");
  }
}

// A delta at -1000 permil leaves nothing of the numerator isotope; below, less than nothing.
void check_delta_above_floor(ValidationContext& context, const BlockState& state, const LineValue& line) {
  const syntax::UnitExpr* unit = line.unit ? &*line.unit : nullptr;
  std::optional<double> delta = known_number(context, state.scope, *line.value, unit, "delta");
  if (!delta || *delta > delta_floor) return;
  report(context, DiagnosticCode::OV201, line.value->span,
         diagnostics::fill_message("a delta must be above {} permil", {diagnostics::message_number_text(delta_floor)}));
}

void check_delta_line(ValidationContext& context, BlockState& state, const BlockSpec& kind,
                      const syntax::Statement& statement) {
  if (!line_is_read(context, kind, statement, &BlockSpec::delta_lines, "`{}` does not take delta lines",
                    "delta lines")) {
    return;
  }
  check_line_once(context, state, statement);
  if (std::optional<LineValue> line = check_line_value(context, state, statement, delta_line_dimensions)) {
    check_delta_above_floor(context, state, *line);
  }
  // A sample's composition is lowered as a ratio, with the model's own standard.
  check_delta_composition(context, statement, kind.kind == BlockKind::Sample);
}

// PARAMETERS binds names to expressions and holds nothing else.
void check_expression_statement(ValidationContext& context, const syntax::Statement& statement) {
  if (written_form(statement) != expression_form) {
    report(context, DiagnosticCode::OV007, statement.span, "this block takes `name = expression` only");
    return;
  }
  check_literal_assignment(context, *statement.assignment());
}

// The statement found first for a property the block has met already.
const syntax::Statement& first_statement_of(const BlockState& state, const BlockSpec& kind, const PropertySpec& property) {
  for (const syntax::Statement& statement : state.statements) {
    if (statement.key().kind == StatementKey::Kind::Word && statement_property(kind, statement) == &property) return statement;
  }
  diagnostics::internal_error("a property met in a block has no statement in it");
}

void report_unknown_property(ValidationContext& context, const BlockSpec& kind, const syntax::Statement& statement) {
  if (key_is(statement, Key::Parameter)) {
    // Block-local parameters are read in the kinds that own some.
    report_unread_line(context, kind, key_span(statement),
                       diagnostics::fill_message("`{}` is not a property of `{}`", {statement.key().text(), "{}"}),
                       "`parameter` lines", &BlockSpec::local_parameters);
    return;
  }
  std::vector<std::string_view> offered;
  for (const PropertySpec& property : kind.properties) offered.push_back(offered_name(property));
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV210, key_span(statement))
                      .with_label(diagnostics::fill_message("`{}` is not a property of `{}`", {statement.key().text(), kind.name}))
                      .with_help(unknown_name_help(statement.key().text(), offered)));
}

void check_group(ValidationContext& context, BlockState& state, std::string_view group,
                 const syntax::Statement& statement) {
  auto begin = state.groups.begin();
  auto end = begin + static_cast<std::ptrdiff_t>(state.group_count);
  auto entry = std::find_if(begin, end, [&](const BlockState::GroupSpan& met) { return met.group == group; });
  if (entry == end) {
    state.groups[state.group_count++] = BlockState::GroupSpan{group, key_span(statement)};
    return;
  }
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV213, key_span(statement))
                      .with_label(diagnostics::fill_message("`{}` cannot be combined with the property above", {statement.key().text()}))
                      .with_note(entry->first_key, "already set here"));
}

// The statement's property: as resolution found it when given, else looked up.
const PropertySpec* property_of(const BlockSpec& kind, const syntax::Statement& statement,
                                std::optional<std::uint8_t> found) {
  if (!found) return statement_property(kind, statement);
  if (*found == no_property) return nullptr;
  // A place the kind does not have comes from a resolution of another tree or kind.
  if (*found >= kind.properties.size()) diagnostics::internal_error("a statement's property lies outside its kind");
  return &kind.properties[*found];
}

void check_word_statement(ValidationContext& context, BlockState& state, const BlockSpec& kind,
                          const syntax::Statement& statement, std::optional<std::uint8_t> found) {
  if (kind.expressions_only) {
    check_expression_statement(context, statement);
    return;
  }
  // Local bindings are name resolution's business; their form and the unit that converts their
  // value are checked here.
  if (is_local_parameter_line(kind, statement)) {
    check_form(context, statement, local_parameter_form);
    if (const syntax::AssignmentBody* assignment = statement.assignment()) {
      check_assignment_unit(context, state.scope, *assignment);
    }
    return;
  }
  const PropertySpec* property = property_of(kind, statement, found);
  if (property == nullptr) {
    report_unknown_property(context, kind, statement);
    return;
  }
  std::uint64_t bit = std::uint64_t{1} << (property - kind.properties.data());
  if (property->once && (state.present_properties & bit) != 0) {
    report_already_set(context, statement, key_span(first_statement_of(state, kind, *property)));
  }
  state.present_properties |= bit;
  if (property->group) check_group(context, state, *property->group, statement);
  if (!check_form(context, statement, form_of(property->shape))) return;
  if (const auto values = syntax::body_as<syntax::ValuesBody>(statement)) {
    check_values(context, *property, statement, *values, state.scope);
    if (kind.kind == BlockKind::Fractionation && property->id == Key::Isotope) check_fractionation_isotope(context, statement);
    if (kind.kind == BlockKind::Standard && property->id == Key::Standard) check_standard_once(context, state, statement);
    if (kind.kind == BlockKind::Isotopes && property->id == Key::Ratio) {
      check_ratio_declared_once(context, statement);
      check_ratio_standard(context, *values);
    }
  } else if (const auto list = syntax::body_as<syntax::ListBody>(statement)) {
    check_list(context, *property, *list);
    check_entity_list(context, *property, statement, *list);
  } else if (const auto law = syntax::body_as<syntax::NestedBody>(statement)) {
    check_inline_law(context, *law, state.scope);
  } else if (const auto condition = syntax::body_as<syntax::ConditionBody>(statement)) {
    check_until(context, *condition);
  }
}

void check_statement(ValidationContext& context, BlockState& state, const BlockSpec& kind,
                     const syntax::Statement& statement, std::optional<std::uint8_t> property) {
  switch (statement.key().kind) {
    case StatementKey::Kind::Species: check_species_line(context, state, kind, statement); return;
    case StatementKey::Kind::Delta: check_delta_line(context, state, kind, statement); return;
    case StatementKey::Kind::Word: check_word_statement(context, state, kind, statement, property); return;
  }
}

}  // namespace

void validate_block(ValidationContext& context, const syntax::Block& block, const BlockSpec& kind,
                    std::span<const std::uint8_t> properties) {
  if (!kind.implemented || kind.content_line || kind.law_body) return;
  BlockState state;
  state.statements = block.statements;
  const bool found = properties.size() == block.statements.size();
  if (found) state.properties = properties;
  if (std::optional<syntax::Name> name = block.name()) state.scope = name->text;
  state.variant = find_variant(context, ResolvedStatements{kind, state.statements, state.properties});
  for (std::size_t i = 0; i < block.statements.size(); ++i) {
    check_statement(context, state, kind, block.statements[i], found ? std::optional(properties[i]) : std::nullopt);
  }
  check_block_rules(context, state, block, kind);
}

}  // namespace ovm::sema
