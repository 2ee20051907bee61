// The counts the lowered model holds in its unsigned 32-bit fields, converted exactly.
#include "sema/read/count_value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace ovm::sema {
namespace {

// One input to count_value, with the count it must give, or no count when the number is refused.
struct CountCase {
  const char* name;
  double number;
  std::optional<std::uint32_t> expected;
};

// The cases start at the ends of the accepted range, 1 and 4294967295, and move outward: each next
// double just past an end, a fraction, zero of either sign, a negative number, infinity and NaN
// must all give no count.
TEST(CountValueTest, AWholeNumberFromOneToTheFieldsLargestIsThatCount) {
  const CountCase cases[] = {
      {"one", 1.0, 1u},
      {"two", 2.0, 2u},
      {"largest", 4294967295.0, 4294967295u},
      {"past_the_largest", 4294967296.0, std::nullopt},
      {"far_past_the_largest", 1e12, std::nullopt},
      {"zero", 0.0, std::nullopt},
      {"negative_zero", -0.0, std::nullopt},
      {"negative", -1.0, std::nullopt},
      {"fraction", 2.5, std::nullopt},
      {"fraction_below_one", 0.5, std::nullopt},
      {"just_below_one", std::nextafter(1.0, 0.0), std::nullopt},
      {"just_above_one", std::nextafter(1.0, 2.0), std::nullopt},
      {"just_below_the_largest", 4294967294.5, std::nullopt},
      {"infinity", std::numeric_limits<double>::infinity(), std::nullopt},
      {"not_a_number", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  // The case name is streamed into each failure, so a mismatch reports which case failed.
  for (const CountCase& c : cases) EXPECT_EQ(count_value(c.number), c.expected) << c.name;
}

}  // namespace
}  // namespace ovm::sema
