#include "diagnostics/line_excerpt.hpp"

#include <algorithm>

#include "diagnostics/utf8.hpp"

namespace ovm::diagnostics {
namespace {

// Characters, not bytes: every byte that is not a UTF-8 continuation byte starts one.
std::size_t character_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !is_continuation_byte(c); }));
}

// A UTF-8 character is at most four bytes: three steps reach its first byte. Further
// continuation bytes are ill-formed anyway, and walking them would cost the length of the run.
constexpr std::size_t max_continuation = 3;

// The caret count mixes units on purpose: the column is in bytes, the cap in characters.
std::size_t caret_count(std::size_t characters_to_cap, std::size_t column_offset, std::size_t span_length) {
  std::size_t to_end = characters_to_cap > column_offset ? characters_to_cap - column_offset : 0;
  return std::min(std::max<std::size_t>(1, to_end), std::max<std::size_t>(1, span_length));
}

}  // namespace

// A line of at most `longest_whole_line` bytes is shown whole. A longer one shows a window of
// at most `line_window` of its bytes:
// - a span that fits is centred in the window, which is then moved back inside the line; a
//   longer span has its start at the window's start, and its carets stop at the window's end;
// - a span starting past the line's text (on its trailing CRs) is put one past the end;
// - the window's ends move inwards to character starts, so no UTF-8 sequence is split (unless
//   the span itself starts inside one, since the carets must stay on their byte);
// - `...` stands at each end where the line goes on; the one at the start counts in the caret
//   indent, so the carets stay under their bytes;
// - a tab is one byte like any other, as in a whole line: shown as is, one space under it.
LineExcerpt excerpt_line(std::string_view line, std::size_t column_offset, std::size_t span_length) {
  if (line.size() <= longest_whole_line) {
    return LineExcerpt{std::string(line), column_offset, caret_count(character_count(line), column_offset, span_length)};
  }
  std::size_t start = std::min(column_offset, line.size());
  std::size_t covered = std::max<std::size_t>(1, std::min(span_length, line.size() - start));
  std::size_t from = covered >= line_window ? start : start - std::min(start, (line_window - covered) / 2);
  from = std::min(from, line.size() - line_window);
  std::size_t to = from + line_window;
  for (std::size_t step = 0; step < max_continuation && from < start && is_continuation_byte(line[from]); ++step) ++from;
  for (std::size_t step = 0; step < max_continuation && to < line.size() && to > start && is_continuation_byte(line[to]); ++step) --to;

  LineExcerpt excerpt;
  if (from > 0) excerpt.text += cut_mark;
  excerpt.text += line.substr(from, to - from);
  if (to < line.size()) excerpt.text += cut_mark;
  excerpt.caret_indent = (from > 0 ? cut_mark.size() : 0) + (start - from);
  excerpt.carets = caret_count(character_count(line.substr(start, to - start)), 0, span_length);
  return excerpt;
}

}  // namespace ovm::diagnostics
