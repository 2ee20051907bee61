#include "diagnostics/input_quote.hpp"

#include "diagnostics/utf8.hpp"

namespace ovm::diagnostics {

std::string_view quoted_part(std::string_view text) {
  if (text.size() <= longest_input_quote) return text;
  std::size_t end = longest_input_quote;
  // Back to the start of the sequence the cut falls in; a run of stray continuation bytes
  // longer than any sequence is cut where it is.
  std::size_t start = end;
  while (start > 0 && end - start < 3 && is_continuation_byte(text[start])) --start;
  if (!is_continuation_byte(text[start]) && scalar_at(text, start).length > end - start) end = start;
  return text.substr(0, end);
}

std::string input_quote(std::string_view text, std::string (*show)(std::string_view)) {
  std::string_view part = quoted_part(text);
  std::string shown = show(part);
  if (part.size() < text.size()) shown += "...";
  return shown;
}

std::string input_quote(std::string_view text) { return input_quote(text, display_text); }

}  // namespace ovm::diagnostics
