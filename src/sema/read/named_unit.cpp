/*
 * Decides where a number written as a parameter's name takes its unit from. The parameter's own
 * unit comes first, then the unit written after the name, then constant or not.
 */
#include "sema/read/named_unit.hpp"

#include "sema/read/constant_expression.hpp"

namespace ovm::sema {

NamedUnitSource named_unit(const syntax::AssignmentBody& definition, const syntax::UnitExpr* statement_unit) {
  if (definition.unit != nullptr) return NamedUnitSource::Own;
  if (statement_unit != nullptr) return NamedUnitSource::Written;
  return is_constant_expression(*definition.expr) ? NamedUnitSource::Implied : NamedUnitSource::Base;
}

}  // namespace ovm::sema
