/*
 * Finds characters pasted from typeset text and builds help for them. look_alike_at matches the
 * table's bytes at the start of a text. ascii_spelling rewrites a whole text through it.
 * look_alike_help respells a look-alike together with the unit it takes.
 */
#include "syntax/look_alike.hpp"

#include "diagnostics/message_text.hpp"
#include "syntax/ascii.hpp"

namespace ovm::syntax {
namespace {

// A unit runs on over names and the operators that join them: umol/kgw, m^3.
bool continues_unit(char c) { return is_word(c) || c == '/' || c == '*' || c == '^'; }

}  // namespace

const LookAlike* look_alike_at(std::string_view text) {
  for (const LookAlike& look_alike : look_alikes) {
    if (text.starts_with(look_alike.character)) return &look_alike;
  }
  return nullptr;
}

std::string ascii_spelling(std::string_view text) {
  std::string spelt;
  spelt.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (const LookAlike* look_alike = look_alike_at(text.substr(i))) {
      spelt += look_alike->ascii;
      i += look_alike->character.size();
    } else {
      spelt += text[i++];
    }
  }
  return spelt;
}

std::optional<std::string> look_alike_help(std::string_view text) {
  const LookAlike* look_alike = look_alike_at(text);
  if (look_alike == nullptr) return std::nullopt;
  std::size_t end = look_alike->character.size();
  // The unit runs over name bytes and `/`, `*`, `^`: for `°C, 5` it stops at the comma, so the
  // help offers `C`.
  if (look_alike->takes_word) {
    while (end < text.size() && continues_unit(text[end])) ++end;
  }
  std::string spelt = ascii_spelling(text.substr(0, end));
  // Only a degree sign with no unit after it respells to nothing.
  if (spelt.empty()) return diagnostics::fill_message("leave out `{}`", {look_alike->character});
  return diagnostics::fill_message(diagnostics::did_you_mean, {spelt});
}

}  // namespace ovm::syntax
