#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ovm::diagnostics {

// The most bytes of one piece of input text that a reader's message quotes.
inline constexpr std::size_t longest_input_quote = 120;

// The front of `text` that a message quotes: all of it when it is short enough, else its
// first `longest_input_quote` bytes, less a UTF-8 sequence the cut would split.
std::string_view quoted_part(std::string_view text);

// How a reader's message shows a piece of the input it read: `show` applied to the quoted
// part, followed by "..." when the text was cut.
std::string input_quote(std::string_view text, std::string (*show)(std::string_view));

// The same shown as every message shows text from input (`display_text`).
std::string input_quote(std::string_view text);

}  // namespace ovm::diagnostics
