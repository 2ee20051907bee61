#pragma once

#include "sema/schema/block_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The operands of every expression must have a number lowering can read: an entity (a
// reservoir, a process, ...), a dotted reference to one and a literal (a string, ratio, delta
// or date) have none. The subject of a condition is not an operand.
// Checks the expressions of one block of a known kind.
void check_block_operands(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block);

}  // namespace ovm::sema
