#pragma once

#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {

// A number in the base unit of its dimension, from the unit it is written in. A base unit
// leaves the number as written, -0 included, which converting would make +0.
double number_in_base(const UnitDef& unit, double number);

}  // namespace ovm::sema
