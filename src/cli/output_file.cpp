/*
 * Checks a command's output path against the files it reads, then writes the output through
 * files::write_file and reports any refusal or failure on the standard error. The text overload
 * wraps its string as a single piece for the piece overload. That overload tracks whether a
 * failure came from the pieces or from the writing, so that only writing failures print a reason.
 */
#include "cli/output_file.hpp"

#include "diagnostics/utf8.hpp"
#include "files/text_file.hpp"

namespace ovm::cli {

// Stops at the first read file that matches, so only one refusal line is printed even when several
// entries name the same file.
bool output_is_a_file_read(const std::string& output, std::span<const FileRead> read, Console& console) {
  for (const FileRead& file : read) {
    if (!files::same_file(file.path, output)) continue;
    write_err_line(console, diagnostics::display_text(output) + ": is the same file as " + file.described +
                                "; refusing to overwrite it");
    return true;
  }
  return false;
}

bool write_output_file(const std::string& input, const std::string& output, const std::string& text,
                       Console& console) {
  return write_output_file(
      input, output, [&text](const std::function<bool(std::string_view)>& put) { return put(text); }, console);
}

bool write_output_file(const std::string& input, const std::string& output, const files::TextPieces& pieces,
                       Console& console) {
  std::string shown = diagnostics::display_text(output);
  // This runs before files::write_file is called, so a refused output is never opened.
  if (files::same_file(input, output)) {
    write_err_line(console, shown + ": is the same file as the input " + diagnostics::display_text(input) +
                                "; refusing to overwrite it");
    return false;
  }
  bool unmade = false;  // the pieces failed of themselves, not for want of room or rights
  auto watched = [&](const std::function<bool(std::string_view)>& put) {
    bool refused = false;
    // A put that fails sets refused before the pieces are stopped. A false from the pieces with
    // refused still false therefore means they stopped on their own.
    bool done = pieces([&](std::string_view piece) { return put(piece) || (refused = true, false); });
    unmade = !done && !refused;
    return done;
  };
  if (auto failure = files::write_file(output, watched)) {
    // When the pieces failed of themselves, the caller says why, so printing a file reason here
    // would report a cause that is not the real one.
    if (!unmade) write_err_line(console, shown + ": " + failure->reason);
    return false;
  }
  return true;
}

}  // namespace ovm::cli
