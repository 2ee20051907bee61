/*
 * Checks stop_holds for each of six comparisons over one table of cases. Values a rounding apart
 * count as equal, but against zero, at infinities and where the distance overflows the comparison
 * is exact. With NaN on either side only != holds, and equal_within_rounding must give the same
 * answer with its arguments swapped.
 */
#include "engine/simulation/stop_comparison.hpp"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace ovm::engine {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(StopComparisonTest, ComparesAllowingForRounding) {
  using C = ir::Comparison;
  // Its order matches the order of each Case's holds, so index i checks the same comparison in
  // both.
  constexpr std::array<C, 6> comparisons{C::Less, C::LessEqual, C::Greater, C::GreaterEqual, C::Equal, C::NotEqual};
  struct Case {
    double v;
    double value;
    std::array<bool, 6> holds;  // <, <=, >, >=, ==, != in that order
  };
  constexpr std::array<bool, 6> equal{false, true, false, true, true, false};
  constexpr std::array<bool, 6> below{true, true, false, false, false, true};
  constexpr std::array<bool, 6> above{false, false, true, true, false, true};
  // With NaN on either side, every ordering and == fail, and only != holds.
  constexpr std::array<bool, 6> unordered{false, false, false, false, false, true};
  // Around 14, scalings by 1±0.9e-9 count as equal and scalings by 1±1.1e-9 do not, which brackets
  // the gap allowed.
  for (const Case& test : {
           // 28 mmol/kgw less four steps of 3.5 lands one rounding above 14.
           Case{0.014000000000000002, 0.014, equal},
           Case{14 * (1 + 0.9e-9), 14, equal},
           Case{14 * (1 - 0.9e-9), 14, equal},
           Case{14 * (1 + 1.1e-9), 14, above},
           Case{14 * (1 - 1.1e-9), 14, below},
           Case{-14.00000000001, -14, equal},
           Case{-14.1, -14, below},
           Case{0, 0, equal},
           Case{-0.0, 0, equal},
           // Against 0 only 0 is equal: no magnitude is there to be a rounding of.
           Case{1e-300, 0, above},
           Case{-1e-300, 0, below},
           Case{inf, inf, equal},
           Case{inf, 1e308, above},
           Case{-inf, -1e308, below},
           Case{1e308, -1e308, above},  // the distance overflows, and is no rounding
           Case{nan, 14, unordered},
           Case{14, nan, unordered},
           Case{nan, nan, unordered},
       }) {
    for (std::size_t i = 0; i < comparisons.size(); ++i) {
      EXPECT_EQ(stop_holds(comparisons[i], test.v, test.value), test.holds[i])
          << test.v << " against " << test.value << ", comparison " << i;
    }
    // Swapping the value and the bound must never change whether they count as equal.
    EXPECT_EQ(equal_within_rounding(test.v, test.value), equal_within_rounding(test.value, test.v)) << test.v;
  }
}

}  // namespace
}  // namespace ovm::engine
