/*
 * Converts a number to its dimension's base unit, skipping the conversion when the factor is 1 and
 * the offset 0.
 */
#include "sema/read/base_number.hpp"

namespace ovm::sema {

double number_in_base(const UnitDef& unit, double number) {
  if (unit.factor == 1 && unit.offset == 0) return number;
  return to_base(unit, number);
}

}  // namespace ovm::sema
