#pragma once

#include <string>
#include <string_view>

namespace ovm::sema {

// The Unicode scalar values of a UTF-8 text. Model texts are checked UTF-8, but an ill-formed
// sequence still reads as U+FFFD (one per maximal subpart, as messages show it) so that any
// text can be compared.
std::u32string utf8_scalars(std::string_view text);

}  // namespace ovm::sema
