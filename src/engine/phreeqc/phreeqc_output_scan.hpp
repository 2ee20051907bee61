#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/phreeqc/phreeqc_lines.hpp"

namespace ovm::engine {

// PHREEQC's output file holds at most this many ERROR lines worth showing.
inline constexpr std::size_t shown_output_errors = 3;

// Takes each warning as soon as it is whole.
using WarningTaker = std::function<void(const PhreeqcWarning&)>;

// What the output file says that a run needs: its first ERROR lines and the database PHREEQC
// says it read ("Database file: ..."; a DATABASE keyword in the input overrides the one it was
// handed). Its warnings are handed on as they come, never held: a run may give millions.
struct OutputScan {
  std::vector<std::string> errors;
  std::optional<std::string> database;
  std::optional<PhreeqcWarning> open_warning;  // the last warning, which the next line may continue

  friend bool operator==(const OutputScan&, const OutputScan&) = default;
};

// Takes one line of the output file into the scan. PHREEQC's own messages start at the first
// column, while the input it echoes is indented: an "ERROR:" line while fewer than
// `shown_output_errors` are kept, trimmed and with bytes that are not UTF-8 shown replaced; a
// "WARNING:" line with its indented next line, handed to `take` once the line after it is
// seen; the first "Database file:" line.
void scan_output_line(std::string_view line, OutputScan& scan, const WarningTaker& take);

// The end of the output file: a warning on its last line is handed to `take`.
void finish_output_scan(OutputScan& scan, const WarningTaker& take);

// The output file read a line at a time: a transport run's reaches hundreds of MB, and a
// warning may stand anywhere in it. A line longer than a piece of the file is looked at for
// its start only. Nothing when the file cannot be read.
OutputScan scan_output_file(const std::filesystem::path& output_file, const WarningTaker& take);

}  // namespace ovm::engine
