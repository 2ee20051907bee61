#include "sema/read/statement_text.hpp"

#include "diagnostics/text_match.hpp"
#include "sema/read/tree_readers.hpp"
#include "syntax/parser.hpp"
#include "syntax/scan.hpp"
#include "syntax/whitespace.hpp"

namespace ovm::sema {

namespace {

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  // Per character, without building anything: PHREEQC's output runs to hundreds of MB and
  // every line of it passes through here.
  std::size_t first = 0;
  while (first < text.size()) {
    std::size_t white = syntax::white_space_length(text, first);
    if (white == 0) break;
    first += white;
  }
  if (first == text.size()) return {};
  // An ASCII byte is always a character of its own, so trailing ASCII white space can be
  // dropped from the back; past a byte that is not ASCII the characters are found forwards.
  std::size_t last = text.size();
  while (last > first && is_ascii(text[last - 1]) && syntax::white_space_length(text, last - 1) != 0) --last;
  if (is_ascii(text[last - 1])) return text.substr(first, last - first);
  std::size_t end = first;
  for (std::size_t i = first; i < last;) {
    std::size_t length = syntax::utf8_length(text, i);
    if (syntax::white_space_length(text, i) == 0) end = i + length;
    i += length;
  }
  return text.substr(first, end - first);
}

std::optional<std::size_t> modifier_position(std::span<const syntax::Value> values, std::string_view word) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].kind != syntax::ValueKind::Identifier) continue;
    if (diagnostics::equals_ascii_folded(sema::value_text(values[i]), word)) return i;
  }
  return std::nullopt;
}

}  // namespace ovm::sema
