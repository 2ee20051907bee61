/*
 * Chooses the unit of a pool line's number: a unit written on the line comes first, then the unit
 * a named parameter carries itself when the line's value is an identifier, then the default unit
 * of the first dimension in pool_dimensions that the defaults define, and otherwise none.
 * PoolUnitSource tells the caller which of these applied.
 */
#include "sema/pool_unit.hpp"

#include <array>

#include "sema/validate_named_numbers.hpp"

namespace ovm::sema {

namespace {

// In the order a pool line without a unit looks for a default.
constexpr auto pool_dimensions = std::to_array<std::string_view>({"molality", "mass_concentration"});

}  // namespace

std::optional<std::string_view> pool_default_dimension(const UnitDefaults& defaults) {
  for (std::string_view dimension : pool_dimensions) {
    if (default_unit(defaults, dimension)) return dimension;
  }
  return std::nullopt;
}

PoolUnit pool_unit(const LineValue& line, const syntax::AssignmentBody* named, const UnitDefaults& defaults) {
  if (line.unit) return PoolUnit{PoolUnitSource::Written, line.unit->text()};
  if (line.value->kind == syntax::ValueKind::Identifier && named != nullptr &&
      named_unit(*named, nullptr) == NamedUnitSource::Own) {
    return PoolUnit{PoolUnitSource::Parameter, named->unit->text()};
  }
  std::optional<std::string_view> dimension = pool_default_dimension(defaults);
  if (!dimension) return PoolUnit{};
  return PoolUnit{PoolUnitSource::Default, *default_unit(defaults, *dimension)};
}

}  // namespace ovm::sema
