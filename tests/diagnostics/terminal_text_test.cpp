/*
 * Tests how escape_controls turns bytes that could drive a terminal into printed `\x` escapes, and
 * how escaped_unit reports the bytes and printed width of one escape. A parameterised table covers
 * single C0 controls, DEL, the three edge C1 controls and neighbouring characters that must stay
 * raw, checking each output and that escaping it again changes nothing. Separate tests sweep every
 * ASCII byte, check the LineFeeds::keep mode, and probe escaped_unit at each kind of position.
 */
#include "diagnostics/terminal_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ovm::diagnostics {
namespace {

struct EscapeCase {
  const char* name;
  std::string text;
  std::string escaped;
};

// Failure messages then show the case name rather than raw bytes, which may themselves be
// controls.
void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class EscapeControlsTest : public testing::TestWithParam<EscapeCase> {};

// This holds only because the backslash, `x` and hex digits are never escaped, which the
// backslash_kept row also shows.
TEST_P(EscapeControlsTest, PrintedForm) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(escape_controls(c.text), c.escaped);
  // Escaping what is already printed changes nothing.
  EXPECT_EQ(escape_controls(c.escaped), c.escaped);
}

using namespace std::string_literals;

// The `s` suffix keeps the NUL in "a\0b"; a plain literal would end the string after `a`.
INSTANTIATE_TEST_SUITE_P(
    Bytes, EscapeControlsTest,
    testing::Values(EscapeCase{"nul", "a\0b"s, "a\\x00b"}, EscapeCase{"bel", "\a", "\\x07"},
                    EscapeCase{"backspace", "\b", "\\x08"}, EscapeCase{"line_feed", "\n", "\\x0a"},
                    EscapeCase{"vertical_tab", "\v", "\\x0b"}, EscapeCase{"carriage_return", "\r", "\\x0d"},
                    EscapeCase{"escape", "\x1b", "\\x1b"}, EscapeCase{"unit_separator", "\x1f", "\\x1f"},
                    EscapeCase{"delete", "\x7f", "\\x7f"}, EscapeCase{"tab_kept", "a\tb", "a\tb"},
                    EscapeCase{"space_and_tilde_kept", " ~", " ~"},
                    EscapeCase{"backslash_kept", "\\x1b", "\\x1b"},
                    // C1 controls: U+0080, U+009B (CSI) and U+009F, each byte of them escaped.
                    EscapeCase{"c1_first", "\xc2\x80", "\\xc2\\x80"}, EscapeCase{"c1_csi", "\xc2\x9b", "\\xc2\\x9b"},
                    EscapeCase{"c1_last", "\xc2\x9f", "\\xc2\\x9f"},
                    // Beside them, U+00A0 and characters whose later bytes are 0x80 to 0x9F stay.
                    EscapeCase{"no_break_space_kept", "\xc2\xa0", "\xc2\xa0"},
                    EscapeCase{"s_acute_kept", "\xc5\x9b", "\xc5\x9b"},
                    EscapeCase{"euro_kept", "\xe2\x82\xac", "\xe2\x82\xac"},
                    EscapeCase{"lone_c2_at_end_kept", "a\xc2", "a\xc2"},
                    EscapeCase{"forged_line", "x\r\x1b[2J\n[OV000] all fine", "x\\x0d\\x1b[2J\\x0a[OV000] all fine"}),
    [](const testing::TestParamInfo<EscapeCase>& info) { return std::string(info.param.name); });

TEST(EscapeControlsTest, EveryControlByteIsEscapedAndNoOtherAsciiByte) {
  // The escaped ASCII bytes: 0x00-0x08, 0x0a-0x1f and DEL, each as `\x` and two lower-case digits.
  const std::string digits = "0123456789abcdef";
  // Example: byte 27 is escaped, giving digits[1] and digits[11], so "\x1b"; byte 9, the tab,
  // falls in neither range and stays raw.
  for (int byte = 0; byte < 0x80; ++byte) {
    std::string text(1, static_cast<char>(byte));
    bool escaped = byte <= 0x08 || (byte >= 0x0a && byte <= 0x1f) || byte == 0x7f;
    std::string expected = escaped ? std::string("\\x") + digits[byte / 16] + digits[byte % 16] : text;
    EXPECT_EQ(escape_controls(text), expected) << "byte " << byte;
  }
}

// With LineFeeds::keep only the line feed stays raw: the carriage return in "\r\n" is still
// escaped.
TEST(EscapeControlsTest, KeptLineFeedsStayAndOtherControlsDoNot) {
  EXPECT_EQ(escape_controls("one\n\x1b]0;title\a\ntwo\r\n", LineFeeds::keep), "one\n\\x1b]0;title\\x07\ntwo\\x0d\n");
}

// Byte layout: 0 is `a`, 1 is ESC, 2 and 3 are the C1 CSI, 4 and 5 are `é`. Zero bytes means no
// escape starts there. Each escaped byte prints four characters, so the two-byte C1 is width 8.
TEST(EscapeControlsTest, UnitsTellBytesAndPrintedWidth) {
  std::string text = "a\x1b\xc2\x9b\xc3\xa9";
  EXPECT_EQ(escaped_unit(text, 0).bytes, 0U);
  EXPECT_EQ(escaped_unit(text, 1).bytes, 1U);
  EXPECT_EQ(escaped_unit(text, 1).width, 4U);
  EXPECT_EQ(escaped_unit(text, 2).bytes, 2U);
  EXPECT_EQ(escaped_unit(text, 2).width, 8U);
  EXPECT_EQ(escaped_unit(text, 4).bytes, 0U);
}

}  // namespace
}  // namespace ovm::diagnostics
