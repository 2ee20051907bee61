#include "sema/validate/validate_ranges.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "diagnostics/message_number.hpp"
#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/base_number.hpp"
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

// Whether a number keeps its sign and size order whatever unit of the dimension it is in.
bool scaled_only(std::string_view dimension) {
  const DimensionDef* known = dimension_lookup(dimension);
  return known != nullptr && std::all_of(known->units.begin(), known->units.end(),
                                         [](const UnitDef& unit) { return unit.offset == 0; });
}

}  // namespace

void check_ranges(ValidationContext& context, const PropertySpec& property, double value, diagnostics::Span span) {
  std::string_view key = property.key;
  // A number its unit converts beyond the float range: the lowered model holds finite ones only.
  if (std::isinf(value)) {
    const DimensionDef* dimension = property.dimension ? dimension_lookup(*property.dimension) : nullptr;
    std::string label = diagnostics::fill_message("`{}` is too large to hold", {key});
    if (dimension != nullptr && dimension->base_unit != "1") label += " once in " + std::string(dimension->base_unit);
    report(context, span, std::move(label));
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
  if (property.dimension && diagnostics::contains_str(*property.dimension, amount_like_dimensions) && value < 0) {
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
  std::optional<std::string_view> unit_text = number_unit(unit, context.unit_defaults, *dimension);
  std::optional<UnitMatch> match = unit_text ? unit_lookup(*unit_text) : std::nullopt;
  if (match && match->dimension.name == *dimension) {
    return number_in_base(match->unit, *number);
  }
  // A unit left unsaid, or one that does not fit (both reported elsewhere): the bounds still
  // hold of a number that no unit of its dimension moves across zero.
  if (!scaled_only(*dimension)) return std::nullopt;
  return number;
}

bool check_finite(ValidationContext& context, std::optional<std::string_view> scope, const syntax::Value& value,
                  const syntax::UnitExpr* unit, std::span<const std::string_view> dimensions) {
  std::optional<double> written = value_number(value);
  if (written && std::isinf(*written)) {
    report(context, value.span, "a number too large to hold");
    return false;
  }
  for (std::string_view dimension : dimensions) {
    std::optional<double> base = known_number(context, scope, value, unit, dimension);
    if (!base || !std::isinf(*base)) continue;
    const DimensionDef* known = dimension_lookup(dimension);
    std::string label = "a number too large to hold";
    if (known != nullptr && known->base_unit != "1") label += " once in " + std::string(known->base_unit);
    report(context, value.span, std::move(label));
    return false;
  }
  return true;
}

}  // namespace ovm::sema
