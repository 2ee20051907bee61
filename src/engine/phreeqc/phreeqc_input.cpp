/*
 * Finds the `-file` name of a SELECTED_OUTPUT block by walking the input line by line. The first
 * field of each line tells, through phreeqc_keywords, which block is current. The option is
 * recognised by any abbreviation of its name.
 */
#include "engine/phreeqc/phreeqc_input.hpp"

#include <vector>

#include "diagnostics/utf8.hpp"
#include "engine/phreeqc/phreeqc_keywords.hpp"
#include "engine/phreeqc/phreeqc_lines.hpp"

namespace ovm::engine {
namespace {

// PHREEQC takes any start of an option's name: `-f`, `-fi`, `-fil` and `-file` are all -file.
bool is_file_option(std::string_view word) {
  constexpr std::string_view option = "file";
  // Accepts only "-f" (2 bytes) up to "-file" (5 bytes), so "-" alone and "-files" are rejected.
  if (word.size() < 2 || word.size() > option.size() + 1 || word[0] != '-') return false;
  for (std::size_t i = 1; i < word.size(); ++i) {
    // ORing 0x20 folds ASCII capitals to lower case, so `-FiLe` matches "file".
    if ((word[i] | 0x20) != option[i - 1]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> selected_output_file_named(std::string_view input) {
  bool in_selected_output = false;
  for (std::string_view line : text_lines(input)) {
    std::vector<std::string_view> words = line_fields(line);
    if (words.empty()) continue;
    if (is_phreeqc_keyword(words[0])) {
      // Every keyword line starts a new block, so leaving SELECTED_OUTPUT clears the flag and a
      // later DUMP `-file` is not taken.
      in_selected_output = is_selected_output_keyword(words[0]);
      continue;
    }
    // A `-file` line with no name after it is passed over and the search goes on.
    if (in_selected_output && words.size() >= 2 && is_file_option(words[0])) return diagnostics::display_text(words[1]);
  }
  return std::nullopt;
}

}  // namespace ovm::engine
