/*
 * Checks the unit written after a quantity against the dimensions that quantity may measure.
 * check_unit sends a written unit to check_unit_name, which looks the unit up and then compares
 * its dimension. A missing unit passes only when UNITS defaults imply one. The codes are OV008 for
 * an unknown unit, OV204 for a wrong dimension and OV205 for an omission that leaves the unit
 * ambiguous.
 */
#include "sema/validate/validate_units.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/validate/unit_help.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

}  // namespace

bool unit_may_be_omitted(const ValidationContext& context, std::span<const std::string_view> dimensions) {
  // One dimension with an implied unit is enough. An empty span gives false, so an omitted unit is
  // then reported.
  return std::any_of(dimensions.begin(), dimensions.end(), [&](std::string_view dimension) {
    return implied_unit(context.unit_defaults, dimension).has_value();
  });
}

std::string joined_with_or(std::span<const std::string_view> texts) {
  std::string out;
  // For {"molality", "mass_concentration"} this gives "molality or mass_concentration"; an empty
  // span gives an empty string.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += " or ";
    out += texts[i];
  }
  return out;
}

void check_unit_name(ValidationContext& context, std::string_view text, diagnostics::Span span,
                     std::span<const std::string_view> dimensions) {
  std::optional<UnitMatch> unit = unit_lookup(text);
  if (!unit) {
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV008, span)
                                             .with_label(diagnostics::fill_message("`{}` is not a known unit", {text}))
                                             .with_help(unknown_unit_help(text, dimensions)));
    // An unknown unit has no dimension to compare, so the dimension check is skipped.
    return;
  }
  // The match is on the exact dimension name.
  if (diagnostics::contains_str(unit->dimension.name, dimensions)) return;
  std::string label =
      diagnostics::fill_message("`{}` measures {}, not {}", {text, unit->dimension.name, joined_with_or(dimensions)});
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV204, span).with_label(label));
}

void check_unit(ValidationContext& context, const syntax::UnitExpr* unit,
                std::span<const std::string_view> dimensions, diagnostics::Span span) {
  if (unit) {
    check_unit_name(context, unit->text(), unit->span, dimensions);
    return;
  }
  if (unit_may_be_omitted(context, dimensions)) return;
  std::string label = diagnostics::fill_message("several units measure {}, so one has to be written", {joined_with_or(dimensions)});
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV205, span).with_label(label));
}

}  // namespace ovm::sema
