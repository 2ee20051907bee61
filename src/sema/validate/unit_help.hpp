#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ovm::sema {

// The help for a unit name the registry lacks, written where a unit of one of `dimensions` is
// due. It proposes a unit only where the writer's scale stays: the same unit spelt as the table
// spells it (µmol/kgw is umol/kgw, yr is a), or a unit of those dimensions within two edits that
// keeps each decimal prefix and each unit symbol written (nmol/kgw is not proposed mol/kgw, nor
// mol/L mg/L, nor 1/a 1/s). Otherwise it lists the units of the dimensions.
std::string unknown_unit_help(std::string_view written, std::span<const std::string_view> dimensions);

}  // namespace ovm::sema
