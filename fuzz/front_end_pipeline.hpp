#pragma once

#include <cstddef>
#include <string_view>

#include "fuzz_targets.hpp"

namespace ovm::fuzz {

// The most `ovm check` may print of a file of this many bytes: 20 times as many and 1 MB.
std::size_t printed_at_most(std::size_t input_bytes);

// What `ovm check` does to one file, from any bytes: lex, parse, the semantic checks when the
// parse found no error, the reserved-block warnings, sorting and printing the diagnostics it
// shows, which must stay within printed_at_most. Returns the number of diagnostics rendered.
std::size_t run_front_end(std::string_view bytes);

// Formatting twice must give what formatting once gave.
Finding check_format_idempotent(std::string_view bytes);

}  // namespace ovm::fuzz
