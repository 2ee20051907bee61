#include "sema/validate/validate_ranges.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "diagnostics/message_number.hpp"
#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/count_value.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/validate/validate_named_numbers.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Quantities of matter cannot be negative; temperatures, potentials, deltas and times can.
constexpr auto amount_like_dimensions = std::to_array<std::string_view>({
    "mass",
    "volume",
    "amount",
    "molality",
    "rate_constant",
    "mass_concentration",
});

void report(ValidationContext& context, diagnostics::Span span, std::string label) {
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV201, span).with_label(label));
}

// A bound as messages show it: in the base unit it is held in, which a plain number lacks.
std::string bound_text(const PropertySpec& property, double bound) {
  std::string text = diagnostics::message_number_text(bound);
  const DimensionDef* dimension = property.dimension ? dimension_lookup(*property.dimension) : nullptr;
  if (dimension != nullptr && dimension->base_unit != "1") text += " " + std::string(dimension->base_unit);
  return text;
}

// " once in L": the base unit a conversion reached a number in, which a plain number lacks.
std::string once_in(std::optional<std::string_view> dimension) {
  const DimensionDef* known = dimension ? dimension_lookup(*dimension) : nullptr;
  if (known == nullptr || known->base_unit == "1") return "";
  return " once in " + std::string(known->base_unit);
}

// Whether a number keeps its sign and size order whatever unit of the dimension it is in.
bool scaled_only(std::string_view dimension) {
  const DimensionDef* known = dimension_lookup(dimension);
  return known != nullptr && std::all_of(known->units.begin(), known->units.end(),
                                         [](const UnitDef& unit) { return unit.offset == 0; });
}

}  // namespace

void check_ranges(ValidationContext& context, const PropertySpec& property, double value, diagnostics::Span span) {
  std::string_view key = property.key;
  // A number its unit converts beyond the float range, or below the smallest normal double.
  if (std::optional<Unheld> why = unheld(value)) {
    std::string label = diagnostics::fill_message("`{}` is {}", {key, unheld_words(*why)});
    report(context, span, label + once_in(property.dimension));
    return;
  }
  // The lowered model holds a count in an unsigned 32-bit field, which takes it exactly or not at all.
  if (property.count && !count_value(value)) {
    report(context, span,
           diagnostics::fill_message("`{}` must be a whole number from 1 to {}",
                                     {key, diagnostics::message_number_text(largest_count)}));
    return;
  }
  if (property.min && value < *property.min) {
    report(context, span, diagnostics::fill_message("`{}` cannot be below {}", {key, bound_text(property, *property.min)}));
    return;
  }
  if (property.max && value > *property.max) {
    report(context, span, diagnostics::fill_message("`{}` cannot exceed {}", {key, bound_text(property, *property.max)}));
    return;
  }
  if (property.above && value <= *property.above) {
    report(context, span, diagnostics::fill_message("`{}` must be above {}", {key, bound_text(property, *property.above)}));
    return;
  }
  if (value < 0 && property.dimension && diagnostics::contains_str(*property.dimension, amount_like_dimensions)) {
    report(context, span, diagnostics::fill_message("`{}` cannot be negative", {key}));
  }
}

std::optional<double> known_number(const ValidationContext& context, std::optional<std::string_view> scope,
                                   const syntax::Value& value, const syntax::UnitExpr* written_unit,
                                   std::optional<std::string_view> dimension) {
  std::optional<double> number = value_number(value);
  const syntax::UnitExpr* unit = written_unit;
  if (!number && value.kind == syntax::ValueKind::Identifier) {
    const syntax::AssignmentBody* definition = find_parameter_definition(context, scope, value_text(value));
    if (definition == nullptr) return std::nullopt;
    number = constant_expression_value(*definition->expr);
    if (named_unit(*definition, written_unit) == NamedUnitSource::Own) {
      if (written_unit != nullptr) return std::nullopt;  // two units for one value: refused
      unit = definition->unit;
    }
  }
  if (!number || !dimension) return number;
  std::optional<UnitMatch> match = number_unit_match(unit, context.unit_defaults, *dimension);
  if (match && match->dimension.name == *dimension) {
    return to_base(match->unit, *number);
  }
  // A unit left unsaid, or one that does not fit (both reported elsewhere): the bounds still
  // hold of a number that no unit of its dimension moves across zero.
  if (!scaled_only(*dimension)) return std::nullopt;
  return number;
}

bool check_held(ValidationContext& context, std::optional<std::string_view> scope, const syntax::Value& value,
                const syntax::UnitExpr* unit, std::span<const std::string_view> dimensions) {
  std::optional<double> written = value_number(value);
  if (std::optional<Unheld> why = written ? unheld(*written) : std::nullopt) {
    report(context, value.span, diagnostics::fill_message("a number {}", {unheld_words(*why)}));
    return false;
  }
  // Most numbers are written far inside the limits, where no unit takes them out.
  if (written && held_in_every_unit(*written)) return true;
  for (std::string_view dimension : dimensions) {
    std::optional<double> base = known_number(context, scope, value, unit, dimension);
    std::optional<Unheld> why = base ? unheld(*base) : std::nullopt;
    if (!why) continue;
    report(context, value.span, diagnostics::fill_message("a number {}", {unheld_words(*why)}) + once_in(dimension));
    return false;
  }
  return true;
}

}  // namespace ovm::sema
