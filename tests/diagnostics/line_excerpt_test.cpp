#include "diagnostics/line_excerpt.hpp"

#include <gtest/gtest.h>

#include "diagnostics/utf8.hpp"

namespace ovm::diagnostics {
namespace {

// 0123456789 over and over: byte i of the line is the digit i % 10, so a window's first and
// last bytes tell where it was cut.
std::string digits(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
  return s;
}

std::string repeat(std::string_view piece, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += piece;
  return s;
}

std::string slice(const std::string& s, std::size_t from, std::size_t to) { return s.substr(from, to - from); }

struct ExcerptCase {
  const char* name;
  std::string line;
  std::size_t column_offset;
  std::size_t span_length;
  std::string text;
  std::size_t caret_indent;
  std::size_t carets;
};

void PrintTo(const ExcerptCase& c, std::ostream* os) { *os << c.name; }

class LineExcerptTest : public testing::TestWithParam<ExcerptCase> {};

TEST_P(LineExcerptTest, WindowAndCarets) {
  const ExcerptCase& c = GetParam();
  LineExcerpt excerpt = excerpt_line(c.line, c.column_offset, c.span_length);
  EXPECT_EQ(excerpt.text, c.text);
  EXPECT_EQ(excerpt.caret_indent, c.caret_indent);
  EXPECT_EQ(excerpt.carets, c.carets);
  // However it is cut, a line that was valid UTF-8 stays so.
  if (is_valid_utf8(c.line)) {
    EXPECT_TRUE(is_valid_utf8(excerpt.text));
  }
}

const std::string d300 = digits(300);
// 200 two-byte characters, then 100 ASCII bytes: every odd offset below 400 is inside a
// character.
const std::string accents = repeat("\xC3\xA9", 200) + repeat("x", 100);
const std::string escaped_at_140 = d300.substr(0, 140) + "\x1b" + d300.substr(141);
const std::string tabbed = repeat("a", 100) + "\t" + repeat("b", 199);

INSTANTIATE_TEST_SUITE_P(
    Lines, LineExcerptTest,
    testing::Values(
        // Up to 256 bytes the line is shown whole and the carets follow the whole-line rule.
        ExcerptCase{"line_of_256_bytes_whole", digits(256), 250, 3, digits(256), 250, 3},
        ExcerptCase{"whole_line_caps_carets_at_its_end", digits(256), 250, 40, digits(256), 250, 6},
        ExcerptCase{"line_of_257_bytes_cut", digits(257), 250, 3, "..." + slice(digits(257), 137, 257), 3 + 113, 3},
        // A caret near the start: the window starts with the line, cut only at its end.
        ExcerptCase{"caret_at_the_start", d300, 0, 1, slice(d300, 0, 120) + "...", 0, 1},
        // A 4-byte span at 150 is centred: 58 bytes before it, 58 after.
        ExcerptCase{"caret_in_the_middle", d300, 150, 4, "..." + slice(d300, 92, 212) + "...", 3 + 58, 4},
        // Near the end the window is moved back to end with the line.
        ExcerptCase{"caret_on_the_last_byte", d300, 299, 1, "..." + slice(d300, 180, 300), 3 + 119, 1},
        ExcerptCase{"caret_one_past_the_end", d300, 300, 0, "..." + slice(d300, 180, 300), 3 + 120, 1},
        // A span past the text, on the line's trailing CRs, is shown one past its end.
        ExcerptCase{"caret_past_the_trailing_crs", d300, 303, 1, "..." + slice(d300, 180, 300), 3 + 120, 1},
        // A span longer than the window shows its start; the carets stop at the window's end.
        ExcerptCase{"span_longer_than_the_window", d300, 50, 200, "..." + slice(d300, 50, 170) + "...", 3, 120},
        // The centred window [141, 261) would split a character at both ends: it shrinks to
        // [142, 260), and the carets still stand under byte 200.
        ExcerptCase{"cut_between_characters", accents, 200, 2, "..." + slice(accents, 142, 260) + "...", 3 + 58, 2},
        // The tab is one byte as in a whole line: one space under it.
        ExcerptCase{"tab_before_the_caret", tabbed, 101, 1, "..." + slice(tabbed, 42, 162) + "...", 3 + 59, 1},
        // A run of stray continuation bytes is no character to walk back to: the window
        // shrinks by at most three bytes at each end.
        ExcerptCase{"run_of_continuation_bytes", repeat("\x80", 300), 150, 1, "..." + repeat("\x80", 114) + "...", 3 + 56,
                    1},
        // A control in the window prints as four characters: the indent before the span or
        // the carets under it take the three more, and the window [92, 212) gives up three
        // bytes, taken in turn from the side with more of them beside the span.
        ExcerptCase{"escape_before_the_caret", escaped_at_140, 150, 4,
                    "..." + slice(escaped_at_140, 94, 140) + "\\x1b" + slice(escaped_at_140, 141, 211) + "...",
                    3 + 56 + 3, 4},
        ExcerptCase{"escape_under_the_carets", escaped_at_140, 139, 3,
                    "..." + slice(escaped_at_140, 82, 140) + "\\x1b" + slice(escaped_at_140, 141, 199) + "...", 3 + 57,
                    3 + 3},
        // A short line that would print longer than a whole line is cut like a long one: 100
        // escapes print 400 characters, the window 30 of them, 14 before the caret.
        ExcerptCase{"short_line_of_controls", std::string(100, '\x07'), 50, 1,
                    "..." + repeat("\\x07", 30) + "...", 3 + 4 * 14, 4},
        // A span of controls longer than the window keeps its start, and its carets stop at
        // the window's end.
        ExcerptCase{"span_of_controls_longer_than_the_window", d300.substr(0, 100) + std::string(200, '\x1b'), 100, 200,
                    "..." + repeat("\\x1b", 30) + "...", 3, 120}),
    [](const auto& info) { return std::string(info.param.name); });

// One diagnostic per byte of a long line prints a bounded excerpt for each, wherever it stands:
// at most the window (escaped controls counted as printed), the carets within the printed
// text, no character cut and no control but the tab left raw.
class LineExcerptBoundTest : public testing::TestWithParam<std::string> {};

TEST_P(LineExcerptBoundTest, EveryPositionOfALongLineShowsAtMostTheWindow) {
  const std::string& line = GetParam();
  for (std::size_t at = 0; at <= line.size(); ++at) {
    LineExcerpt excerpt = excerpt_line(line, at, 1);
    ASSERT_LE(excerpt.text.size(), line_window + 2 * cut_mark.size()) << at;
    ASSERT_LE(excerpt.caret_indent + excerpt.carets, excerpt.text.size() + 1) << at;
    ASSERT_TRUE(is_valid_utf8(excerpt.text)) << at;
    ASSERT_EQ(excerpt.text.find_first_of("\x1b\r\x7f"), std::string::npos) << at;
    ASSERT_EQ(excerpt.text.find("\xC2\x9B"), std::string::npos) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, LineExcerptBoundTest,
                         testing::Values(repeat("@ \xC3\xA9\t", 2000), repeat("@\x1b\xC2\x9B\t\r\x7f", 1000)));

}  // namespace
}  // namespace ovm::diagnostics
