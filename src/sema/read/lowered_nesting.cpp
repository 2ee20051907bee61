/*
 * Measures how deeply a value lowered from an expression nests in the lowered-model file.
 * lowered_nesting walks the expression tree. assigned_nesting adds the operators that a unit
 * conversion wraps around the value. law_nesting adds the wrapping that turns a law target into
 * alpha. fits_lowered_file adds the open depth and compares the sum with
 * diagnostics::file_nesting_limit.
 */
#include "sema/read/lowered_nesting.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include "diagnostics/file_nesting.hpp"
#include "sema/read/constant_expression.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {
namespace {

using diagnostics::call_nesting;
using diagnostics::leaf_nesting;
using diagnostics::operator_nesting;
using syntax::SyntaxExpr;

}  // namespace

// Recursive: the parser bounds the height of every expression tree.
std::uint32_t lowered_nesting(const SyntaxExpr& expr) {
  const SyntaxExpr::Kind kind = expr.kind();
  if (const auto* unary = std::get_if<SyntaxExpr::Unary>(&kind)) return operator_nesting + lowered_nesting(*unary->operand);
  if (const auto* binary = std::get_if<SyntaxExpr::Binary>(&kind)) {
    // Both operands sit at the same level, so only the deeper one counts: a leaf minus a unary of
    // a leaf gives two operator levels over a leaf.
    return operator_nesting + std::max(lowered_nesting(*binary->lhs), lowered_nesting(*binary->rhs));
  }
  if (const auto* call = std::get_if<SyntaxExpr::Call>(&kind)) {
    // The `args` list opens even when empty.
    std::uint32_t deepest = leaf_nesting - 1;
    for (const SyntaxExpr& arg : call->args) deepest = std::max(deepest, lowered_nesting(arg));
    // The deepest argument, or the empty-list floor when there is none, is added on top of the
    // levels the call itself opens.
    return leaf_nesting + call_nesting - 1 + deepest;
  }
  return leaf_nesting;
}

std::uint32_t assigned_nesting(const syntax::AssignmentBody& assignment) {
  std::uint32_t nesting = lowered_nesting(*assignment.expr);
  // A constant expression is converted in place and gains no operators. A unit the registry does
  // not know adds nothing here either.
  if (assignment.unit == nullptr || constant_expression_value(*assignment.expr)) return nesting;
  std::optional<UnitMatch> match = unit_lookup(assignment.unit->text());
  if (!match) return nesting;
  UnitScaling scaling = scaling_of(match->unit);
  // Each of scaling and offset adds one operator. A unit with both a factor and an offset, such as
  // one for temperature, adds two levels around a non-constant value.
  if (scaling.op != UnitScaling::Op::Keep) nesting += operator_nesting;
  if (scaling.offset != 0) nesting += operator_nesting;
  return nesting;
}

std::uint32_t law_nesting(std::string_view target, const syntax::AssignmentBody& assignment) {
  std::uint32_t nesting = assigned_nesting(assignment);
  if (target == "alpha") return nesting;
  if (target == "epsilon") return nesting + 2 * operator_nesting;  // 1 + x / 1000
  // Any other target, such as 1000ln_alpha, gains a division and an exp call around the value.
  return nesting + operator_nesting + call_nesting;                 // exp(x / 1000)
}

bool fits_lowered_file(std::uint32_t depth, std::uint32_t nesting) {
  // A value that reaches the limit exactly still fits.
  return depth + nesting <= diagnostics::file_nesting_limit;
}

}  // namespace ovm::sema
