#include "sema/read/pool_unit.hpp"

#include <cstddef>

#include "sema/read/named_unit.hpp"

namespace ovm::sema {

std::span<const std::string_view> pool_dimensions_of(std::string_view dimension) {
  std::span<const std::string_view> all(pool_amount_dimensions);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == dimension) return all.subspan(i, 1);
  }
  return all;
}

std::optional<std::string_view> pool_default_dimension(const UnitDefaults& defaults) {
  for (std::string_view dimension : pool_amount_dimensions) {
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
