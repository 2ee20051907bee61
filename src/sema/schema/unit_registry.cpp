#include "sema/schema/unit_registry.hpp"

#include <cstddef>
#include <cstdint>

#include "diagnostics/text_match.hpp"
#include "sema/schema/name_hash.hpp"

namespace ovm::sema {
namespace {

constexpr std::size_t unit_count() {
  std::size_t count = 0;
  for (const DimensionDef& dimension : dimension_table) count += dimension.units.size();
  return count;
}

// A name identifies at most one record: lookups may stop at the first match.
constexpr bool unit_names_unique() {
  for (const DimensionDef& a : dimension_table) {
    for (const UnitDef& x : a.units) {
      std::size_t seen = 0;
      for (const DimensionDef& b : dimension_table) {
        for (const UnitDef& y : b.units) seen += x.name == y.name ? 1 : 0;
      }
      if (seen != 1) return false;
    }
  }
  return true;
}

constexpr bool base_units_come_first() {
  for (const DimensionDef& dimension : dimension_table) {
    if (dimension.units.empty()) return false;
    const UnitDef& first = dimension.units.front();
    if (first.name != dimension.base_unit || first.factor != 1 || first.offset != 0) return false;
  }
  return true;
}

// 10^k as a double: exact for the exponents of the table (10^22 is the last exact power).
constexpr double ten_to(int exponent) {
  double power = 1;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) power *= 10;
  return power;
}

// An exponent stands for the factor the table states, which is the double nearest to 10^k, and
// only for a unit that scales without a shift; the prefix is part of the name.
constexpr bool ten_powers_match_factors() {
  for (const DimensionDef& dimension : dimension_table) {
    for (const UnitDef& unit : dimension.units) {
      if (unit.prefix >= unit.name.size()) return false;
      if (unit.ten_power == no_ten_power) continue;
      if (unit.offset != 0 || unit.ten_power < -22 || unit.ten_power > 22) return false;
      double power = ten_to(unit.ten_power);
      if (unit.factor != (unit.ten_power < 0 ? 1 / power : power)) return false;
    }
  }
  return true;
}

// Every spelling names a unit of the table and is none itself.
constexpr bool spellings_name_units() {
  for (const UnitSpelling& spelling : unit_spellings) {
    std::size_t named = 0;
    for (const DimensionDef& dimension : dimension_table) {
      for (const UnitDef& unit : dimension.units) {
        if (unit.name == spelling.written) return false;
        named += unit.name == spelling.unit ? 1 : 0;
      }
    }
    if (named != 1) return false;
  }
  return true;
}

static_assert(unit_count() == 38);
static_assert(ten_powers_match_factors());
static_assert(spellings_name_units());
static_assert(unit_names_unique());
static_assert(base_units_come_first());

// Every unit of the registry, in registry order, by its dimension and its place there.
struct UnitPlace {
  std::uint8_t dimension = 0;
  std::uint8_t unit = 0;
};

constexpr auto unit_places = [] {
  std::array<UnitPlace, unit_count()> places{};
  std::size_t next = 0;
  for (std::size_t d = 0; d < dimension_table.size(); ++d) {
    for (std::size_t u = 0; u < dimension_table[d].units.size(); ++u) {
      places[next++] = UnitPlace{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(u)};
    }
  }
  return places;
}();

constexpr const UnitDef& unit_at(UnitPlace place) { return dimension_table[place.dimension].units[place.unit]; }

// Units are looked up for most statements, and for most words of a line: a lookup compares
// with about one name.
constexpr auto units_by_name = hash_names<128>(unit_count(), [](std::size_t i) { return unit_at(unit_places[i]).name; });

// Dimensions are looked up by name for each number whose unit is left to a default.
constexpr auto dimensions_by_name =
    hash_names<32>(dimension_table.size(), [](std::size_t i) { return dimension_table[i].name; });

}  // namespace

std::optional<UnitMatch> unit_lookup(std::string_view name) {
  // Names are unique, so the first match is the only one.
  std::uint8_t place = units_by_name.find(name, [&](std::uint8_t i) {
    return diagnostics::same_text(unit_at(unit_places[i]).name, name);
  });
  if (place == units_by_name.empty) return std::nullopt;
  return UnitMatch{dimension_table[unit_places[place].dimension], unit_at(unit_places[place])};
}

const DimensionDef* dimension_lookup(std::string_view name) {
  std::uint8_t place =
      dimensions_by_name.find(name, [&](std::uint8_t i) { return diagnostics::same_text(dimension_table[i].name, name); });
  return place == dimensions_by_name.empty ? nullptr : &dimension_table[place];
}

std::vector<std::string_view> units_of_dimension(std::string_view name) {
  std::vector<std::string_view> names;
  const DimensionDef* dimension = dimension_lookup(name);
  if (dimension == nullptr) return names;
  for (const UnitDef& unit : dimension->units) names.push_back(unit.name);
  return names;
}

UnitScaling scaling_of(const UnitDef& unit) {
  using Op = UnitScaling::Op;
  if (unit.ten_power != no_ten_power && unit.ten_power < 0) return UnitScaling{Op::Divide, ten_to(unit.ten_power), 0};
  return UnitScaling{unit.factor == 1 ? Op::Keep : Op::Multiply, unit.factor, unit.offset};
}

double to_base(const UnitDef& unit, double value) {
  UnitScaling scaling = scaling_of(unit);
  double scaled = value;
  if (scaling.op == UnitScaling::Op::Multiply) scaled = value * scaling.by;
  if (scaling.op == UnitScaling::Op::Divide) scaled = value / scaling.by;
  return scaling.offset == 0 ? scaled : scaled + scaling.offset;
}

}  // namespace ovm::sema
