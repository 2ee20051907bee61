#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ovm::engine {

// The first name a SELECTED_OUTPUT block of a PHREEQC input gives its file with `-file` or an
// abbreviation of it (`-fi`, `-f`), shown with bytes that are not UTF-8 replaced. Options of
// other blocks (DUMP's `-file`) do not count.
std::optional<std::string> selected_output_file_named(std::string_view input);

}  // namespace ovm::engine
