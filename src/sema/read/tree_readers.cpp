#include "sema/read/tree_readers.hpp"

#include <string>
#include <variant>

namespace ovm::sema {

std::optional<syntax::ValuesBody> values_body(const syntax::Statement& statement) {
  return syntax::body_as<syntax::ValuesBody>(statement);
}

bool advances_by_extent(const syntax::Block& model) {
  for (const syntax::Statement& statement : model.statements) {
    const syntax::Value* first = key_is(statement, Key::Progress) ? first_value(statement) : nullptr;
    if (is_kind(first, syntax::ValueKind::Identifier) && value_text(*first) == "extent") return true;
  }
  return false;
}

}  // namespace ovm::sema
