#pragma once

#include <string_view>

namespace ovm::engine {

// Whether the word starts a data block of a PHREEQC input (case does not matter), as
// PHREEQC 3.8.9 knows its keywords.
bool is_phreeqc_keyword(std::string_view word);

// Whether the word is one of the names of SELECTED_OUTPUT (case does not matter).
bool is_selected_output_keyword(std::string_view word);

}  // namespace ovm::engine
