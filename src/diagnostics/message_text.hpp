#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ovm::diagnostics {

// A message written with "{}" placeholders, each replaced in order by the next argument, so
// that a message reads in the code as it reads to the user: "`{}` is a {}, not a {}".
// Placeholders without an argument stay as written; surplus arguments are dropped.
std::string fill_message(std::string_view pattern, std::initializer_list<std::string_view> arguments);

// The help that proposes what the writer most likely meant, filled with it as written.
inline constexpr std::string_view did_you_mean = "did you mean `{}`?";

}  // namespace ovm::diagnostics
