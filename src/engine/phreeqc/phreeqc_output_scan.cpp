/*
 * Streams PHREEQC's output file through read_lines into scan_output_line, which keeps its state in
 * OutputScan between lines. A warning waits in open_warning for one line so that a tab-indented
 * continuation can be joined before `take` receives it. finish_output_scan must follow the last
 * line, or a warning on that line is never handed on. The first ERROR lines and the first
 * "Database file:" line are kept in the scan itself.
 */
#include "engine/phreeqc/phreeqc_output_scan.hpp"

#include <variant>

#include "diagnostics/utf8.hpp"
#include "files/text_file.hpp"
#include "sema/read/statement_text.hpp"
#include "syntax/whitespace.hpp"

namespace ovm::engine {
namespace {

// What the scan holds of one line: the messages it looks for stand at a line's start.
constexpr std::size_t output_line_longest = 65536;

// Steps over the lengths syntax::white_space_length reports, so an indented "Database file:" line
// is still found.
std::string_view without_leading_white_space(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size()) {
    std::size_t white = syntax::white_space_length(line, start);
    if (white == 0) break;
    start += white;
  }
  return line.substr(start);
}

}  // namespace

void scan_output_line(std::string_view line, OutputScan& scan, const WarningTaker& take) {
  // "WARNING: x" followed by "\tmore" hands "WARNING: x more" and consumes the second line. A
  // non-continuation line releases the held warning and is then scanned on its own, possibly as a
  // new warning.
  if (scan.open_warning) {
    PhreeqcWarning last = std::move(*scan.open_warning);
    scan.open_warning.reset();
    bool continued = continues_warning(line);
    if (continued) {
      last.text += " ";
      last.text += sema::trim_white_space(line);
    }
    take(last);
    if (continued) return;
  }
  // Most lines start with neither word: only those that do are trimmed at their end.
  if (is_warning_line(line)) {
    std::string first(sema::trim_white_space(line));
    scan.open_warning = PhreeqcWarning{first, first};
    return;
  }
  // Once three errors are kept, further ERROR lines fall through to the database check.
  if (scan.errors.size() < shown_output_errors && line.starts_with("ERROR:")) {
    scan.errors.push_back(diagnostics::display_text(sema::trim_white_space(line)));
    return;
  }
  constexpr std::string_view database_label = "Database file:";
  // Only the first database line found is kept; later lines skip the strip.
  if (scan.database) return;
  std::string_view text = without_leading_white_space(line);
  if (text.starts_with(database_label)) {
    std::string_view named = sema::trim_white_space(text.substr(database_label.size()));
    // A label with nothing after it leaves the database unset, so a later line can still supply
    // it.
    if (!named.empty()) scan.database = std::string(named);
  }
}

void finish_output_scan(OutputScan& scan, const WarningTaker& take) {
  if (!scan.open_warning) return;
  PhreeqcWarning last = std::move(*scan.open_warning);
  scan.open_warning.reset();
  take(last);
}

OutputScan scan_output_file(const std::filesystem::path& output_file, const WarningTaker& take) {
  OutputScan scan;
  std::variant<files::FileDescriptor, files::FileError> opened = files::open_regular_file(output_file.string());
  auto* fd = std::get_if<files::FileDescriptor>(&opened);
  // A file that cannot be opened gives an empty scan and hands on no warnings.
  if (fd == nullptr) return scan;
  // A read that fails part-way leaves what was read before it.
  read_lines(fd->get(), output_line_longest, [&](std::string_view line, bool) {
    scan_output_line(line, scan, take);
    return true;
  });
  finish_output_scan(scan, take);
  return scan;
}

}  // namespace ovm::engine
