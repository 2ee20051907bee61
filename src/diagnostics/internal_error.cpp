/*
 * Reports a fault of the program itself on stderr, with controls escaped, and ends the process
 * with status 3.
 */
#include "diagnostics/internal_error.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagnostics/terminal_text.hpp"

namespace ovm::diagnostics {

void internal_error(std::string_view what) {
  std::string message = "ovm: internal error: ";
  message.append(escape_controls(what));
  message.push_back('\n');
  // Standard output is flushed first, since _Exit need not flush streams.
  std::fflush(stdout);
  std::fwrite(message.data(), 1, message.size(), stderr);
  std::fflush(stderr);
  std::_Exit(3);
}

}  // namespace ovm::diagnostics
