#pragma once

#include <string>

#include "diagnostics/span.hpp"

namespace ovm::ir {

// A part of a model the checks accept that lowering did not carry into the graph as written: a
// value written over one the model had set already, or an expression that reached the graph
// other than as the source says. Either is a compiler defect.
struct LoweringDefect {
  diagnostics::Span span;  // the statement, or the block header, at fault
  std::string what;        // what went wrong, after the part's text
};

// "line 30 column 5: `step 2 d` sets the step of the run again, ...": where the part is, its
// first line as written and what went wrong.
std::string lowering_defect_text(const LoweringDefect& defect, const diagnostics::SourceFile& source);

}  // namespace ovm::ir
