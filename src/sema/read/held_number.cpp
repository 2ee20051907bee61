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

}  // namespace

std::optional<Unheld> unheld(double number) {
  if (std::isinf(number)) return Unheld::TooLarge;
  if (std::fpclassify(number) == FP_SUBNORMAL) return Unheld::TooSmall;
  return std::nullopt;
}

std::string_view unheld_words(Unheld why) { return why == Unheld::TooLarge ? "too large to hold" : "too small to hold"; }

}  // namespace ovm::sema
