#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "diagnostics/code.hpp"

namespace ovm::cli {

struct Explanation {
  diagnostics::DiagnosticCode code;
  std::string_view explanation;
  std::string_view rejected;  // empty: the code has no examples
  std::string_view accepted;
};

const Explanation& explanation_of(diagnostics::DiagnosticCode code);

// The whole text `ovm explain <code>` prints.
std::string explain_text(diagnostics::DiagnosticCode code);

// The same for any code ovm prints, the catalogue's and the run's own, typed in any ASCII case;
// none for a text that is no such code.
std::optional<std::string> explain_text(std::string_view typed);

int cmd_explain(std::span<const std::string> positionals, Console& console);

}  // namespace ovm::cli
