#pragma once

#include <optional>
#include <string_view>

#include "diagnostics/text_match.hpp"
#include "sema/schema/statement_key.hpp"
#include "syntax/tree.hpp"
#include "syntax/value.hpp"

namespace ovm::sema {

// The readers below are asked of nearly every line a check reads, so they are inline.

// The text a value carries as written; the empty text for numbers and qualified names.
inline std::string_view value_text(const syntax::Value& value) { return value.text(); }

// The float of a number value; none for any other kind.
inline std::optional<double> value_number(const syntax::Value& value) {
  if (value.kind != syntax::ValueKind::Number) return std::nullopt;
  return value.number();
}

// The values body of a statement, or none for every other body.
inline std::optional<syntax::ValuesBody> values_body(const syntax::Statement& statement) {
  return statement.values_body();
}

// The first value of a values statement, or null when it has another body or no value.
inline const syntax::Value* first_value(const syntax::Statement& statement) {
  std::span<const syntax::Value> values = statement.values();
  return values.empty() ? nullptr : values.data();
}

inline bool is_kind(const syntax::Value* value, syntax::ValueKind kind) { return value != nullptr && value->kind == kind; }

// Keys are matched under ASCII case folding wherever the checks look one up by its text. Checks
// ask this of every statement for keys written out, so it is inline: the size is compared first.
inline bool key_is(const syntax::Statement& statement, Key key) {
  return diagnostics::equals_ascii_folded(statement.key().text(), key_text(key));
}

// The same match for a word of another table than the keys' (the targets of a law).
inline bool key_is_word(const syntax::Statement& statement, std::string_view word) {
  return diagnostics::equals_ascii_folded(statement.key().text(), word);
}

// Whether a MODEL block advances by extent: any `progress extent` makes it, as the checks and
// lowering both read it.
bool advances_by_extent(const syntax::Block& model);

}  // namespace ovm::sema
