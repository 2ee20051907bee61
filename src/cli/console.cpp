/*
 * Writes a command's output to the two streams of a Console, escaping controls in text and passing
 * data through unchanged. The first failed write to the standard output sets out_failed and keeps
 * its errno, and later output writes are dropped. write_err flushes the standard output before
 * each write. finish turns a failure on either stream into a status of at least 2.
 */
#include "cli/console.hpp"

#include <cerrno>
#include <cstring>
#include <string>

#include "diagnostics/terminal_text.hpp"

namespace ovm::cli {
namespace {

// An empty text counts as written without a call; otherwise it succeeds only when fwrite takes
// every byte.
bool write_all(std::FILE* stream, std::string_view text) {
  if (text.empty()) return true;
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

std::string line_of(std::string_view line) { return diagnostics::escape_controls(line) + '\n'; }

}  // namespace

void write_out(Console& console, std::string_view text) {
  write_data(console, diagnostics::escape_controls(text, diagnostics::LineFeeds::keep));
}

void write_data(Console& console, std::string_view text) {
  // Skipping every write after a failure keeps the first failure's errno for finish to report.
  if (console.out_failed) return;
  if (!write_all(console.out, text)) {
    console.out_failed = true;
    console.out_errno = errno;
  }
}

void write_out_line(Console& console, std::string_view line) { write_data(console, line_of(line)); }

void write_err_line(Console& console, std::string_view line) { write_err(console, line_of(line)); }

void write_err(Console& console, std::string_view text) {
  // What the standard output was given comes first when both streams reach one terminal or file.
  if (!console.out_failed && std::fflush(console.out) != 0) {
    console.out_failed = true;
    console.out_errno = errno;
  }
  // Error writes go on after the standard output fails; only an earlier error-stream failure stops
  // them, and its errno is not kept.
  if (console.err_failed) return;
  std::string shown = diagnostics::escape_controls(text, diagnostics::LineFeeds::keep);
  if (!write_all(console.err, shown)) console.err_failed = true;
}

int finish(Console& console, int status) {
  if (!console.out_failed && std::fflush(console.out) != 0) {
    console.out_failed = true;
    console.out_errno = errno;
  }
  if (console.out_failed) {
    std::string message = "cannot write to the standard output: ";
    message += std::strerror(console.out_errno);
    message += '\n';
    write_err(console, message);
    // Statuses 0 and 1 become 2, and 3 is kept.
    if (status < 2) status = 2;
  }
  if (std::fflush(console.err) != 0) console.err_failed = true;
  if (console.err_failed && status < 2) status = 2;
  return status;
}

}  // namespace ovm::cli
