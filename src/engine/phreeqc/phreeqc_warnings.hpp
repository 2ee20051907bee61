#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/phreeqc/phreeqc_lines.hpp"

namespace ovm::engine {

// A run shows this many of PHREEQC's warnings and counts the rest: a convergence trouble may
// repeat at every step.
inline constexpr std::size_t shown_phreeqc_warnings = 10;

// The warnings of one PHREEQC run: the first ten distinct ones by their WARNING line, and a
// count of the others. Nothing else is kept, for a run may give millions: a warning that
// repeats one shown, or the one just before it, is not counted again; any other is counted
// each time it comes.
struct CollectedWarnings {
  std::vector<std::string> shown;
  std::vector<std::string> shown_first_lines;
  std::string last_first_line;
  std::size_t more = 0;
};

void collect_warning(CollectedWarnings& collected, const PhreeqcWarning& warning);

// The warnings at the end of standard error that ovm keeps, by their WARNING line. PHREEQC
// writes each warning there and to its output file; the output file gives every one, while
// here an echoed input line, indented as a continuation is, never follows a one-line warning.
class ScreenWarnings {
 public:
  explicit ScreenWarnings(std::string_view standard_error);

  // Collects a warning of the output file, with the text standard error gave it, if any.
  void collect_from_output(CollectedWarnings& collected, PhreeqcWarning warning);

  // Collects the warnings of standard error the output file did not hold.
  void collect_rest(CollectedWarnings& collected) const;

 private:
  std::vector<PhreeqcWarning> warnings_;
  std::vector<bool> in_output_;
  std::unordered_map<std::string, std::size_t> by_first_line_;
};

// One message per shown warning naming the backend, then one counting the rest.
std::vector<std::string> warning_messages(const CollectedWarnings& collected, const std::string& backend);

}  // namespace ovm::engine
