/*
 * Splits PHREEQC's texts into lines and fields. text_lines splits a text held in memory.
 * read_lines streams a file descriptor in 64 KiB pieces, holding at most `longest` bytes of a
 * line. The field, error and warning helpers work on the lines these give. The warning tests are
 * shared with the output scanner, so warning_lines and a streamed scan agree on what a warning and
 * its continuation are.
 */
#include "engine/phreeqc/phreeqc_lines.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "sema/read/statement_text.hpp"
#include "syntax/scan.hpp"
#include "syntax/whitespace.hpp"

namespace ovm::engine {

std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // An empty text gives no lines, and a text ending in a line feed gives no empty last line,
  // because the loop stops once start reaches the size.
  while (start < text.size()) {
    std::size_t feed = text.find('\n', start);
    if (feed == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    // `feed > start` keeps the look-back inside this line: for an empty line, text[feed - 1] would
    // be the previous line feed. For "a\r\nb", feed = 2, end = 1, and the lines are "a" then "b".
    std::size_t end = feed > start && text[feed - 1] == '\r' ? feed - 1 : feed;
    lines.push_back(text.substr(start, end - start));
    start = feed + 1;
  }
  return lines;
}

std::optional<std::string> read_lines(int fd, std::size_t longest, const LineTaker& take) {
  std::array<char, 65536> buffer;
  std::string pending;
  bool passing_over = false;  // the rest of a line that was handed cut
  while (true) {
    ssize_t got = ::read(fd, buffer.data(), buffer.size());
    // A read interrupted by a signal is retried.
    if (got < 0 && errno == EINTR) continue;
    // Lines already handed to `take` stay handed when a later read fails.
    if (got < 0) return std::strerror(errno);
    if (got == 0) break;
    std::string_view piece(buffer.data(), static_cast<std::size_t>(got));
    while (!piece.empty()) {
      std::size_t feed = piece.find('\n');
      std::string_view part = piece.substr(0, feed);
      if (!passing_over) {
        // pending never grows past `longest`, so room cannot underflow. With longest = 4 and a
        // line "abcdef", "abcd" is handed as cut and the rest up to the line feed is dropped.
        std::size_t room = longest - pending.size();
        pending.append(part.substr(0, room));
        // A line exactly `longest` bytes long is not cut. A line spread over two reads keeps its
        // earlier bytes in pending, and room shrinks accordingly.
        if (part.size() > room) {
          // A false from `take` ends the reading without an error.
          if (!take(pending, true)) return std::nullopt;
          passing_over = true;
        }
      }
      if (feed == std::string_view::npos) break;
      // A carriage return goes with the line feed after it.
      if (!passing_over && !pending.empty() && pending.back() == '\r') pending.pop_back();
      // A cut line was already handed, so its line feed only ends the passing over.
      if (!passing_over && !take(pending, false)) return std::nullopt;
      passing_over = false;
      pending.clear();
      piece.remove_prefix(feed + 1);
    }
  }
  // This is a last line with no line feed. Its `take` result no longer matters, and an empty
  // remainder is not handed, so a file ending in a line feed gives no extra line.
  if (!passing_over && !pending.empty()) take(pending, false);
  return std::nullopt;
}

bool is_blank_line(std::string_view line) { return sema::trim_white_space(line).empty(); }

std::vector<std::string_view> line_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t field_start = std::string_view::npos;
  for (std::size_t i = 0; i < line.size();) {
    // A non-zero length is the byte length of a white space character at i and ends any open
    // field. For "  a b", the fields are "a" and "b".
    std::size_t white = syntax::white_space_length(line, i);
    if (white != 0) {
      if (field_start != std::string_view::npos) fields.push_back(line.substr(field_start, i - field_start));
      field_start = std::string_view::npos;
      i += white;
      continue;
    }
    if (field_start == std::string_view::npos) field_start = i;
    // Steps by the length syntax::utf8_length gives at i, so a multi-byte character is taken whole
    // into the field.
    i += syntax::utf8_length(line, i);
  }
  if (field_start != std::string_view::npos) fields.push_back(line.substr(field_start));
  return fields;
}

// For "x\t\ty\t", the cells are "x", "" and "y": the loop stops once start reaches the size, so
// the trailing tab adds no cell.
std::vector<std::string_view> tab_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) tab = line.size();
    fields.push_back(sema::trim_white_space(line.substr(start, tab - start)));
    start = tab + 1;
  }
  return fields;
}

std::vector<std::string> last_nonempty_lines(std::string_view text, std::size_t count) {
  std::vector<std::string_view> lines = text_lines(text);
  std::vector<std::string> picked;
  // Walks backwards and inserts at the front so the result stays in text order; a count of 0 gives
  // nothing.
  for (auto it = lines.rbegin(); it != lines.rend() && picked.size() < count; ++it) {
    if (!is_blank_line(*it)) picked.emplace(picked.begin(), *it);
  }
  return picked;
}

std::vector<std::string> error_lines(std::string_view text, std::size_t count) {
  std::vector<std::string> picked;
  for (std::string_view line : text_lines(text)) {
    // The count is checked before each line, so at most `count` lines are kept.
    if (picked.size() >= count) break;
    if (line.starts_with("ERROR:")) picked.emplace_back(sema::trim_white_space(line));
  }
  return picked;
}

bool is_warning_line(std::string_view line) { return line.starts_with("WARNING:"); }

bool continues_warning(std::string_view line) { return line.starts_with('\t') && !is_blank_line(line); }

std::vector<PhreeqcWarning> warning_lines(std::string_view text) {
  std::vector<std::string_view> lines = text_lines(text);
  std::vector<PhreeqcWarning> warnings;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!is_warning_line(lines[i])) continue;
    std::string first(sema::trim_white_space(lines[i]));
    std::string joined = first;
    // Only the single next line is joined; a second indented line after it is not.
    if (i + 1 < lines.size() && continues_warning(lines[i + 1])) {
      joined += " ";
      joined += sema::trim_white_space(lines[i + 1]);
    }
    warnings.push_back(PhreeqcWarning{std::move(first), std::move(joined)});
  }
  return warnings;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The separator goes only between items, so an empty list gives an empty string.
    if (i > 0) joined += " / ";
    joined += lines[i];
  }
  return joined;
}

}  // namespace ovm::engine
