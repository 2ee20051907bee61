#include "sema/read/pool_unit.hpp"

#include <cstddef>

#include "sema/read/named_unit.hpp"

namespace ovm::sema {

// A dimension outside the list gives the whole list: "molality" gives only molality, while any
// other text gives both.
std::span<const std::string_view> pool_dimensions_of(std::string_view dimension) {
  std::span<const std::string_view> all(pool_amount_dimensions);
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i] == dimension) return all.subspan(i, 1);
  }
  return all;
}

namespace {

// The first pool dimension UNITS gives a default, with that default.
struct PoolDefault {
  std::string_view dimension;
  std::string_view unit;
};

// The list is searched in order, so molality's default wins whenever UNITS gives one.
std::optional<PoolDefault> pool_default(const UnitDefaults& defaults) {
  for (std::string_view dimension : pool_amount_dimensions) {
    if (std::optional<std::string_view> unit = default_unit(defaults, dimension)) return PoolDefault{dimension, *unit};
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> pool_default_dimension(const UnitDefaults& defaults) {
  std::optional<PoolDefault> found = pool_default(defaults);
  if (!found) return std::nullopt;
  return found->dimension;
}

PoolUnit own_pool_unit(const LineValue& line, const syntax::AssignmentBody* named) {
  if (line.unit) return PoolUnit{PoolUnitSource::Written, line.unit->text()};
  // Only an identifier names a parameter. named_unit without a statement unit gives Own just when
  // the definition has a unit, so named->unit is set below.
  if (line.value->kind == syntax::ValueKind::Identifier && named != nullptr &&
      named_unit(*named, nullptr) == NamedUnitSource::Own) {
    return PoolUnit{PoolUnitSource::Parameter, named->unit->text()};
  }
  return PoolUnit{PoolUnitSource::Default, {}};
}

PoolUnit pool_unit(const LineValue& line, const syntax::AssignmentBody* named, const UnitDefaults& defaults) {
  PoolUnit own = own_pool_unit(line, named);
  if (own.source != PoolUnitSource::Default) return own;
  std::optional<PoolDefault> found = pool_default(defaults);
  // A default-constructed PoolUnit has source None and empty text.
  if (!found) return PoolUnit{};
  return PoolUnit{PoolUnitSource::Default, found->unit};
}

}  // namespace ovm::sema
