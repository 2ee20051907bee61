/*
 * Decides which bytes of input print as escapes and writes them. escaped_unit reports how many
 * bytes an escape covers and how wide it prints, so callers can keep carets in step, and
 * escape_controls writes each escaped byte as \x and two hex digits.
 */
#include "diagnostics/terminal_text.hpp"

namespace ovm::diagnostics {
namespace {

constexpr std::size_t escape_width = widest_escape;  // `\x` and two digits, one byte each

bool is_c0_escaped(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7f; }

// C2 followed by 80 to 9F encodes U+0080 to U+009F; a C2 at the text's end is left as it is.
bool is_c1_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]) == 0xc2 && at + 1 < text.size() &&
         static_cast<unsigned char>(text[at + 1]) >= 0x80 && static_cast<unsigned char>(text[at + 1]) <= 0x9f;
}

void append_byte_escape(std::string& out, unsigned char byte) {
  constexpr std::string_view digits = "0123456789abcdef";
  out += "\\x";
  out += digits[byte >> 4];
  out += digits[byte & 0xf];
}

}  // namespace

EscapedUnit escaped_unit(std::string_view text, std::size_t at) {
  if (is_c0_escaped(static_cast<unsigned char>(text[at]))) return EscapedUnit{1, escape_width};
  if (is_c1_at(text, at)) return EscapedUnit{2, 2 * escape_width};
  return EscapedUnit{};
}

std::string escape_controls(std::string_view text, LineFeeds line_feeds) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    EscapedUnit unit = escaped_unit(text, at);
    // A kept line feed passes through unchanged, though escaped_unit counts it as an escape.
    if (unit.bytes == 0 || (text[at] == '\n' && line_feeds == LineFeeds::keep)) {
      out += text[at++];
      continue;
    }
    for (std::size_t i = 0; i < unit.bytes; ++i) append_byte_escape(out, static_cast<unsigned char>(text[at + i]));
    at += unit.bytes;
  }
  return out;
}

}  // namespace ovm::diagnostics
