/*
 * Tests decoding of UTF-8 for display and validation, checking how ill-formed input is replaced
 * with U+FFFD. The table runs display_text and is_valid_utf8 on each row. Another test walks
 * scalar_at across byte strings and compares the decoded scalars. A final test moves good and bad
 * sequences through a long ASCII run.
 */
#include "diagnostics/utf8.hpp"

#include <gtest/gtest.h>

namespace ovm::diagnostics {
namespace {

struct DisplayCase {
  const char* name;
  std::string bytes;
  std::string shown;
  bool valid;
};

class DisplayTextTest : public testing::TestWithParam<DisplayCase> {};

// U+FFFD encoded as UTF-8.
const std::string replacement = "\xEF\xBF\xBD";

TEST_P(DisplayTextTest, ReplacesEachIllFormedSubpart) {
  EXPECT_EQ(display_text(GetParam().bytes), GetParam().shown);
  EXPECT_EQ(is_valid_utf8(GetParam().bytes), GetParam().valid);
}

// The number of replacements follows the ill-formed subparts. The truncated E2 82 is one. C0 AF is
// two, since C0 can never start a sequence. A surrogate is three, and F4 90 80 80, beyond
// U+10FFFF, is four.
INSTANTIATE_TEST_SUITE_P(
    Bytes, DisplayTextTest,
    testing::Values(DisplayCase{"ascii", "model.ovm", "model.ovm", true},
                    DisplayCase{"two_and_four_byte", "\xCE\xB4\xF0\x9F\x98\x80", "\xCE\xB4\xF0\x9F\x98\x80", true},
                    DisplayCase{"lone_continuation", "a\x80" "b", "a" + replacement + "b", false},
                    DisplayCase{"latin1_byte", "caf\xE9.ovm", "caf" + replacement + ".ovm", false},
                    DisplayCase{"truncated_three_byte", "\xE2\x82", replacement, false},
                    DisplayCase{"overlong", "\xC0\xAF", replacement + replacement, false},
                    DisplayCase{"surrogate", "\xED\xA0\x80", replacement + replacement + replacement, false},
                    DisplayCase{"beyond_unicode", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The scalars and the bytes each takes; a replacement takes what display_text replaces.
TEST(ScalarAtTest, DecodesEachLengthAndReplacesIllFormedSubparts) {
  struct Case {
    std::string bytes;
    std::u32string scalars;
  };
  const Case cases[] = {
      {"a", U"a"},
      {"\xCE\xB4", U"\u03B4"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
      {"\xE2\x82z", U"\uFFFDz"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    std::u32string scalars;
    for (std::size_t at = 0; at < c.bytes.size();) {
      Utf8Scalar scalar = scalar_at(c.bytes, at);
      // A zero length would leave `at` unchanged and loop for ever, so this check must come before
      // advancing.
      ASSERT_GT(scalar.length, 0u);
      scalars.push_back(scalar.value);
      at += scalar.length;
    }
    EXPECT_EQ(scalars, c.scalars) << c.bytes;
  }
}

// Long ASCII runs are checked several bytes at a time; a sequence anywhere in them still counts.
TEST(Utf8Test, EveryPlaceInALongTextIsChecked) {
  // Each offset from 0 to 100 puts the sequence at every alignment within the run. The third check
  // leaves the truncated sequence at the very end.
  for (std::size_t at = 0; at <= 100; ++at) {
    std::string text(100, 'a');
    EXPECT_TRUE(is_valid_utf8(text.substr(0, at) + "\xCE\xB4" + text.substr(at))) << at;
    EXPECT_FALSE(is_valid_utf8(text.substr(0, at) + "\xE9" + text.substr(at))) << at;
    EXPECT_FALSE(is_valid_utf8(text.substr(0, at) + "\xE2\x82")) << at;
  }
}

}  // namespace
}  // namespace ovm::diagnostics
