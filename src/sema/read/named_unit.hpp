#pragma once

#include <cstdint>

#include "syntax/expr.hpp"
#include "syntax/tree.hpp"
#include "syntax/unit_expr.hpp"

namespace ovm::sema {

// Where a number written as a parameter's name takes its unit from. The checks and lowering
// both follow this, so a name is read as its value written in its place would be.
enum class NamedUnitSource : std::uint8_t {
  Own,      // the parameter was written with a unit: its value is that quantity already
  Written,  // a unitless parameter, converted by the unit written after the name
  Implied,  // a unitless constant, converted as a bare number there is (UNITS, the only unit)
  Base,     // a unitless expression: its value is computed in base units
};
NamedUnitSource named_unit(const syntax::AssignmentBody& definition, const syntax::UnitExpr* statement_unit);

}  // namespace ovm::sema
