#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ovm::diagnostics {

// What a rendered diagnostic shows of its source line: the text (cut to a window when the line
// is long, so that one diagnostic per byte of a long line prints in proportion to the line
// rather than to its square, and its controls escaped), the spaces before the carets and the
// number of carets, both counted on the text as printed.
struct LineExcerpt {
  std::string text;
  std::size_t caret_indent = 0;
  std::size_t carets = 1;
};

// Both counted as printed: a byte is one character, an escaped control four.
inline constexpr std::size_t longest_whole_line = 256;  // longer lines are cut
inline constexpr std::size_t line_window = 120;         // what a cut line shows
inline constexpr std::string_view cut_mark = "...";

// `column_offset` is the span's start in bytes from the line start, `span_length` its length
// in bytes.
LineExcerpt excerpt_line(std::string_view line, std::size_t column_offset, std::size_t span_length);

}  // namespace ovm::diagnostics
