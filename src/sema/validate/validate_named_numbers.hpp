#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sema/read/constant_expression.hpp"
#include "sema/read/named_unit.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The definition of the parameter `name` the block `scope` sees, by visible_definition: the last
// assignment of that name. Null for a name no parameter has.
const syntax::AssignmentBody* find_parameter_definition(const ValidationContext& context,
                                                        std::optional<std::string_view> scope, std::string_view name);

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
// The names an expression reads, in the order written.
void append_names(const syntax::SyntaxExpr& expression, std::vector<const syntax::SyntaxExpr*>& names);

void check_unit_after_expression(ValidationContext& context, std::optional<std::string_view> scope,
                                 const syntax::AssignmentBody& assignment);

}  // namespace ovm::sema
