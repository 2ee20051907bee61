/*
 * Folds a syntax expression to a number when it is only unary nodes around a numeric literal or a
 * named constant; anything else gives none.
 */
#include "sema/read/constant_expression.hpp"

#include <variant>

#include "sema/schema/builtins.hpp"

namespace ovm::sema {

std::optional<double> constant_expression_value(const syntax::SyntaxExpr& expression) {
  using syntax::SyntaxExpr;
  // A loop over the negations: nothing here recurses.
  bool negated = false;
  SyntaxExpr::Kind node = expression.kind();
  while (const auto* unary = std::get_if<SyntaxExpr::Unary>(&node)) {
    // Each unary node flips the sign, so two cancel: `--3` gives 3.
    negated = !negated;
    node = unary->operand->kind();
  }
  std::optional<double> value;
  if (const auto* number = std::get_if<SyntaxExpr::Number>(&node)) value = number->value;
  const auto* ident = std::get_if<SyntaxExpr::Ident>(&node);
  // `T` and `time` are never taken as constants, even if a named constant bore one of those names.
  if (ident != nullptr && ident->name != "T" && ident->name != "time") {
    if (const NamedConstant* constant = find_named_constant(ident->name)) value = constant->value;
  }
  if (!value) return std::nullopt;
  return negated ? -*value : *value;
}

bool is_constant_expression(const syntax::SyntaxExpr& expression) {
  return constant_expression_value(expression).has_value();
}

}  // namespace ovm::sema
