#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ovm::sema {

// Why the lowered model cannot hold a number: it holds finite numbers, and of those other than
// zero only the normal ones, at least std::numeric_limits<double>::min() in size. Below that a
// double keeps fewer digits the smaller it is, down to none at zero. The tree holds a number
// token beyond the float range as infinity and one too small for any double as the smallest
// one (syntax::read_number_token), so the number alone tells, as written and once a unit has
// scaled it. A unit's offset (25 C) moves a number by far more than the smallest normal one,
// so a number it brings to zero (-273.15 C) is an exact zero, and held.
enum class Unheld : std::uint8_t { TooLarge, TooSmall };

// Nothing for a number the lowered model holds; NaN is judged elsewhere and passes here. Asked
// of every number of a model, so inline.
inline std::optional<Unheld> unheld(double number) {
  if (std::isinf(number)) return Unheld::TooLarge;
  if (std::fpclassify(number) == FP_SUBNORMAL) return Unheld::TooSmall;
  return std::nullopt;
}

// Whether every unit of the registry converts the number into one the lowered model holds:
// zero, or a number so far inside the limits that no unit's factor or offset takes it out.
bool held_in_every_unit(double number);

// "too large to hold" or "too small to hold", for the labels of the checks.
std::string_view unheld_words(Unheld why);

}  // namespace ovm::sema
