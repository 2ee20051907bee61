/*
 * Parses an expression by recursive descent. parse_expr joins + and -, parse_term joins * and /,
 * parse_factor takes unary minus and right-associative ^, and parse_primary reads numbers,
 * literals, names, calls, dotted paths and groups. Each result carries its tree's height, and
 * build refuses any node whose children already reach max_expr_depth; separately, parse_factor
 * bounds the parser's own recursion. Once state.too_deep is set, every level returns error nodes
 * instead of reading on, and the diagnostic is reported only once. Every node and child array is
 * placed in state.arena.
 */
#include <algorithm>
#include <optional>
#include <utility>

#include "syntax/literal.hpp"
#include "syntax/numbers.hpp"
#include "syntax/parser.hpp"

namespace ovm::syntax {
namespace {

using diagnostics::DiagnosticCode;
using diagnostics::Span;

// A leaf has no children, so its height is 1 and no limit check is needed.
ParsedExpr leaf(ParserState& state, const SyntaxExpr::Kind& node, Span span) {
  return ParsedExpr{SyntaxExpr{node, span, state.arena}, 1};
}

// A default SyntaxExpr is an error node. It counts as height 1 like any leaf.
ParsedExpr error_node(Span span) {
  SyntaxExpr error;
  error.span = span;
  return ParsedExpr{error, 1};
}

// Reported once per statement: after it every level unwinds without reading further.
void mark_too_deep(ParserState& state, Span span) {
  if (state.too_deep) return;
  state.too_deep = true;
  report(state, DiagnosticCode::OV007, span, "expression nesting is too deep");
}

// A node over children at most `child_height` high. A tree that would pass the height limit
// ends the expression at `token`, so no later walk of the tree can exhaust the stack.
ParsedExpr build(ParserState& state, const Token& token, const SyntaxExpr::Kind& kind, Span span, std::uint32_t child_height) {
  // With children of height max_expr_depth - 1 the node reaches exactly max_expr_depth and is
  // built; one level more is refused. The error covers the whole span, while the report points at
  // the operator token.
  if (child_height >= max_expr_depth) {
    mark_too_deep(state, token.span());
    return error_node(span);
  }
  return ParsedExpr{SyntaxExpr{kind, span, state.arena}, child_height + 1};
}

// Both operands are copied side by side into the arena, so the constructor sees rhs == lhs + 1 and
// places nothing further. For `1+2`, both leaves have height 1 and the sum has height 2.
ParsedExpr combine(ParserState& state, const Token& token, SyntaxBinaryOp op, ParsedExpr lhs, ParsedExpr rhs) {
  Span span = Span::join(lhs.expr.span, rhs.expr.span);
  std::uint32_t height = std::max(lhs.height, rhs.height);
  const SyntaxExpr* operands = state.arena.make_pair(lhs.expr, rhs.expr);
  return build(state, token, SyntaxExpr::Binary{op, operands, operands + 1}, span, height);
}

// One left-associative level: operands read by `operand`, joined while `op_of` maps the
// current token to an operator.
template <class ReadOperand, class OpOf>
ParsedExpr left_associative(ParserState& state, ReadOperand operand, OpOf op_of) {
  // Each round replaces lhs with the combined node, so `a-b-c` becomes (a-b)-c.
  ParsedExpr lhs = operand(state);
  while (!state.too_deep) {
    const Token& token = current(state);
    std::optional<SyntaxBinaryOp> op = op_of(token.kind);
    if (!op) break;
    advance(state);
    ParsedExpr rhs = operand(state);
    lhs = combine(state, token, *op, std::move(lhs), std::move(rhs));
  }
  return lhs;
}

std::optional<SyntaxBinaryOp> additive(TokenKind kind) {
  if (kind == TokenKind::Plus) return SyntaxBinaryOp::Plus;
  if (kind == TokenKind::Minus) return SyntaxBinaryOp::Minus;
  return std::nullopt;
}

std::optional<SyntaxBinaryOp> multiplicative(TokenKind kind) {
  if (kind == TokenKind::Star) return SyntaxBinaryOp::Times;
  if (kind == TokenKind::Slash) return SyntaxBinaryOp::Divide;
  return std::nullopt;
}

// After `name (`: the arguments up to `)`.
ParsedExpr parse_call(ParserState& state, const Token& name) {
  // Steps over `(`; parse_primary has already consumed the name.
  advance(state);
  std::vector<SyntaxExpr> args;
  // `f()` keeps height 0, so build gives the call height 1.
  std::uint32_t height = 0;
  if (!at(state, TokenKind::RightParen)) {
    for (;;) {
      ParsedExpr arg = parse_expr(state);
      height = std::max(height, arg.height);
      args.push_back(std::move(arg.expr));
      // On too_deep the loop stops without consuming a comma.
      if (state.too_deep || !at(state, TokenKind::Comma)) break;
      advance(state);
    }
  }
  const Token& close = current(state);
  Span span = Span::join(name.span(), close.span());
  // Already reported by mark_too_deep, so no second diagnostic is given here.
  if (state.too_deep) return error_node(span);
  if (close.kind != TokenKind::RightParen) {
    report(state, DiagnosticCode::OV007, close.span(), "expected `)` to close the call");
    return error_node(span);
  }
  advance(state);
  // The `)` is the token blamed if the call passes the height limit.
  return build(state, close, SyntaxExpr::Call{token_text(state, name), state.arena.take(args)}, span, height);
}

// After `name` with `.` next: the dotted path.
ParsedExpr parse_qualified(ParserState& state, const Token& first) {
  // For `a.b.c` the path holds three names, and the span runs from a to c.
  std::vector<Name> path{Name{token_text(state, first), first.span()}};
  while (at(state, TokenKind::Dot)) {
    advance(state);
    const Token& part = current(state);
    if (!is_name_part(part.kind)) {
      qualified_name_error(state, part.span());
      // The offending token is left unconsumed for the caller.
      return error_node(Span::join(first.span(), part.span()));
    }
    path.push_back(Name{token_text(state, part), part.span()});
    advance(state);
  }
  Span span = Span::join(first.span(), path.back().span);
  return leaf(state, SyntaxExpr::Qualified{state.arena.take(path)}, span);
}

// After `(`: the inner expression stands for the whole group, span included.
ParsedExpr parse_group(ParserState& state, const Token& open) {
  // No node is added for the parentheses, so they add nothing to the height. parse_factor's depth
  // guard still counts each nesting level, so `((((1))))` stays bounded.
  ParsedExpr inner = parse_expr(state);
  if (state.too_deep) return inner;
  if (at(state, TokenKind::RightParen)) {
    advance(state);
    return inner;
  }
  const Token& found = current(state);
  report(state, DiagnosticCode::OV007, found.span(), "expected `)`");
  return error_node(Span::join(open.span(), found.span()));
}

}  // namespace

void qualified_name_error(ParserState& state, Span span) {
  report(state, DiagnosticCode::OV109, span, "expected a property name after `.`");
}

// Lowest precedence first: terms are joined by + and -, factors inside terms by * and /.
ParsedExpr parse_expr(ParserState& state) { return left_associative(state, parse_term, additive); }

ParsedExpr parse_term(ParserState& state) { return left_associative(state, parse_factor, multiplicative); }

ParsedExpr parse_factor(ParserState& state) {
  const Token& token = current(state);
  if (state.too_deep) return error_node(token.span());
  // Every recursion of the expression parser passes through here.
  DepthGuard guard(state.expr_depth);
  // This bounds recursion, including parentheses, which leave no node; build's check separately
  // bounds the finished tree's height.
  if (state.expr_depth > max_expr_depth) {
    mark_too_deep(state, token.span());
    return error_node(token.span());
  }
  // The operand is itself a factor, so `-2^2` parses as -(2^2) and `--x` nests two unary nodes.
  if (token.kind == TokenKind::Minus) {
    advance(state);
    ParsedExpr operand = parse_factor(state);
    Span span = Span::join(token.span(), operand.expr.span);
    std::uint32_t height = operand.height;
    return build(state, token, SyntaxExpr::Unary{state.arena.make(std::move(operand.expr))}, span, height);
  }
  // Without a `^` in the lines at hand, as in most, the operand is the factor: handed straight
  // through, it is not copied from a record just written, which would stall the reads.
  if (!lines_at_hand_hold(state, kind_bit(TokenKind::Caret))) return parse_primary(state);
  ParsedExpr base = parse_primary(state);
  // The exponent is read by parse_factor again, so `2^3^2` is 2^(3^2) and `2^-1` is accepted.
  if (state.too_deep || !at(state, TokenKind::Caret)) return base;
  const Token& caret = current(state);
  advance(state);
  ParsedExpr exponent = parse_factor(state);
  return combine(state, caret, SyntaxBinaryOp::Power, std::move(base), std::move(exponent));
}

ParsedExpr parse_primary(ParserState& state) {
  const Token& token = current(state);
  if (state.too_deep) return error_node(token.span());
  // The token is consumed before dispatch, so parse_call and parse_qualified start at the token
  // after the name; when at_line_end holds, it is left in place.
  if (!at_line_end(state)) advance(state);
  switch (token.kind) {
    case TokenKind::Number: return leaf(state, SyntaxExpr::Number{read_number_token(token_text(state, token))}, token.span());
    case TokenKind::String:
    case TokenKind::Ratio:
    case TokenKind::Delta:
    case TokenKind::Date: return leaf(state, SyntaxExpr::Literal{state.arena.make(literal_value(state, token))}, token.span());
    case TokenKind::Identifier:
      // A name directly followed by `(` is a call, by `.` a dotted path, and otherwise a plain
      // identifier.
      if (at(state, TokenKind::LeftParen)) return parse_call(state, token);
      if (at(state, TokenKind::Dot)) return parse_qualified(state, token);
      return leaf(state, SyntaxExpr::Ident{token_text(state, token)}, token.span());
    case TokenKind::Species:
      report(state, DiagnosticCode::OV007, token.span(), "a chemical species is not an operand, use a qualified name");
      return error_node(token.span());
    case TokenKind::LeftParen: return parse_group(state, token);
    default:
      report(state, DiagnosticCode::OV007, token.span(), with_kind("expected a value, found {}", token));
      return error_node(token.span());
  }
}

}  // namespace ovm::syntax
