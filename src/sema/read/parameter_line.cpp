/*
 * Decides whether a statement defines a parameter. Any assignment with an expression counts in a
 * block kind that holds expressions only. Otherwise it must be a `parameter` assignment with a
 * target, in a named block whose kind holds local parameters.
 */
#include "sema/read/parameter_line.hpp"

#include "sema/read/tree_readers.hpp"

namespace ovm::sema {

std::optional<ParameterLine> parameter_line(const BlockSpec& kind, const syntax::Block& block,
                                            const syntax::Statement& statement) {
  const syntax::AssignmentBody* assignment = statement.assignment();
  if (assignment == nullptr || assignment->expr == nullptr) return std::nullopt;
  if (kind.expressions_only) return ParameterLine{nullptr, &statement};
  if (kind.local_parameters && block.name() && assignment->target && key_is(statement, Key::Parameter)) {
    return ParameterLine{&block, &statement};
  }
  return std::nullopt;
}

}  // namespace ovm::sema
