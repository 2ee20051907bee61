#include "sema/validate/validate_values.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/names/suggest.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/main_value.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/read/units_statement.hpp"
#include "sema/schema/names_of.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/validate/validate_facts.hpp"
#include "sema/validate/validate_isotopes.hpp"
#include "sema/validate/validate_modifiers.hpp"
#include "sema/validate/validate_named_numbers.hpp"
#include "sema/validate/validate_ranges.hpp"
#include "sema/validate/validate_units.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::ValueKind;

bool accepts(const PropertySpec& property, const syntax::Value& value) {
  ValueKind kind = value.kind;
  switch (property.value_type) {
    case PropertyType::Text:
      return kind == ValueKind::Identifier || kind == ValueKind::Species || kind == ValueKind::String;
    case PropertyType::String: return kind == ValueKind::String;
    case PropertyType::Identifier: return kind == ValueKind::Identifier;
    case PropertyType::Number: return kind == ValueKind::Number;
    case PropertyType::Date: return kind == ValueKind::Date;
    case PropertyType::Version: return kind == ValueKind::Number;
    case PropertyType::Path: return kind == ValueKind::String;
    case PropertyType::Ratio: return kind == ValueKind::Ratio;
    case PropertyType::Enum:
      return kind == ValueKind::Identifier && diagnostics::contains_str(value_text(value), property.admissible_values);
    case PropertyType::Species: return kind == ValueKind::Identifier || kind == ValueKind::Species;
    case PropertyType::None: return true;
  }
  return true;
}

void report_not_a_ratio(ValidationContext& context, diagnostics::Span span) {
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV103, span)
                                           .with_label("expected an isotope ratio")
                                           .with_help("ratios are written mass then symbol on both sides, as in `53Cr/52Cr`"));
}

// Reports a main value of the wrong kind; false when the statement's remaining checks are off.
bool check_main_kind(ValidationContext& context, const PropertySpec& property, std::span<const syntax::Value> values,
                     std::size_t main) {
  const syntax::Value& value = values[main];
  if (accepts(property, value)) {
    if (property.value_type == PropertyType::Ratio) check_ratio_elements(context, value_text(value), value.span);
    // The system reads a path up to its first NUL, so one inside would name another file; the
    // lowered model refuses it, and the checks refuse it first, where it is written.
    if (property.value_type == PropertyType::Path && value_text(value).find('\0') != std::string_view::npos) {
      push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV202, value.span)
                                               .with_label("a path cannot hold a NUL character"));
      return false;
    }
    return true;
  }
  if (property.value_type == PropertyType::Ratio) {
    report_not_a_ratio(context, written_word_span(values, main));
  } else if (property.value_type == PropertyType::Enum) {
    std::string_view word = value.kind == ValueKind::Identifier ? value_text(value) : std::string_view{};
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV202, value.span)
                                             .with_label(diagnostics::fill_message("`{}` is not admissible here", {property.key}))
                                             .with_help(unknown_name_help(word, property.admissible_values)));
  } else {
    std::string label = diagnostics::fill_message("expected {}, found {}",
                                     {diagnostics::lowered_ascii(as_str(property.value_type)), syntax::display_name(value.kind)});
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV202, value.span).with_label(label));
  }
  return false;
}

// A qualified name whose head is a parameter or a backend value reads a property of a number.
void check_scalar_heads(ValidationContext& context, std::span<const syntax::Value> values) {
  for (const syntax::Value& value : values) {
    if (value.kind != ValueKind::Qualified) continue;
    std::span<const std::string_view> parts = value.parts();
    std::string_view head = parts.empty() ? std::string_view{} : parts.front();
    if (!is_scalar_name(context, head)) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV109, value.span)
                        .with_label(diagnostics::fill_message("`{}` is a scalar and has no properties", {head})));
  }
}

void check_statement_unit(ValidationContext& context, const PropertySpec& property, const syntax::Statement& statement,
                          const syntax::ValuesBody& body) {
  if (!property.admissible_dimensions.empty()) {
    // The UNITS keys name a unit, as a name (mg) or as a written unit (umol/L), read as
    // lowering reads it. Lowering takes the written unit over a name before it.
    if (body.unit != nullptr && !body.values.empty()) {
      push_diagnostic(context.diagnostics,
                      Diagnostic(DiagnosticCode::OV202, body.values.front().span)
                          .with_label(diagnostics::fill_message("`{}` names one unit", {property.key}))
                          .with_help(diagnostics::fill_message("write the unit alone after the key: `{} {}`",
                                                               {property.key, body.unit->text()})));
      return;
    }
    if (std::optional<NamedUnit> unit = units_statement_unit(statement)) {
      check_unit_name(context, unit->text, unit->span, property.admissible_dimensions);
    }
    return;
  }
  if (property.dimension) {
    check_unit(context, body.unit, std::span(&*property.dimension, 1), statement.span);
  } else if (body.unit != nullptr) {
    // Nothing would convert the value by it: the unit would be lost without a word.
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV204, body.unit->span)
                        .with_label(diagnostics::fill_message("`{}` takes no unit", {statement.key().text()})));
  }
}

// Reports every value that reads as none, but those judged elsewhere; true when there was
// one. Lowering reads no such value, so the line would lose it without a word.
bool report_unreadable(ValidationContext& context, std::span<const syntax::Value> values,
                       const std::vector<bool>& judged_elsewhere = {}) {
  bool found = false;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const syntax::Value& value = values[i];
    if (value.kind != ValueKind::Unreadable || (i < judged_elsewhere.size() && judged_elsewhere[i])) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV202, value.span)
                        .with_label(diagnostics::fill_message("`{}` is not readable as a value", {value_text(value)})));
    found = true;
  }
  return found;
}

// A number beyond the float range, or too small for a normal double, which the lowered model
// cannot hold.
bool report_unheld(ValidationContext& context, std::span<const syntax::Value> values) {
  bool found = false;
  for (const syntax::Value& value : values) {
    std::optional<Unheld> why = value.kind == ValueKind::Number ? unheld(value.number()) : std::nullopt;
    if (!why) continue;
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV201, value.span)
                                             .with_label(diagnostics::fill_message("a number {}", {unheld_words(*why)})));
    found = true;
  }
  return found;
}

// What few lines' values hold, each of which a check below reports or reads: found in one pass
// over the values, so that a line with none of them is not walked again for each.
struct RareValues {
  bool unreadable = false;  // a value that reads as none
  bool unheld = false;      // a number the lowered model cannot hold
  bool qualified = false;   // a dotted name, whose head may be a scalar
};

RareValues rare_values(std::span<const syntax::Value> values) {
  RareValues rare;
  for (const syntax::Value& value : values) {
    rare.unreadable = rare.unreadable || value.kind == ValueKind::Unreadable;
    rare.unheld = rare.unheld || (value.kind == ValueKind::Number && unheld(value.number()));
    rare.qualified = rare.qualified || value.kind == ValueKind::Qualified;
  }
  return rare;
}

// Whether the line must hold a value at its main position: every key that sets or names
// something does, but a UNITS key may give its unit as a unit expression (concentration mg/L).
bool takes_a_value(const PropertySpec& property, const syntax::ValuesBody& body) {
  if (!property.admissible_dimensions.empty() && body.unit != nullptr) return false;
  if (property.shape == StatementShape::List || property.shape == StatementShape::Condition ||
      property.shape == StatementShape::Law) {
    return false;  // written in another form
  }
  return property.value_type != PropertyType::None || property.shape != StatementShape::Plain;
}

}  // namespace

void check_values(ValidationContext& context, const PropertySpec& property, const syntax::Statement& statement,
                  const syntax::ValuesBody& body, std::optional<std::string_view> scope) {
  std::span<const syntax::Value> values = body.values;
  std::size_t main = main_value_index(property, statement.key().text());
  // The main value's kind is judged below, with the kind the property expects, and so is a word
  // written where a ratio is due, whole. Which values those are matters only to one that reads
  // as none, which few lines hold.
  const RareValues rare = rare_values(values);
  if (rare.unreadable) {
    std::vector<bool> judged = ratio_words(property, values, main);
    if (property.value_type != PropertyType::None && main < values.size()) judged[main] = true;
    if (report_unreadable(context, values, judged)) return;
  }
  if (rare.unheld && report_unheld(context, values)) return;
  // A ratio written symbol first on both sides (Cr53/Cr52) at the line's end reads as its unit.
  if (property.value_type == PropertyType::Ratio && main >= values.size() && body.unit != nullptr) {
    report_not_a_ratio(context, body.unit->span);
    return;
  }
  if (report_ratio_read_as_unit(context, property, values, main, body.unit)) return;
  if (main >= values.size() && takes_a_value(property, body)) {
    // Nothing would be lowered of the line, so it would vanish without a word.
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV202, key_span(statement))
                        .with_label(diagnostics::fill_message("`{}` is written without its value", {statement.key().text()})));
    return;
  }
  if (rare.qualified) check_scalar_heads(context, values);
  bool check_the_unit = true;
  if (property.value_type != PropertyType::None && main < values.size()) {
    const syntax::Value& value = values[main];
    if (property.value_type == PropertyType::Number && value.kind == ValueKind::Identifier) {
      // A name standing for a number, read as that number written here would be; its unit is
      // judged with the parameter's.
      check_the_unit = false;
      std::span<const std::string_view> dimensions;
      if (property.dimension) dimensions = std::span(&*property.dimension, 1);
      check_named_number(context, scope, value, statement, body.unit, dimensions, property.evaluated);
      // A constant read before the run stands for its number: it keeps to the same bounds.
      if (!property.evaluated) {
        if (std::optional<double> number = known_number(context, scope, value, body.unit, property.dimension)) {
          check_ranges(context, property, *number, value.span);
        }
      }
    } else {
      if (!check_main_kind(context, property, values, main)) return;
      // Only a number has bounds; a name of another kind is no parameter to look up.
      if (property.value_type == PropertyType::Number) {
        if (std::optional<double> number = known_number(context, scope, value, body.unit, property.dimension)) {
          check_ranges(context, property, *number, value.span);
        }
      }
    }
  }
  check_modifiers(context, property, values, main);
  if (check_the_unit) check_statement_unit(context, property, statement, body);
}

void check_list(ValidationContext& context, const PropertySpec& property, const syntax::ListBody& list) {
  for (const syntax::Value& item : list.items) {
    std::string found(syntax::display_name(item.kind));
    if (item.kind == ValueKind::Unreadable) {
      report_unreadable(context, std::span(&item, 1));
    } else if (report_unheld(context, std::span(&item, 1))) {
      continue;
    } else if (property.value_type == PropertyType::Number && item.kind != ValueKind::Number) {
      push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV202, item.span)
                                               .with_label(diagnostics::fill_message("expected a number, found {}", {found})));
    } else if (property.value_type == PropertyType::Enum && item.kind != ValueKind::Identifier) {
      push_diagnostic(
          context.diagnostics,
          Diagnostic(DiagnosticCode::OV202, item.span).with_label(diagnostics::fill_message("expected a name, found {}", {found})));
    } else if (property.value_type == PropertyType::Enum &&
               !diagnostics::contains_str(value_text(item), property.admissible_values)) {
      push_diagnostic(context.diagnostics,
                      Diagnostic(DiagnosticCode::OV202, item.span)
                          .with_label(diagnostics::fill_message("`{}` is not admissible here", {value_text(item)}))
                          .with_help(unknown_name_help(value_text(item), property.admissible_values)));
    }
  }
}

void check_assignment_unit(ValidationContext& context, std::optional<std::string_view> scope,
                           const syntax::AssignmentBody& assignment) {
  if (assignment.unit == nullptr) return;
  // A parameter may measure anything, but its unit must be one: it converts the value.
  static constexpr auto every_dimension = names_of(dimension_table);
  check_unit_name(context, assignment.unit->text(), assignment.unit->span, every_dimension);
  check_unit_after_expression(context, scope, assignment);
}

void check_literal_assignment(ValidationContext& context, const syntax::AssignmentBody& assignment) {
  check_assignment_unit(context, std::nullopt, assignment);
  const syntax::SyntaxExpr::Kind kind = assignment.expr->kind();
  const auto* literal = std::get_if<syntax::SyntaxExpr::Literal>(&kind);
  if (literal == nullptr) return;
  std::string label = diagnostics::fill_message("a {} has no arithmetic value", {syntax::display_name(literal->of->kind)});
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV202, literal->of->span).with_label(label));
}

}  // namespace ovm::sema
