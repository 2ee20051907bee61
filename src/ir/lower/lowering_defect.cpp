/*
 * Formats a lowering defect as its location, its first source line in backticks and what went
 * wrong.
 */
#include "ir/lower/lowering_defect.hpp"

#include "ir/lower/unread_parts.hpp"

namespace ovm::ir {

std::string lowering_defect_text(const LoweringDefect& defect, const diagnostics::SourceFile& source) {
  return part_location(defect.span, source) + ": `" + std::string(part_first_line(defect.span, source)) + "` " +
         defect.what;
}

}  // namespace ovm::ir
