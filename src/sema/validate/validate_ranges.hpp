#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "diagnostics/span.hpp"
#include "sema/schema/property_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The range rules of a number given for a Number property: one the lowered model holds
// (sema::unheld), a count's rule, its bounds (`value` in the base unit of the property's
// dimension), and no negative quantity of matter. NaN passes all but a count's rule.
void check_ranges(ValidationContext& context, const PropertySpec& property, double value, diagnostics::Span span);

// The number a value stands for before the run, in the base unit of `dimension` when one is
// given: the number written, or the constant the parameter it names is set to, converted by the
// parameter's own unit, else the unit written, else the UNITS default or the dimension's only
// unit. Nothing for a name of no constant, or a unit of another dimension.
std::optional<double> known_number(const ValidationContext& context, std::optional<std::string_view> scope,
                                   const syntax::Value& value, const syntax::UnitExpr* written_unit,
                                   std::optional<std::string_view> dimension);

// Whether the lowered model holds the number a line's value stands for, as written and in the
// base unit of each of `dimensions` (see sema::unheld). Reports OV201 at the value when not.
bool check_held(ValidationContext& context, std::optional<std::string_view> scope, const syntax::Value& value,
                const syntax::UnitExpr* unit, std::span<const std::string_view> dimensions);

}  // namespace ovm::sema
