#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ovm::diagnostics {

// The most characters one byte of input prints as.
inline constexpr std::size_t widest_escape = 4;

// Whether a line feed is part of the text's layout (a rendered diagnostic, a listing) or is a
// byte of input like any other (a name, a path, a one-line message).
enum class LineFeeds { escape, keep };

// The form in which text that came from input is printed, so that no byte of it can drive the
// terminal: every C0 control but the tab, DEL, and every C1 control becomes `\x` and two
// lower-case hexadecimal digits. A C1 control is the two UTF-8 bytes C2 80 to C2 9F, and each
// of the two is written so (U+009B gives `\xc2\x9b`), so that every escape stands for one
// byte. Other bytes, ill-formed UTF-8 included, are left as they are. The result holds no
// control but tabs (and line feeds when kept), so escaping it again changes nothing.
std::string escape_controls(std::string_view text, LineFeeds line_feeds = LineFeeds::escape);

// How many bytes starting at `at` make one escaped unit (0 when the byte at `at` is shown as
// it is), and how wide that unit prints: for keeping columns under an escaped text.
struct EscapedUnit {
  std::size_t bytes = 0;
  std::size_t width = 0;
};
EscapedUnit escaped_unit(std::string_view text, std::size_t at);

}  // namespace ovm::diagnostics
