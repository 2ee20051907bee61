#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ovm::syntax {

// A number token's text as the nearest 64-bit float. A text beyond the float range reads as
// infinity, one below the smallest positive value as 0; a text that is no number reads as NaN.
double read_float(std::string_view text);

// A number token of the model as the tree holds it: read_float, but a text naming a number
// other than zero that is too small for any double reads as the smallest positive one instead
// of as 0. Zero would pass for a zero the modeller wrote; a number below the smallest normal
// double is refused by the checks as too small to hold, as infinity is refused as too large.
double read_number_token(std::string_view text);

// The whole text as a signed 32-bit integer, or nothing (a fraction, an exponent, a value out
// of range).
std::optional<std::int32_t> read_int32(std::string_view text);

}  // namespace ovm::syntax
