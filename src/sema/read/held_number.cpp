#include "sema/read/held_number.hpp"

#include <algorithm>
#include <cmath>

#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {
namespace {

// A unit scales a normal number to a subnormal one at the least, never to zero, as long as its
// factor is above 2^-52: then the number alone tells that a conversion lost it.
constexpr bool factors_keep_normal_numbers_nonzero() {
  return std::ranges::all_of(dimension_table, [](const DimensionDef& dimension) {
    return std::ranges::all_of(dimension.units, [](const UnitDef& unit) { return unit.factor > 0x1p-52; });
  });
}
static_assert(factors_keep_normal_numbers_nonzero());

// No unit scales a number by more than 2^30 either way, nor moves it by 2^10 or more: a number
// between 2^-900 and 2^900 in size lands between 2^-930 and 2^931, and an offset added to it
// gives zero or a number no smaller than the last bit of either, far above the smallest normal.
constexpr bool units_scale_and_move_little() {
  return std::ranges::all_of(dimension_table, [](const DimensionDef& dimension) {
    return std::ranges::all_of(dimension.units, [](const UnitDef& unit) {
      return unit.factor >= 0x1p-30 && unit.factor <= 0x1p30 && unit.offset > -0x1p10 && unit.offset < 0x1p10;
    });
  });
}
static_assert(units_scale_and_move_little());

}  // namespace

bool held_in_every_unit(double number) {
  double size = std::fabs(number);
  return size == 0 || (size > 0x1p-900 && size < 0x1p900);
}

std::string_view unheld_words(Unheld why) { return why == Unheld::TooLarge ? "too large to hold" : "too small to hold"; }

}  // namespace ovm::sema
