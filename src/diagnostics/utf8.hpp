#pragma once

#include <string>
#include <string_view>

namespace ovm::diagnostics {

// Arguments and paths are kept as the platform's bytes; this is only the form printed in a
// message: valid UTF-8 unchanged, each ill-formed sequence replaced by U+FFFD.
std::string display_text(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view bytes);

// A byte that continues a sequence rather than starting one.
inline bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The scalar at byte `at` (< bytes.size()) and the bytes it takes; an ill-formed sequence is
// U+FFFD taking its maximal subpart, as `display_text` replaces it.
struct Utf8Scalar {
  char32_t value;
  std::size_t length;
};
Utf8Scalar scalar_at(std::string_view bytes, std::size_t at);

}  // namespace ovm::diagnostics
