/*
 * Gathers PHREEQC's warnings into a bounded list and turns them into messages. ScreenWarnings
 * keeps each standard-error warning once, by its first line; each warning of the output file then
 * goes through collect_from_output, which takes standard error's text where one matches and marks
 * that one as seen. collect_rest, called after the output file is read, adds the standard-error
 * warnings no output warning matched.
 */
#include "engine/phreeqc/phreeqc_warnings.hpp"

#include <algorithm>
#include <string_view>

#include "diagnostics/utf8.hpp"

namespace ovm::engine {

void collect_warning(CollectedWarnings& collected, const PhreeqcWarning& warning) {
  // The repeat check reads the last first line before it is overwritten; an immediate repeat is
  // neither shown nor counted in `more`.
  bool repeated = warning.first_line == collected.last_first_line;
  collected.last_first_line = warning.first_line;
  if (repeated) return;
  const std::vector<std::string>& shown = collected.shown_first_lines;
  if (std::find(shown.begin(), shown.end(), warning.first_line) != shown.end()) return;
  // Once ten are shown, each further warning that is not shown and not an immediate repeat adds
  // one to `more`.
  if (collected.shown.size() == shown_phreeqc_warnings) {
    ++collected.more;
    return;
  }
  collected.shown.push_back(diagnostics::display_text(warning.text));
  collected.shown_first_lines.push_back(warning.first_line);
}

ScreenWarnings::ScreenWarnings(std::string_view standard_error) {
  // Each once, by its first text: what standard error keeps is its last 16 KiB.
  for (PhreeqcWarning& warning : warning_lines(standard_error)) {
    if (by_first_line_.emplace(warning.first_line, warnings_.size()).second) warnings_.push_back(std::move(warning));
  }
  in_output_.assign(warnings_.size(), false);
}

void ScreenWarnings::collect_from_output(CollectedWarnings& collected, PhreeqcWarning warning) {
  auto found = by_first_line_.find(warning.first_line);
  if (found != by_first_line_.end()) {
    // Standard error's text replaces the output file's for a matching warning.
    warning.text = warnings_[found->second].text;
    in_output_[found->second] = true;
  }
  collect_warning(collected, warning);
}

void ScreenWarnings::collect_rest(CollectedWarnings& collected) const {
  for (std::size_t i = 0; i < warnings_.size(); ++i) {
    if (!in_output_[i]) collect_warning(collected, warnings_[i]);
  }
}

std::vector<std::string> warning_messages(const CollectedWarnings& collected, const std::string& backend) {
  std::string name = "`" + backend + "`: ";
  std::vector<std::string> messages;
  constexpr std::string_view label = "WARNING:";
  for (const std::string& text : collected.shown) {
    // Drops the leading "WARNING:" and the spaces after it: "WARNING:  x" becomes "PHREEQC warned:
    // x".
    std::string_view said = std::string_view(text).substr(label.size());
    while (said.starts_with(' ')) said.remove_prefix(1);
    messages.push_back(name + "PHREEQC warned: " + std::string(said));
  }
  if (collected.more > 0) {
    // A `more` of 1 gives "1 more PHREEQC warning not shown"; 3 gives "3 more PHREEQC warnings not
    // shown".
    messages.push_back(name + std::to_string(collected.more) + " more PHREEQC warning" + (collected.more == 1 ? "" : "s") +
                       " not shown");
  }
  return messages;
}

}  // namespace ovm::engine
