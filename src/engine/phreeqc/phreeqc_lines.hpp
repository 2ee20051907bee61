#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovm::engine {

// The lines of a text PHREEQC wrote: split at line feeds, a carriage return right before a
// line feed dropped with it, a last line without a line feed kept. Views into `text`.
std::vector<std::string_view> text_lines(std::string_view text);

// Takes one line of a file read a line at a time; `cut` when the line was longer than the reader
// holds and only its start is given. False stops the reading.
using LineTaker = std::function<bool(std::string_view line, bool cut)>;

// Reads the open file from its offset to its end and hands each line to `take`, split as
// `text_lines` splits a text, holding one piece of the file and at most `longest` bytes of a
// line at a time: PHREEQC's files reach gigabytes. The platform's reason when a read fails.
std::optional<std::string> read_lines(int fd, std::size_t longest, const LineTaker& take);

// True when nothing but Unicode white space is left after trimming both ends.
bool is_blank_line(std::string_view line);

// The maximal runs of characters that are not Unicode white space.
std::vector<std::string_view> line_fields(std::string_view line);

// The cells of a tab-separated line, each trimmed of white space at both ends, so that a cell
// holding blanks stays one cell and an empty one keeps every later cell in its place. The tab
// PHREEQC writes after the last cell ends it and starts no further cell.
std::vector<std::string_view> tab_fields(std::string_view line);

// The last `count` non-blank lines, in text order, each without its line ending but otherwise
// as written.
std::vector<std::string> last_nonempty_lines(std::string_view text, std::size_t count);

// The first `count` lines that begin with "ERROR:" at their first column, each with the white
// space at its end removed. Only PHREEQC's own messages start there: the output file echoes
// the input indented by a tab, and printed text merely holding the word is no message.
std::vector<std::string> error_lines(std::string_view text, std::size_t count);

// One warning PHREEQC gave: its "WARNING:" line and, when the next line is indented by a tab,
// that continuation, joined by a blank; white space at the ends removed.
struct PhreeqcWarning {
  std::string first_line;
  std::string text;

  friend bool operator==(const PhreeqcWarning&, const PhreeqcWarning&) = default;
};

// Whether a line is PHREEQC's own warning: "WARNING:" at its first column.
bool is_warning_line(std::string_view line);

// Whether a line that follows a warning continues it: indented by a tab, not blank.
bool continues_warning(std::string_view line);

// Every line that begins with "WARNING:" at its first column, with its continuation, in text
// order.
std::vector<PhreeqcWarning> warning_lines(std::string_view text);

// The texts joined with " / ", as several lines are shown in one message.
std::string join_lines(const std::vector<std::string>& lines);

}  // namespace ovm::engine
