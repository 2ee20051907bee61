#pragma once

#include <string>

#include "diagnostics/diagnostic.hpp"
#include "diagnostics/span.hpp"

namespace ovm::diagnostics {

// The text a user reads for one diagnostic: header, location, source line with carets and
// label, notes and help. Every line ends with LF. What comes from input (the file name, the
// source line, names in the label, notes and help) is printed with its controls escaped.
std::string render_diagnostic(const SourceMap& sources, const Diagnostic& diagnostic);

}  // namespace ovm::diagnostics
