#pragma once

#include <cstdint>
#include <string_view>
#include <span>
#include <variant>

#include "diagnostics/span.hpp"
#include "syntax/arena.hpp"
#include "syntax/value.hpp"

namespace ovm::syntax {

enum class SyntaxBinaryOp : std::uint8_t { Plus = 0, Minus = 1, Times = 2, Divide = 3, Power = 4 };

// "+", "-", "*", "/", "^".
std::string_view as_str(SyntaxBinaryOp op);

// In the order of the comparison token kinds, so a kind maps to its operator by subtraction.
enum class CompareOp : std::uint8_t { Less = 0, LessEqual = 1, Greater = 2, GreaterEqual = 3, Equal = 4, NotEqual = 5 };

// "<", "<=", ">", ">=", "==", "!=".
std::string_view as_str(CompareOp op);

// One node of an expression tree; its children live in the tree's arena. Parentheses leave no
// node. The parser bounds the height of every tree it builds, so walking one recursively is safe.
//
// 24 bytes: a parameter's value is a tree of several. The node is held packed and given back as
// one of the views below: a name as its start (the source under the span is its text), the
// operands of a binary node as one pointer to the pair, a call and a qualified name, far fewer,
// as their view placed in the arena.
class SyntaxExpr {
 public:
  struct Number {
    double value = 0;
  };
  struct Literal {  // a string, isotope ratio, delta symbol or date; never null when parsed
    const Value* of = nullptr;
  };
  struct Ident {
    std::string_view name;
  };
  struct Qualified {
    std::span<const Name> path;  // at least two parts
  };
  struct Call {
    std::string_view name;
    std::span<const SyntaxExpr> args;
  };
  struct Unary {  // the only unary operator is minus
    const SyntaxExpr* operand = nullptr;
  };
  struct Binary {
    SyntaxBinaryOp op = SyntaxBinaryOp::Plus;
    const SyntaxExpr* lhs = nullptr;
    const SyntaxExpr* rhs = nullptr;
  };
  struct Error {};  // stands wherever the source holds no valid expression

  using Kind = std::variant<Number, Literal, Ident, Qualified, Call, Unary, Binary, Error>;

  SyntaxExpr() = default;  // an error node
  // An identifier's name is the source under the span.
  SyntaxExpr(const Kind& kind, diagnostics::Span span, Arena& arena);

  Kind kind() const;

  diagnostics::Span span;

 private:
  union Payload {
    double number;
    const void* node = nullptr;  // the operand, the pair of operands, the value or the placed view
    const char* name;
  };
  // In this order the fields pack after the span.
  std::uint8_t index_ = 7;  // of the view in Kind
  SyntaxBinaryOp op_ = SyntaxBinaryOp::Plus;
  Payload payload_;
};

static_assert(sizeof(SyntaxExpr) <= 24, "an expression node grows every parameter's tree");

// Read for every node every walk visits, so inline: a reader that asks for one view lets the
// compiler build only that one.
inline SyntaxExpr::Kind SyntaxExpr::kind() const {
  switch (index_) {
    case 0: return Number{payload_.number};
    case 1: return Literal{static_cast<const Value*>(payload_.node)};
    case 2: return Ident{std::string_view(payload_.name, span.end - span.start)};
    case 3: return *static_cast<const Qualified*>(payload_.node);
    case 4: return *static_cast<const Call*>(payload_.node);
    case 5: return Unary{static_cast<const SyntaxExpr*>(payload_.node)};
    case 6: {
      const auto* pair = static_cast<const SyntaxExpr*>(payload_.node);
      return Binary{op_, pair, pair + 1};
    }
    default: return Error{};
  }
}

// Built for every node, so inline: a parser that builds one kind of node builds only that.
inline SyntaxExpr::SyntaxExpr(const Kind& kind, diagnostics::Span span, Arena& arena)
    : span(span), index_(static_cast<std::uint8_t>(kind.index())) {
  if (const auto* number = std::get_if<Number>(&kind)) {
    payload_.number = number->value;
  } else if (const auto* literal = std::get_if<Literal>(&kind)) {
    payload_.node = literal->of;
  } else if (const auto* ident = std::get_if<Ident>(&kind)) {
    payload_.name = ident->name.data();
  } else if (const auto* qualified = std::get_if<Qualified>(&kind)) {
    payload_.node = arena.make(*qualified);
  } else if (const auto* call = std::get_if<Call>(&kind)) {
    payload_.node = arena.make(*call);
  } else if (const auto* unary = std::get_if<Unary>(&kind)) {
    payload_.node = unary->operand;
  } else if (const auto* binary = std::get_if<Binary>(&kind)) {
    op_ = binary->op;
    // The parser places the operands side by side; others are placed so here.
    payload_.node = binary->rhs == binary->lhs + 1 ? binary->lhs : arena.make_pair(*binary->lhs, *binary->rhs);
  }
}

}  // namespace ovm::syntax
