#pragma once

#include <optional>

#include "syntax/expr.hpp"

namespace ovm::sema {

// The value of a number, a named constant (R), or a negation of one: what lowering turns into
// a constant without evaluating anything, and the number a written unit is folded into. `T`
// and `time` come before the named constants, as lowering reads names. Nothing for any other
// expression, which the run computes (and converts) itself.
std::optional<double> constant_expression_value(const syntax::SyntaxExpr& expression);
bool is_constant_expression(const syntax::SyntaxExpr& expression);

}  // namespace ovm::sema
