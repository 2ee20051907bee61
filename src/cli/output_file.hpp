#pragma once

#include <span>
#include <string>

#include "cli/console.hpp"
#include "files/text_file.hpp"

namespace ovm::cli {

// A file the command reads besides its input, or names for a later run to read, with what it
// is to the command: "the isotope database db.ovdb that the run loads".
struct FileRead {
  std::string path;
  std::string described;
};

// Whether `output` is one of those files (the same file however it is spelled or linked); if so
// the refusal that names both uses is printed on the standard error. Checked before the work
// that would be lost, so that a slip of `-o` never destroys what the command reads.
bool output_is_a_file_read(const std::string& output, std::span<const FileRead> read, Console& console);

// Writes a command's output file whole, or reports on the standard error why not: an output
// that is the input itself (the same file however it is spelled or linked) is refused, so
// that a slip of `-o` never destroys what was read. Returns whether the file was written.
bool write_output_file(const std::string& input, const std::string& output, const std::string& text,
                       Console& console);

// The same for a text written piece by piece as it is made. When the pieces fail of
// themselves (not for want of room or rights) nothing is reported: the caller knows why.
bool write_output_file(const std::string& input, const std::string& output, const files::TextPieces& pieces,
                       Console& console);

}  // namespace ovm::cli
