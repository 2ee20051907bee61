#pragma once

#include "diagnostics/internal_error.hpp"
#include "syntax/numbers.hpp"
#include "syntax/parser_state.hpp"
#include "syntax/token.hpp"
#include "syntax/value.hpp"

namespace ovm::syntax {

// These run for nearly every value a model holds, so they are inline: a value read through them
// is built where it is kept rather than handed back through memory.

// An identifier, a chemical species or a delta symbol: what may follow `.` in a qualified name.
inline bool is_name_part(TokenKind kind) {
  return kind == TokenKind::Identifier || kind == TokenKind::Species || kind == TokenKind::Delta;
}

// A species, ratio, delta symbol, date, string or number: a token that is a value by itself.
inline bool is_literal(TokenKind kind) {
  switch (kind) {
    case TokenKind::Species:
    case TokenKind::Ratio:
    case TokenKind::Delta:
    case TokenKind::Date:
    case TokenKind::String:
    case TokenKind::Number: return true;
    default: return false;
  }
}

// Hands the arguments of the constructor of the value such a token stands for to `put`, and gives
// back what it returns: a reader builds the value where it keeps it. A string's text is without
// its quotes.
template <class Put>
decltype(auto) put_literal(const ParserState& state, const Token& token, Put&& put) {
  std::string_view text = token_text(state, token);
  switch (token.kind) {
    case TokenKind::Species: return put(text, token.span(), ValueKind::Species);
    case TokenKind::Ratio: return put(text, token.span(), ValueKind::Ratio);
    case TokenKind::Delta: return put(text, token.span(), ValueKind::Delta);
    case TokenKind::Date: return put(text, token.span(), ValueKind::Date);
    case TokenKind::String: return put(text.substr(1, text.size() - 2), token.span(), ValueKind::String);
    case TokenKind::Number: return put(read_number_token(text), token.span());
    default: diagnostics::internal_error("a token that is no literal read as a literal");
  }
}

// The value such a token stands for.
inline Value literal_value(const ParserState& state, const Token& token) {
  return put_literal(state, token, [](const auto&... args) { return Value(args...); });
}

}  // namespace ovm::syntax
