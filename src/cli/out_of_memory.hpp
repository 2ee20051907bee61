#pragma once

#include <string_view>

namespace ovm::cli {

// What any command says when it runs out of memory, before it ends with status 3.
inline constexpr std::string_view out_of_memory_line = "ovm ran out of memory and stopped\n";

}  // namespace ovm::cli
