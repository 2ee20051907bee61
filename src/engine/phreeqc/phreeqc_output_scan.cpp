#include "engine/phreeqc/phreeqc_output_scan.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <variant>

#include "diagnostics/utf8.hpp"
#include "files/text_file.hpp"
#include "sema/read/statement_text.hpp"
#include "syntax/whitespace.hpp"

namespace ovm::engine {
namespace {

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

void scan_output_line(std::string_view line, OutputScan& scan) {
  if (scan.after_warning) {
    scan.after_warning = false;
    if (continues_warning(line)) {
      PhreeqcWarning& last = scan.warnings.back();
      last.text += " ";
      last.text += sema::trim_white_space(line);
      return;
    }
  }
  // Most lines start with neither word: only those that do are trimmed at their end.
  if (is_warning_line(line)) {
    std::string first(sema::trim_white_space(line));
    scan.warnings.push_back(PhreeqcWarning{first, first});
    scan.after_warning = true;
    return;
  }
  if (scan.errors.size() < shown_output_errors && line.starts_with("ERROR:")) {
    scan.errors.push_back(diagnostics::display_text(sema::trim_white_space(line)));
    return;
  }
  constexpr std::string_view database_label = "Database file:";
  if (scan.database) return;
  std::string_view text = without_leading_white_space(line);
  if (text.starts_with(database_label)) {
    std::string_view named = sema::trim_white_space(text.substr(database_label.size()));
    if (!named.empty()) scan.database = std::string(named);
  }
}

OutputScan scan_output_file(const std::filesystem::path& output_file) {
  OutputScan scan;
  std::variant<files::FileDescriptor, files::FileError> opened =
      files::open_regular_file(output_file.string());
  auto* fd = std::get_if<files::FileDescriptor>(&opened);
  if (fd == nullptr) return scan;
  std::string pending;
  std::array<char, 65536> buffer;
  auto take_lines = [&](bool at_end) {
    std::size_t start = 0;
    while (true) {
      std::size_t feed = pending.find('\n', start);
      if (feed == std::string::npos && !at_end) break;
      scan_output_line(std::string_view(pending).substr(start, feed == std::string::npos ? feed : feed - start), scan);
      if (feed == std::string::npos) break;
      start = feed + 1;
    }
    pending.erase(0, std::min(start, pending.size()));
    // A line longer than a piece is only looked at for its start.
    if (pending.size() > buffer.size()) pending.resize(buffer.size());
  };
  while (true) {
    ssize_t got = ::read(fd->get(), buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(buffer.data(), static_cast<std::size_t>(got));
    take_lines(false);
  }
  if (!pending.empty()) take_lines(true);
  return scan;
}

}  // namespace ovm::engine
