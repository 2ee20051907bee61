#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "sema/read/line_value.hpp"
#include "sema/read/unit_defaults.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// What a pool's amount may be measured in, in the order a line without a unit looks for a
// UNITS default.
inline constexpr auto pool_amount_dimensions = std::to_array<std::string_view>({"molality", "mass_concentration"});

// The one of pool_amount_dimensions that is `dimension`; all of them for another.
std::span<const std::string_view> pool_dimensions_of(std::string_view dimension);

// The dimension a pool line without a unit is measured in: molality when UNITS gives it a
// default, else mass concentration when UNITS gives that; nothing when it gives neither.
std::optional<std::string_view> pool_default_dimension(const UnitDefaults& defaults);

// Where the unit of a pool line's amount comes from.
enum class PoolUnitSource {
  Written,    // the unit after the value
  Parameter,  // the parameter the value names was written with a unit: it is that amount already
  Default,    // the pool default of UNITS
  None,       // no unit: the line holds no amount
};

struct PoolUnit {
  PoolUnitSource source = PoolUnitSource::None;
  std::string_view unit;  // the unit's text, for all but None
};

// The unit of a pool line (`Cr(VI) 20 umol/kgw`, `Cr(VI) c0`): the unit written, else the
// unit of the parameter the value names (`named`: its definition, or null), else the pool
// default. The unit check of a stop on the pool and the amount lowered both follow it.
PoolUnit pool_unit(const LineValue& line, const syntax::AssignmentBody* named, const UnitDefaults& defaults);
// The unit pool_unit takes before the pool default: the one written, else the named
// parameter's. Source Default with no text when the line takes the pool default, whether UNITS
// gives one or not: a reader that has found the default once need not search it again.
PoolUnit own_pool_unit(const LineValue& line, const syntax::AssignmentBody* named);

}  // namespace ovm::sema
