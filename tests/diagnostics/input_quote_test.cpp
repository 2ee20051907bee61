/*
 * Tests quoted_part, which keeps at most the first 120 bytes of a text without ending inside a
 * UTF-8 character, and input_quote, which shows that part through a given formatter and adds "..."
 * when anything was cut.
 */
#include "diagnostics/input_quote.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ovm::diagnostics {
namespace {

std::string bracketed(std::string_view text) { return "[" + std::string(text) + "]"; }

TEST(InputQuoteTest, CutsLongTextTo120BytesWithoutSplittingACharacter) {
  const std::string delta = "\xCE\xB4";      // two bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // four bytes
  struct Case {
    const char* name;
    std::string text;
    std::string kept;  // the front of the text quoted
    bool cut;
  };
  const Case cases[] = {
      {"short", "Cr(6)", "Cr(6)", false},
      {"exactly 120 bytes", std::string(120, 'a'), std::string(120, 'a'), false},
      {"one byte over", std::string(121, 'a'), std::string(120, 'a'), true},
      {"a 100 MB string", std::string(100 << 20, 'x'), std::string(120, 'x'), true},
      {"a character across the cut", std::string(119, 'a') + delta + "b", std::string(119, 'a'), true},
      {"a character ending at the cut", std::string(118, 'a') + delta + "b", std::string(118, 'a') + delta, true},
      {"four bytes across the cut", std::string(117, 'a') + emoji + "b", std::string(117, 'a'), true},
      {"stray continuation bytes at the cut", std::string(116, 'a') + std::string(8, '\x80'),
       std::string(116, 'a') + std::string(4, '\x80'), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quoted_part(c.text), c.kept) << c.name;
    EXPECT_EQ(input_quote(c.text, bracketed), "[" + c.kept + "]" + (c.cut ? "..." : "")) << c.name;
  }
}

// The quote shows the text as messages show input: ill-formed bytes replaced, the cut after.
TEST(InputQuoteTest, ShowsTheQuotedPartAsMessagesShowInput) {
  // A lone \xE9 is ill-formed UTF-8 and is shown as U+FFFD, the three bytes EF BF BD.
  EXPECT_EQ(input_quote("caf\xE9"), "caf\xEF\xBF\xBD");
  // The cut is made on the 130 input bytes first, keeping 120, and each of those is then replaced.
  // The result is 360 bytes followed by "...".
  EXPECT_EQ(input_quote(std::string(130, '\xE9')), [] {
    std::string shown;
    for (int i = 0; i < 120; ++i) shown += "\xEF\xBF\xBD";
    return shown + "...";
  }());
}

}  // namespace
}  // namespace ovm::diagnostics
