#include "sema/read/named_unit.hpp"

#include <variant>

#include "sema/schema/builtins.hpp"

namespace ovm::sema {

using syntax::SyntaxExpr;

std::optional<double> constant_expression_value(const SyntaxExpr& expression) {
  // A loop over the negations: nothing here recurses.
  bool negated = false;
  SyntaxExpr::Kind node = expression.kind();
  while (const auto* unary = std::get_if<SyntaxExpr::Unary>(&node)) {
    negated = !negated;
    node = unary->operand->kind();
  }
  std::optional<double> value;
  if (const auto* number = std::get_if<SyntaxExpr::Number>(&node)) value = number->value;
  if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&node)) {
    if (const NamedConstant* constant = find_named_constant(ident->name)) value = constant->value;
  }
  if (!value) return std::nullopt;
  return negated ? -*value : *value;
}

bool is_constant_expression(const SyntaxExpr& expression) { return constant_expression_value(expression).has_value(); }

NamedUnitSource named_unit(const syntax::AssignmentBody& definition, const syntax::UnitExpr* statement_unit) {
  if (definition.unit != nullptr) return NamedUnitSource::Own;
  if (statement_unit != nullptr) return NamedUnitSource::Written;
  return is_constant_expression(*definition.expr) ? NamedUnitSource::Implied : NamedUnitSource::Base;
}

}  // namespace ovm::sema
