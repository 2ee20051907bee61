#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovm::engine {

// PHREEQC's output file holds at most this many ERROR lines worth showing.
inline constexpr std::size_t shown_output_errors = 3;

// What the output file says that a run needs: its first ERROR lines and the database
// PHREEQC says it read ("Database file: ..."; a DATABASE keyword in the input overrides the
// one it was handed).
struct OutputScan {
  std::vector<std::string> errors;
  std::optional<std::string> database;

  friend bool operator==(const OutputScan&, const OutputScan&) = default;
};

// Takes one line of the output file into the scan: an ERROR line (after its leading white
// space) while fewer than `shown_output_errors` are kept, trimmed and with bytes that are not
// UTF-8 shown replaced; the first "Database file:" line.
void scan_output_line(std::string_view line, OutputScan& scan);

// The output file read a piece at a time, stopping once nothing more can be learnt: a
// transport run's reaches hundreds of MB. Nothing when the file cannot be read.
OutputScan scan_output_file(const std::filesystem::path& output_file);

}  // namespace ovm::engine
