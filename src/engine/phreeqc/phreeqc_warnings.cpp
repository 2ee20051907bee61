#include "engine/phreeqc/phreeqc_warnings.hpp"

#include <string_view>

#include "diagnostics/utf8.hpp"

namespace ovm::engine {

void collect_warning(CollectedWarnings& collected, const PhreeqcWarning& warning) {
  if (!collected.seen.insert(warning.first_line).second) return;
  if (collected.shown.size() == shown_phreeqc_warnings) {
    ++collected.more;
    return;
  }
  collected.shown.push_back(diagnostics::display_text(warning.text));
}

std::vector<std::string> warning_messages(const CollectedWarnings& collected, const std::string& backend) {
  std::string name = "`" + backend + "`: ";
  std::vector<std::string> messages;
  constexpr std::string_view label = "WARNING:";
  for (const std::string& text : collected.shown) {
    std::string_view said = std::string_view(text).substr(label.size());
    while (said.starts_with(' ')) said.remove_prefix(1);
    messages.push_back(name + "PHREEQC warned: " + std::string(said));
  }
  if (collected.more > 0) {
    messages.push_back(name + std::to_string(collected.more) + " more PHREEQC warning" + (collected.more == 1 ? "" : "s") +
                       " not shown");
  }
  return messages;
}

}  // namespace ovm::engine
