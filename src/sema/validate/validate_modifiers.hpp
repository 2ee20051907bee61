#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "diagnostics/span.hpp"
#include "sema/schema/property_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/unit_expr.hpp"
#include "syntax/value.hpp"

namespace ovm::sema {

// The words after the main value (at index `main`), each with its value, then the modifiers
// the property requires. A value out of place ends the walk and skips the requirement.
void check_modifiers(ValidationContext& context, const PropertySpec& property, std::span<const syntax::Value> values,
                     std::size_t main);

// The span of values[index] and the values written on against it without a space: a ratio in
// another shape (Cr53/52) reads as a name and an unreadable rest, and is judged whole.
diagnostics::Span written_word_span(std::span<const syntax::Value> values, std::size_t index);

// A ratio written symbol first on both sides (Cr53/Cr52) at the end of a line reads as the
// line's unit: when the line ends with a modifier that takes a ratio, reports the unit as that
// modifier's value and gives true.
bool report_ratio_read_as_unit(ValidationContext& context, const PropertySpec& property,
                               std::span<const syntax::Value> values, std::size_t main, const syntax::UnitExpr* unit);

// Which values belong to a word written where a ratio is due: the main value of a property that
// takes a ratio, and the value after each word naming a modifier that takes one.
std::vector<bool> ratio_words(const PropertySpec& property, std::span<const syntax::Value> values, std::size_t main);

}  // namespace ovm::sema
