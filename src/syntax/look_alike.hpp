#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ovm::syntax {

// Characters that look like ones the language writes otherwise, pasted from typeset text: each
// with what the language writes in its place.
struct LookAlike {
  std::string_view character;  // its UTF-8 bytes
  std::string_view ascii;      // written instead; empty when the character is left out
  bool takes_word;             // the name written right after it belongs with it (umol/kgw, C)
};

inline constexpr auto look_alikes = std::to_array<LookAlike>({
    {"\xC2\xB5", "u", true},       // the micro sign: micro is `u` (umol/kgw)
    {"\xCE\xBC", "u", true},       // the Greek small mu, used for the micro sign
    {"\xC2\xB0", "", true},        // the degree sign: C, F and K are written alone
    {"\xE2\x88\x92", "-", false},  // the minus sign
});

// The look-alike that `text` begins with, or null.
const LookAlike* look_alike_at(std::string_view text);

// `text` with every look-alike written as the language writes it: µmol/kgw gives umol/kgw.
std::string ascii_spelling(std::string_view text);

// The help for the look-alike that `text` begins with: "did you mean `{}`?" with the look-alike
// and the unit-like text after it that it takes respelt (μmol/kgw gives umol/kgw, °C gives C,
// the minus sign gives -), or "leave out `{}`" for a degree sign with nothing after it. None
// when `text` does not begin with a look-alike.
std::optional<std::string> look_alike_help(std::string_view text);

}  // namespace ovm::syntax
