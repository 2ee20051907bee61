#include "syntax/literal.hpp"
#include "syntax/numbers.hpp"
#include "syntax/parser.hpp"

namespace ovm::syntax {
namespace {

using diagnostics::Span;

// An identifier, or a qualified name when `.` and a name part follow it.
Value name_value(ParserState& state) {
  const Token& first = current(state);
  advance(state);
  if (!at(state, TokenKind::Dot) || !is_name_part(peek(state, 1).kind)) {
    return Value{token_text(state, first), first.span(), ValueKind::Identifier};
  }
  std::vector<std::string_view> parts{token_text(state, first)};
  Span span = first.span();
  while (at(state, TokenKind::Dot) && is_name_part(peek(state, 1).kind)) {
    const Token& part = peek(state, 1);
    parts.push_back(token_text(state, part));
    span = Span::join(span, part.span());
    advance(state);
    advance(state);
  }
  return Value{state.arena.make(state.arena.take(parts)), span};
}

bool is_unit_operand(TokenKind kind) {
  return kind == TokenKind::Identifier || kind == TokenKind::Number || kind == TokenKind::Minus;
}

// The rest of the line as one value that no other kind can hold.
Value unreadable_rest(ParserState& state) {
  Span first = current(state).span();
  skip_to_line_end(state);
  Span span = Span::join(first, last_consumed_span(state));
  return Value{span_text(state, span), span, ValueKind::Unreadable};
}

// Whether a unit may start at the current token: after identifiers, numbers and minus signs comes `*`, `/`
// or `^`. Remembers how far it looked, so a long line is scanned once, not once per value.
class UnitLookahead {
 public:
  bool unit_ahead(const ParserState& state) {
    // Most runs of lines at hand hold no unit operator at all.
    if (!lines_at_hand_hold(state, kind_bit(TokenKind::Star) | kind_bit(TokenKind::Slash) | kind_bit(TokenKind::Caret))) return false;
    if (!scanned_ || state.position > stop_) {
      stop_ = state.position;
      // The end-of-file token ends every run.
      while (is_unit_operand(token_at(state, stop_).kind)) ++stop_;
      TokenKind found = token_at(state, stop_).kind;
      answer_ = found == TokenKind::Star || found == TokenKind::Slash || found == TokenKind::Caret;
      scanned_ = true;
    }
    return answer_;
  }

 private:
  bool scanned_ = false;
  std::size_t stop_ = 0;
  bool answer_ = false;
};

// Reads the value at the current token and hands the arguments of its constructor to `put`, so
// that it is built where it is kept: a value built here and copied there would be read back at a
// stall, and nearly every line holds one. False, without moving, when the token starts no value.
template <class Put>
[[gnu::always_inline]] inline bool read_value_at(ParserState& state, Put&& put) {
  const Token& token = current(state);
  if (token.kind == TokenKind::Identifier) {
    if (peek(state, 1).kind == TokenKind::Dot) {
      put(name_value(state));
      return true;
    }
    put(token_text(state, token), token.span(), ValueKind::Identifier);
    advance(state);
    return true;
  }
  // A signed number: `+20` is the number 20, as `-20` is minus 20.
  if (token.kind == TokenKind::Minus || token.kind == TokenKind::Plus) {
    const Token& number = peek(state, 1);
    if (number.kind != TokenKind::Number) return false;
    double magnitude = read_number_token(token_text(state, number));
    put(token.kind == TokenKind::Minus ? -magnitude : magnitude, Span::join(token.span(), number.span()));
    advance(state);
    advance(state);
    return true;
  }
  if (!is_literal(token.kind)) return false;
  put_literal(state, token, put);
  advance(state);
  return true;
}

// Appends the value at the current token to the list; false, without moving, when the token
// starts no value.
[[gnu::always_inline]] inline bool append_value(ParserState& state, std::vector<Value>& values) {
  return read_value_at(state, [&](const auto&... args) { values.emplace_back(args...); });
}

}  // namespace

std::optional<Value> parse_value(ParserState& state) {
  std::optional<Value> value;
  read_value_at(state, [&](const auto&... args) { value.emplace(args...); });
  return value;
}

bool parse_value_into(ParserState& state, std::vector<Value>& values) { return append_value(state, values); }

// The values are collected in the state's list, from which the statement copies them.
Statement parse_values(ParserState& state, const StatementKey& key, const Span& span) {
  const UnitExpr* unit = nullptr;
  std::vector<Value>& values = state.value_list;
  values.clear();
  UnitLookahead lookahead;
  // Most lines hold one value and no unit: that value goes from where it is read into the
  // statement, not through the list, whose copy would be read back at a stall.
  if (!at_line_end(state) && !lookahead.unit_ahead(state)) {
    Value first;
    if (read_value_at(state, [&](const auto&... args) { first = Value(args...); })) {
      if (at_line_end(state)) return Statement(key, std::span<const Value>(&first, 1), nullptr, span, state.arena);
      values.push_back(first);
    }
  }
  while (!at_line_end(state)) {
    bool after_number = !values.empty() && values.back().kind == ValueKind::Number;
    if (after_number || lookahead.unit_ahead(state)) {
      if (std::optional<UnitExpr> found = parse_unit(state)) {
        unit = state.arena.make(*found);
        break;
      }
    }
    if (append_value(state, values)) continue;
    values.push_back(unreadable_rest(state));
    break;
  }
  return Statement(key, values, unit, span, state.arena);
}

}  // namespace ovm::syntax
