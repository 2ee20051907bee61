// Which numbers the lowered model holds: finite ones, and of those other than zero the normal
// ones only.
#include "sema/read/held_number.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace ovm::sema {
namespace {

using limits = std::numeric_limits<double>;

// One number, with the reason unheld must report for it, or no reason when the number is held.
struct HeldCase {
  const char* name;
  double number;
  std::optional<Unheld> expected;
};

// The boundary is the smallest normal double: limits::min() and its negation are held, while the
// next double toward zero and each nonzero subnormal of either sign are too small. Zero of either
// sign is held, and NaN gets no reason from unheld at all.
TEST(HeldNumberTest, InfinityIsTooLargeAndANonzeroSubnormalTooSmall) {
  const HeldCase cases[] = {
      {"infinity", limits::infinity(), Unheld::TooLarge},
      {"negative_infinity", -limits::infinity(), Unheld::TooLarge},
      {"largest", limits::max(), std::nullopt},
      {"smallest_normal", limits::min(), std::nullopt},
      {"negative_smallest_normal", -limits::min(), std::nullopt},
      {"just_below_the_smallest_normal", std::nextafter(limits::min(), 0.0), Unheld::TooSmall},
      {"smallest_subnormal", limits::denorm_min(), Unheld::TooSmall},
      {"negative_subnormal", -1e-310, Unheld::TooSmall},
      {"zero", 0.0, std::nullopt},
      {"negative_zero", -0.0, std::nullopt},
      {"one", 1.0, std::nullopt},
      {"not_a_number", limits::quiet_NaN(), std::nullopt},
  };
  for (const HeldCase& c : cases) EXPECT_EQ(unheld(c.number), c.expected) << c.name;
  // unheld_words gives a fixed phrase for each reason, and the phrase is checked word for word.
  EXPECT_EQ(unheld_words(Unheld::TooLarge), "too large to hold");
  EXPECT_EQ(unheld_words(Unheld::TooSmall), "too small to hold");
}

}  // namespace
}  // namespace ovm::sema
