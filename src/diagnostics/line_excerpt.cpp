#include "diagnostics/line_excerpt.hpp"

#include <algorithm>

#include "diagnostics/terminal_text.hpp"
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

// What byte `at` of the line takes in the printed excerpt: one character, or four when it is
// escaped (either byte of a C1 control included).
std::size_t printed_size_of(std::string_view line, std::size_t at) {
  bool escaped = escaped_unit(line, at).bytes > 0 || (at > 0 && escaped_unit(line, at - 1).bytes == 2);
  return escaped ? widest_escape : 1;
}

// Whether the line prints in at most `limit` characters; stops counting past the limit.
bool prints_within(std::string_view line, std::size_t limit) {
  std::size_t printed = 0;
  for (std::size_t at = 0; at < line.size() && printed <= limit; ++at) printed += printed_size_of(line, at);
  return printed <= limit;
}

// Narrows the window [from, to) of the line until it prints in at most `line_window`
// characters, taking a byte from the side with more of them beside the span (the span's end
// once nothing else is left), so that escaped controls widen the printed line no further.
void narrow_to_printed_window(std::string_view line, std::size_t start, std::size_t span_end, std::size_t& from,
                              std::size_t& to) {
  std::size_t printed = 0;
  for (std::size_t at = from; at < to; ++at) printed += printed_size_of(line, at);
  while (printed > line_window && to - from > 1) {
    std::size_t before = start > from ? start - from : 0;
    std::size_t after = to > span_end ? to - span_end : 0;
    if (before > 0 && before >= after) {
      printed -= printed_size_of(line, from++);
    } else {
      printed -= printed_size_of(line, --to);
    }
  }
}

// The excerpt as printed from the `shown` bytes of the line, the span starting `start` bytes
// into them with `carets` carets: controls are escaped, and each escape before the span widens
// the indent, each one under the carets their count, by what it adds to the bytes it stands
// for.
LineExcerpt printed_excerpt(std::string_view shown, bool cut_before, bool cut_after, std::size_t start, std::size_t carets) {
  LineExcerpt excerpt;
  if (cut_before) excerpt.text += cut_mark;
  excerpt.caret_indent = excerpt.text.size() + start;
  excerpt.carets = carets;
  std::size_t at = 0;
  while (at < shown.size()) {
    EscapedUnit unit = escaped_unit(shown, at);
    if (unit.bytes == 0) {
      excerpt.text += shown[at++];
      continue;
    }
    std::size_t added = unit.width - unit.bytes;
    if (at < start) {
      excerpt.caret_indent += added;
    } else if (at - start < carets) {
      excerpt.carets += added;
    }
    excerpt.text += escape_controls(shown.substr(at, unit.bytes));
    at += unit.bytes;
  }
  if (cut_after) excerpt.text += cut_mark;
  return excerpt;
}

}  // namespace

// A line that prints in at most `longest_whole_line` characters is shown whole. A longer one
// shows a window of its bytes that prints in at most `line_window` characters:
// - a span that fits is centred in the window, which is then moved back inside the line; a
//   longer span has its start at the window's start, and its carets stop at the window's end;
// - a span starting past the line's text (on its trailing CRs) is put one past the end;
// - the window's ends move inwards to character starts, so no UTF-8 sequence is split (unless
//   the span itself starts inside one, since the carets must stay on their byte);
// - `...` stands at each end where the line goes on; the one at the start counts in the caret
//   indent, so the carets stay under their bytes;
// - a tab is one byte like any other, as in a whole line: shown as is, one space under it;
// - other controls print as four-character escapes: the carets move with them, and the window
//   first taken in bytes narrows, as evenly as it can around the span, until it prints within
//   `line_window` characters.
LineExcerpt excerpt_line(std::string_view line, std::size_t column_offset, std::size_t span_length) {
  if (prints_within(line, longest_whole_line)) {
    return printed_excerpt(line, false, false, column_offset, caret_count(character_count(line), column_offset, span_length));
  }
  std::size_t window = std::min(line_window, line.size());
  std::size_t start = std::min(column_offset, line.size());
  std::size_t covered = std::max<std::size_t>(1, std::min(span_length, line.size() - start));
  std::size_t from = covered >= window ? start : start - std::min(start, (window - covered) / 2);
  from = std::min(from, line.size() - window);
  std::size_t to = from + window;
  narrow_to_printed_window(line, start, std::min(start + covered, to), from, to);
  for (std::size_t step = 0; step < max_continuation && from < start && is_continuation_byte(line[from]); ++step) ++from;
  for (std::size_t step = 0; step < max_continuation && to < line.size() && to > start && is_continuation_byte(line[to]); ++step) --to;

  return printed_excerpt(line.substr(from, to - from), from > 0, to < line.size(), start - from,
                         caret_count(character_count(line.substr(start, to - start)), 0, span_length));
}

}  // namespace ovm::diagnostics
