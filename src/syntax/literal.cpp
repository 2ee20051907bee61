/*
 * Tells which token kinds form names and literals, and turns a literal token into its Value. Each
 * text kind keeps the token's text, with a string's quotes dropped, together with the token's
 * span. A number is read through read_number_token.
 */
#include "syntax/literal.hpp"

#include <string>

#include "diagnostics/internal_error.hpp"
#include "syntax/numbers.hpp"

namespace ovm::syntax {
namespace {

using diagnostics::internal_error;

Value text_value(ValueKind kind, std::string_view text, diagnostics::Span span) {
  return Value{text, span, kind};
}

}  // namespace

bool is_name_part(TokenKind kind) {
  return kind == TokenKind::Identifier || kind == TokenKind::Species || kind == TokenKind::Delta;
}

bool is_literal(TokenKind kind) {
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

Value literal_value(const ParserState& state, const Token& token) {
  std::string_view text = token_text(state, token);
  switch (token.kind) {
    case TokenKind::Species: return text_value(ValueKind::Species, text, token.span());
    case TokenKind::Ratio: return text_value(ValueKind::Ratio, text, token.span());
    case TokenKind::Delta: return text_value(ValueKind::Delta, text, token.span());
    case TokenKind::Date: return text_value(ValueKind::Date, text, token.span());
    // Drops the first and last byte of the text, its quotes: `"ab"` gives `ab`.
    case TokenKind::String: return text_value(ValueKind::String, text.substr(1, text.size() - 2), token.span());
    case TokenKind::Number: return Value{read_number_token(text), token.span()};
    // Any other kind reaching here is a caller's error and yields no value; is_literal tells
    // beforehand.
    default: internal_error("a token that is no literal read as a literal");
  }
}

}  // namespace ovm::syntax
