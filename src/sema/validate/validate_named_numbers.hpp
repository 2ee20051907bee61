#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The definition of the parameter `name` the block `scope` sees: its own first, then the
// model-wide one, as lowering looks them up: the last assignment of that name. Null for a name
// no parameter has.
const syntax::AssignmentBody* find_parameter_definition(const ValidationContext& context,
                                                        std::optional<std::string_view> scope, std::string_view name);

// The value of a number, a named constant (R), or a negation of one: what lowering turns into
// a constant without evaluating anything. Nothing for any other expression.
std::optional<double> constant_expression_value(const syntax::SyntaxExpr& expression);
bool is_constant_expression(const syntax::SyntaxExpr& expression);

// Where a number written as a parameter's name takes its unit from. The checks and lowering
// both follow this, so a name is read as its value written in its place would be.
enum class NamedUnitSource : std::uint8_t {
  Own,      // the parameter was written with a unit: its value is that quantity already
  Written,  // a unitless parameter, converted by the unit written after the name
  Implied,  // a unitless constant, converted as a bare number there is (UNITS, the only unit)
  Base,     // a unitless expression: its value is computed in base units
};
NamedUnitSource named_unit(const syntax::AssignmentBody& definition, const syntax::UnitExpr* statement_unit);

// A number written as a name (`temperature T0`). Where lowering reads it once, before the run,
// the name must stand for a parameter set to a constant; where the run evaluates it
// (`evaluated`), any parameter or backend value will do. Its unit follows `named_unit`: a
// parameter's own unit must measure one of `dimensions` and leaves no room for another; a
// unitless constant needs a unit as a bare number would.
void check_named_number(ValidationContext& context, std::optional<std::string_view> scope, const syntax::Value& name,
                        const syntax::Statement& statement, const syntax::UnitExpr* statement_unit,
                        std::span<const std::string_view> dimensions, bool evaluated = false);

// A unit written after an expression converts the expression's value, so the expression may not
// read a parameter that has a unit of its own: that value would carry two units.
void check_unit_after_expression(ValidationContext& context, std::optional<std::string_view> scope,
                                 const syntax::AssignmentBody& assignment);

}  // namespace ovm::sema
