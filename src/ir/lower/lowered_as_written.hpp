#pragma once

#include <span>
#include <vector>

#include "ir/lower/lower_context.hpp"
#include "sema/schema/block_schema.hpp"
#include "syntax/tree.hpp"

namespace ovm::ir {

// Holds every expression lowering placed in the graph to its statement, node by node: each
// operator, function and operand as written, each name as the parameter of that name or, where
// none is visible, as the number lowering gives a name it cannot resolve. A number the unit
// written after it folds into one base-unit value is compared by kind, and a unit that scales
// a whole expression is looked for as the scaling and sum the registry's `scaling_of` gives;
// the conversions themselves are not redone. Each stop condition is held to its
// statement likewise: its subject, its operator and its value (by kind where a unit converts
// it). Every expression statement the ledger says was read must have been placed.
// Appends one defect per statement that does not match; linear in the model's size.
void check_lowered_as_written(LoweringContext& context, const std::vector<syntax::Block>& blocks,
                              std::span<const sema::BlockSpec* const> kinds);

// An expression of the graph in the language's own syntax, every operation in parentheses:
// (k * (T - 273.15)). Parameters print by name, T and time as written, numbers in the debug
// number form.
std::string graph_expr_text(const Expr& expr, const ModelGraph& graph);

}  // namespace ovm::ir
