#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/phreeqc/phreeqc_lines.hpp"

namespace ovm::engine {

// PHREEQC's output file holds at most this many ERROR lines worth showing.
inline constexpr std::size_t shown_output_errors = 3;

// What the output file says that a run needs: its first ERROR lines, its warnings and the
// database PHREEQC says it read ("Database file: ..."; a DATABASE keyword in the input
// overrides the one it was handed).
struct OutputScan {
  std::vector<std::string> errors;
  std::optional<std::string> database;
  std::vector<PhreeqcWarning> warnings;
  bool after_warning = false;  // the next line may continue the last warning

  friend bool operator==(const OutputScan&, const OutputScan&) = default;
};

// Takes one line of the output file into the scan. PHREEQC's own messages start at the first
// column, while the input it echoes is indented: an "ERROR:" line while fewer than
// `shown_output_errors` are kept, trimmed and with bytes that are not UTF-8 shown replaced; a
// "WARNING:" line with its indented next line; the first "Database file:" line.
void scan_output_line(std::string_view line, OutputScan& scan);

// The output file read a piece at a time: a transport run's reaches hundreds of MB, and a
// warning may stand anywhere in it. Nothing when the file cannot be read.
OutputScan scan_output_file(const std::filesystem::path& output_file);

}  // namespace ovm::engine
