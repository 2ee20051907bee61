/*
 * Turns syntax expressions into graph expressions, resolving every name and function while
 * lowering. lower_expr recurses over the tree, and names resolve to temperature, time, a named
 * constant or a parameter, in that order. Anything that resolves to none of these, an unknown
 * function included, becomes a NaN constant instead of failing. lower_law builds a law's alpha
 * from its first statement, taken as alpha, from epsilon, or through exp.
 */
#include "ir/lower/lower_expr.hpp"

#include <limits>
#include <variant>

#include "ir/graph/enum_words.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/functions.hpp"

namespace ovm::ir {

// The build stops unless names_follow holds for these pairs of Function value and name against
// sema::function_names, the table enum_of_word reads call names with.
static_assert(names_follow<Function>(sema::function_names,
                                     {{Function::Exp, "exp"},
                                      {Function::Ln, "ln"},
                                      {Function::Log10, "log10"},
                                      {Function::Sqrt, "sqrt"},
                                      {Function::Abs, "abs"},
                                      {Function::Pow, "pow"},
                                      {Function::Min, "min"},
                                      {Function::Max, "max"}}));

namespace {

Expr not_a_number() { return constant_expr(std::numeric_limits<double>::quiet_NaN()); }

Expr lower_name(const LoweringContext& context, std::string_view name, const std::optional<std::string>& owner) {
  // Built-in names come first, so no parameter can shadow them.
  if (name == "T") return Expr(Expr::Temperature{});
  if (name == "time") return Expr(Expr::Time{});
  if (const sema::NamedConstant* constant = sema::find_named_constant(name)) return constant_expr(constant->value);
  if (std::optional<ParameterId> id = lookup_parameter(context, name, owner)) return parameter_expr(*id);
  return not_a_number();
}

BinaryOp binary_op(syntax::SyntaxBinaryOp op) {
  switch (op) {
    case syntax::SyntaxBinaryOp::Plus: return BinaryOp::Add;
    case syntax::SyntaxBinaryOp::Minus: return BinaryOp::Subtract;
    case syntax::SyntaxBinaryOp::Times: return BinaryOp::Multiply;
    case syntax::SyntaxBinaryOp::Divide: return BinaryOp::Divide;
    case syntax::SyntaxBinaryOp::Power: return BinaryOp::Power;
  }
  // Reached only for a value outside the listed operators; it falls back to addition.
  return BinaryOp::Add;
}

}  // namespace

// Recursive: the parser bounds every tree's height at 256.
Expr lower_expr(const LoweringContext& context, const syntax::SyntaxExpr& expr, const std::optional<std::string>& owner) {
  using Node = syntax::SyntaxExpr;
  const Node::Kind kind = expr.kind();
  if (const auto* number = std::get_if<Node::Number>(&kind)) return constant_expr(number->value);
  if (const auto* ident = std::get_if<Node::Ident>(&kind)) return lower_name(context, ident->name, owner);
  if (const auto* call = std::get_if<Node::Call>(&kind)) {
    std::optional<Function> function = enum_of_word<Function>(call->name, sema::function_names);
    // A call to an unknown function lowers to NaN without lowering any of its arguments.
    if (!function) return not_a_number();
    std::vector<Expr> args;
    args.reserve(call->args.size());
    for (const Node& arg : call->args) args.push_back(lower_expr(context, arg, owner));
    return call_expr(*function, std::move(args));
  }
  if (const auto* unary = std::get_if<Node::Unary>(&kind)) {
    // Every unary node lowers to negation.
    return unary_expr(UnaryOp::Negate, lower_expr(context, *unary->operand, owner));
  }
  if (const auto* binary = std::get_if<Node::Binary>(&kind)) {
    return binary_expr(binary_op(binary->op), lower_expr(context, *binary->lhs, owner),
                       lower_expr(context, *binary->rhs, owner));
  }
  return not_a_number();  // literals, qualified names and error nodes
}

std::optional<Expr> lower_law(const LoweringContext& context, std::span<const syntax::Statement> statements,
                              const std::optional<std::string>& owner) {
  if (statements.empty()) return std::nullopt;
  const syntax::Statement& first = statements.front();
  const syntax::AssignmentBody* assignment = first.assignment();
  // Only the first statement is read; a first statement that is not an assignment gives no law.
  if (assignment == nullptr) return std::nullopt;
  Expr x = with_written_unit(context, lower_expr(context, *assignment->expr, owner), assignment->unit);
  // read is mutable, so the const context can still mark the statement as taken.
  context.read.mark(first);
  if (key_is(first, sema::Key::Alpha)) return x;
  // Keys other than alpha are per mil: epsilon 5 gives 1 + 5/1000 = 1.005, and any other key gives
  // exp(5/1000), about 1.00501.
  Expr per_mil = binary_expr(BinaryOp::Divide, std::move(x), constant_expr(1000.0));
  if (key_is(first, sema::Key::Epsilon)) return binary_expr(BinaryOp::Add, constant_expr(1.0), std::move(per_mil));
  std::vector<Expr> args;
  args.push_back(std::move(per_mil));
  return call_expr(Function::Exp, std::move(args));
}

}  // namespace ovm::ir
