#include "sema/read/tree_readers.hpp"

#include <string>
#include <variant>

namespace ovm::sema {

std::string_view value_text(const syntax::Value& value) {
  return value.text();
}

std::optional<double> value_number(const syntax::Value& value) {
  if (value.kind != syntax::ValueKind::Number) return std::nullopt;
  return value.number();
}

std::optional<syntax::ValuesBody> values_body(const syntax::Statement& statement) {
  return syntax::body_as<syntax::ValuesBody>(statement);
}

const syntax::Value* first_value(const syntax::Statement& statement) {
  const std::optional<syntax::ValuesBody> body = values_body(statement);
  if (!body || body->values.empty()) return nullptr;
  return &body->values.front();
}

bool is_kind(const syntax::Value* value, syntax::ValueKind kind) { return value != nullptr && value->kind == kind; }

bool advances_by_extent(const syntax::Block& model) {
  for (const syntax::Statement& statement : model.statements) {
    const syntax::Value* first = key_is(statement, Key::Progress) ? first_value(statement) : nullptr;
    if (is_kind(first, syntax::ValueKind::Identifier) && value_text(*first) == "extent") return true;
  }
  return false;
}

}  // namespace ovm::sema
