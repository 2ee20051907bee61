#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/phreeqc/phreeqc_lines.hpp"

namespace ovm::engine {

// A run shows this many of PHREEQC's warnings and counts the rest: a convergence trouble may
// repeat at every step.
inline constexpr std::size_t shown_phreeqc_warnings = 10;

// The distinct warnings of one PHREEQC run, by their WARNING line: the same warning reaches
// standard error and the output file, and may repeat.
struct CollectedWarnings {
  std::vector<std::string> shown;
  std::unordered_set<std::string> seen;
  std::size_t more = 0;
};

void collect_warning(CollectedWarnings& collected, const PhreeqcWarning& warning);

// One message per shown warning naming the backend, then one counting the rest.
std::vector<std::string> warning_messages(const CollectedWarnings& collected, const std::string& backend);

}  // namespace ovm::engine
