#include "engine/phreeqc/phreeqc_cell.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

namespace ovm::engine {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

TEST(PhreeqcCellTest, DecimalNumbersReadWhole) {
  struct Case {
    std::string_view cell;
    double value;
  };
  for (Case c : {Case{"0", 0.0}, Case{"120", 120.0}, Case{"-1.5e3", -1500.0}, Case{"+.5", 0.5},
                 Case{"5.", 5.0}, Case{"2.5E-3", 0.0025}, Case{"1e+2", 100.0}, Case{"0.1", 0.1},
                 Case{"1e999", inf}, Case{"-1e999", -inf}, Case{"inf", inf}, Case{"-Infinity", -inf},
                 Case{"+INF", inf}}) {
    std::optional<double> read = read_cell_number(c.cell);
    ASSERT_TRUE(read.has_value()) << c.cell;
    EXPECT_EQ(*read, c.value) << c.cell;
  }
}

// Every form of a value that is no finite number which PHREEQC may write, through the C
// runtime it was built with: glibc, the Windows one (nan(ind)) and the older Windows one, whose
// letters are cut or rounded to the precision of %12.3f, %12.4f, %12.4e, %12g or %20.12e.
TEST(PhreeqcCellTest, EveryNonFiniteFormIsANumberThatIsNotFinite) {
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string_view cell;
    double value;  // an infinity, or not a number
  };
  for (Case c : {Case{"inf", inf}, Case{"-inf", -inf}, Case{"nan", nan}, Case{"-nan", nan}, Case{"NaN", nan},
                 Case{"+NAN", nan}, Case{"nan(ind)", nan}, Case{"-nan(ind)", nan}, Case{"nan(snan)", nan},
                 Case{"nan(0x8_1)", nan}, Case{"nan()", nan}, Case{"1.#INF", inf}, Case{"-1.#INF", -inf},
                 Case{"1.#QNAN", nan}, Case{"-1.#IND", nan}, Case{"1.#SNAN", nan}, Case{"1.#INFe+000", inf},
                 Case{"-1.#INFe+000", -inf}, Case{"1.#QNBe+000", nan}, Case{"-1.#INDe+000", nan},
                 Case{"1.#INF00000000e+000", inf}, Case{"1.#QNAN0000000e+000", nan}, Case{"-1.#IND00000000e+000", nan},
                 Case{"1.#QNB", nan}, Case{"1.#IO", nan}, Case{"-1.#IO", nan}, Case{"1.#QO", nan}}) {
    std::optional<double> read = read_cell_number(c.cell);
    ASSERT_TRUE(read.has_value()) << c.cell;
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(*read)) << c.cell;
    } else {
      EXPECT_EQ(*read, c.value) << c.cell;
    }
  }
}

TEST(PhreeqcCellTest, OtherTextsAreNoNumbers) {
  for (std::string_view cell : {"", "+", "-", ".", "+.", "e5", "1e", "1e+", "1..2", "1.0mg", "0x10", "\"1\"",
                                "Calcite", "infi", "nan(", "nan)", "nan(i d)", "nan(ind", "nanx", "1.#", "2.#INF", "1.#inf",
                                "#INF", "1.#INF+", "1.#INFe", "1.#INF e+000", "1.5#INF", "1,5", "--1", "1 2",
                                "\xC2\xB1" "1"}) {
    EXPECT_FALSE(read_cell_number(cell).has_value()) << cell;
  }
}

}  // namespace
}  // namespace ovm::engine
