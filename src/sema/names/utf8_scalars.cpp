/*
 * Decodes UTF-8 text into scalar values, stepping by each decoded sequence's length; reserving one
 * scalar per byte bounds the result.
 */
#include "sema/names/utf8_scalars.hpp"

#include "diagnostics/utf8.hpp"

namespace ovm::sema {

std::u32string utf8_scalars(std::string_view text) {
  std::u32string scalars;
  scalars.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    diagnostics::Utf8Scalar scalar = diagnostics::scalar_at(text, at);
    scalars.push_back(scalar.value);
    at += scalar.length;
  }
  return scalars;
}

}  // namespace ovm::sema
