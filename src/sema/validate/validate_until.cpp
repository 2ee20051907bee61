/*
 * Validates a MODEL `until` condition. subject_of reads the left side as `time` or as a reservoir
 * path, and gives the dimensions that subject is measured in. check_until then requires a literal
 * or named-constant stop value. It judges the stop value's unit against those dimensions: a
 * written unit goes through check_unit_name, and a missing one is judged by its UNITS default in
 * check_default_conversion. The pool_dimensions overloads, pool_line and line_dimensions find what
 * a reservoir's species line is measured in, and fall back to amount_dimensions whenever the line
 * or its unit cannot be read. All reports are pushed to context.diagnostics.
 */
#include "sema/validate/validate_until.hpp"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/constant_expression.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/line_value.hpp"
#include "sema/read/lowered_nesting.hpp"
#include "sema/read/pool_unit.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/resolve/resolution_messages.hpp"
#include "sema/schema/isotope.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/validate/validate_named_numbers.hpp"
#include "sema/validate/validate_units.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::SyntaxExpr;

// One-name dimension lists that subject_of and subject_dimensions return as spans; as
// namespace-scope constants, those spans stay valid after the call returns.
constexpr auto time_dimension = std::to_array<std::string_view>({"time"});
constexpr auto delta_dimension = std::to_array<std::string_view>({"delta"});
constexpr auto fraction_dimension = std::to_array<std::string_view>({"dimensionless"});
// The fallback wherever a pool's own dimension cannot be found: the whole list of pool amount
// dimensions.
constexpr std::span<const std::string_view> amount_dimensions(pool_amount_dimensions);

// What a unit text measures, when the registry knows it.
std::optional<std::string_view> unit_dimension(std::string_view text) {
  // Unknown text gives nullopt, which line_dimensions turns into the amount_dimensions fallback.
  std::optional<UnitMatch> unit = unit_lookup(text);
  if (!unit) return std::nullopt;
  return unit->dimension.name;
}


// The dimensions the subject is measured in; none when its parts do not say (those are
// reported where references are resolved).
std::span<const std::string_view> subject_dimensions(const ValidationContext& context,
                                                     std::span<const syntax::Name> path) {
  // Two parts, reservoir then name: a delta name measures a delta, any other name is taken as a
  // species whose pool line decides the dimensions.
  if (path.size() == 2) {
    if (parse_delta_name(path[1].text)) return delta_dimension;
    return pool_dimensions(context, path[0].text, path[1].text);
  }
  if (path.size() != 3) return {};
  // Three parts: a `reacted` or `remaining` third part is a fraction and a delta name a delta; any
  // other third part, and a path of any other length, gives an empty span, on which check_until
  // judges no unit.
  if (path[2].text == "reacted" || path[2].text == "remaining") return fraction_dimension;
  if (parse_delta_name(path[2].text)) return delta_dimension;
  return {};
}

// Builds one diagnostic with a single label and help text and pushes it; the help view is copied
// into an owned string.
void report(ValidationContext& context, DiagnosticCode code, diagnostics::Span span, std::string label,
            std::string_view help) {
  push_diagnostic(context.diagnostics, Diagnostic(code, span).with_label(label).with_help(std::string(help)));
}

// The help shared by both subject reports in subject_of.
constexpr std::string_view subject_help = "stop on `time` or on a quantity of a reservoir, such as "
                                          "`until time >= 60 d` or `until Sea.Cr(VI) < 2 umol/kgw`";

// The subject's dimensions, or nothing (reported) when the run could not read the subject.
std::optional<std::span<const std::string_view>> subject_of(ValidationContext& context, const SyntaxExpr& lhs) {
  const SyntaxExpr::Kind kind = lhs.kind();
  // Only the bare identifier `time` is a subject without a path; any other plain name or
  // expression falls to the OV202 report below.
  if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind); ident && ident->name == "time") {
    return std::span<const std::string_view>(time_dimension);
  }
  const auto* qualified = std::get_if<SyntaxExpr::Qualified>(&kind);
  if (qualified == nullptr) {
    report(context, DiagnosticCode::OV202, lhs.span, "a stop condition needs `time` or a reservoir quantity here",
           subject_help);
    return std::nullopt;
  }
  const syntax::Name& head = qualified->path.front();
  // Only the first part of the path is looked up here; the remaining parts are judged by
  // subject_dimensions.
  const Symbol* symbol = lookup_global(*context.symbols, head.text);
  // An undeclared head or a scalar one is reported where names are resolved.
  if (symbol == nullptr || symbol->kind.tag != SymbolKind::Tag::Entity) return std::nullopt;
  // An entity of another kind gets the not_of_kind report with the shared help, and no dimensions.
  if (symbol->kind.entity() != "Reservoir") {
    push_diagnostic(context.diagnostics, not_of_kind(head.span, *symbol, "Reservoir").with_help(std::string(subject_help)));
    return std::nullopt;
  }
  return subject_dimensions(context, qualified->path);
}

// A right side that is itself a name without a number (undeclared, an entity, a dotted name):
// resolution reports it already.
bool names_no_number(const ValidationContext& context, const SyntaxExpr& rhs) {
  const SyntaxExpr::Kind kind = rhs.kind();
  // Any dotted name counts, whatever it names.
  if (std::holds_alternative<SyntaxExpr::Qualified>(kind)) return true;
  const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind);
  if (ident == nullptr) return false;
  const Symbol* symbol = lookup_global(*context.symbols, ident->name);
  // Without a symbol a name counts as reported elsewhere, except `time` and `T`, which fall to the
  // OV202 report in check_until; with a symbol only an entity counts, so a parameter name here is
  // reported as not a number.
  return symbol == nullptr ? ident->name != "time" && ident->name != "T" : symbol->kind.tag == SymbolKind::Tag::Entity;
}

// A stop value without a unit is converted before the run by the UNITS default of what it stops
// on; the converted one must still be one the lowered model holds. A written unit is judged
// with the operands.
void check_default_conversion(ValidationContext& context, const syntax::ConditionBody& condition,
                              std::span<const std::string_view> dimensions) {
  // Only a literal or a named constant, with any number of signs, yields a value; a value the
  // model cannot hold as written returns here without a report from this function.
  std::optional<double> value = constant_expression_value(*condition.comparison->rhs);
  if (!value || unheld(*value)) return;
  // Each dimension's UNITS default is tried in order; a missing default, or default text the
  // registry does not know, skips that dimension.
  for (std::string_view dimension : dimensions) {
    std::optional<std::string_view> preset = default_unit(context.unit_defaults, dimension);
    std::optional<UnitMatch> unit = preset ? unit_lookup(*preset) : std::nullopt;
    // The value is tested again after conversion to the base unit, so a number held as written can
    // still be refused once converted.
    std::optional<Unheld> why = unit ? unheld(to_base(unit->unit, *value)) : std::nullopt;
    if (!why) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV201, condition.comparison->rhs->span)
                        .with_label(diagnostics::fill_message("a number {} once in {}",
                                                              {unheld_words(*why), unit->dimension.base_unit})));
    // One report per condition, even when several dimensions would each refuse the value.
    return;
  }
}

}  // namespace

const syntax::Statement* pool_line(const syntax::Block& reservoir, std::string_view species) {
  // Only a Species-kind key with equal text matches; the first such line wins, and any later
  // duplicate is never read.
  for (const syntax::Statement& statement : reservoir.statements) {
    if (statement.key().kind == syntax::StatementKey::Kind::Species && statement.key().text() == species) return &statement;
  }
  return nullptr;
}

std::span<const std::string_view> line_dimensions(const ValidationContext& context, std::string_view reservoir,
                                                  const LineReading& reading) {
  const auto* line = std::get_if<LineValue>(&reading);
  // A line that did not read as a LineValue gives the fallback of every amount dimension.
  if (line == nullptr) return amount_dimensions;
  const syntax::AssignmentBody* named = nullptr;
  // A value written as a name is looked up as a parameter in the reservoir's scope, so
  // own_pool_unit can use that definition's unit.
  if (line->value->kind == syntax::ValueKind::Identifier) {
    named = find_parameter_definition(context, reservoir, line->value->text());
  }
  // The pool default, found once for the model, is a unit of its own dimension.
  const PoolUnit own = own_pool_unit(*line, named);
  std::optional<std::string_view> dimension =
      own.source == PoolUnitSource::Default ? context.pool_default : unit_dimension(own.unit);
  return dimension ? pool_dimensions_of(*dimension) : amount_dimensions;
}

std::span<const std::string_view> pool_dimensions(const ValidationContext& context, std::string_view reservoir,
                                                  std::string_view species) {
  for (const syntax::Block& block : context.tree->blocks) {
    // The block keyword is matched ignoring ASCII case, the reservoir name exactly; an unnamed
    // block is skipped.
    if (!diagnostics::equals_ascii_folded(block.keyword(), keyword_of(BlockKind::Reservoir)) || !block.name() ||
        block.name()->text != reservoir) {
      continue;
    }
    // A matching block without the species line does not end the search: a later block of the same
    // name may hold it.
    if (const syntax::Statement* line = pool_line(block, species)) return line_dimensions(context, reservoir, read_line_value(*line));
  }
  return amount_dimensions;
}

std::span<const std::string_view> pool_dimensions(const ValidationContext& context, const syntax::Block& reservoir,
                                                  std::string_view species) {
  // An unnamed block, or one without the line, gives the fallback without reading any value.
  const syntax::Statement* line = reservoir.name() ? pool_line(reservoir, species) : nullptr;
  return line ? line_dimensions(context, reservoir.name()->text, read_line_value(*line)) : amount_dimensions;
}

void check_until(ValidationContext& context, const syntax::ConditionBody& condition) {
  // The subject is read first, so its reports come before those of the stop value.
  std::optional<std::span<const std::string_view>> dimensions = subject_of(context, *condition.comparison->lhs);
  // The stop value is checked whatever happened to the subject, so both sides can be reported in
  // one pass.
  if (!is_constant_expression(*condition.comparison->rhs) && !names_no_number(context, *condition.comparison->rhs)) {
    report(context, DiagnosticCode::OV202, condition.comparison->rhs->span, "the stop value must be a number",
           "a parameter or an expression is not evaluated for `until`: write the number, with its unit");
  }
  // With no subject dimensions there is nothing to judge a unit against.
  if (!dimensions || dimensions->empty()) return;
  if (condition.unit == nullptr) {
    check_default_conversion(context, condition, *dimensions);
    return;
  }
  // A written unit is judged against every dimension the subject may be measured in.
  check_unit_name(context, condition.unit->text(), condition.unit->span, *dimensions);
}

}  // namespace ovm::sema
