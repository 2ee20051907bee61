/*
 * Tells whether any progress statement of a MODEL block has the identifier extent as its first
 * value. The word is compared exactly, without case folding.
 */
#include "sema/read/tree_readers.hpp"

#include <string>
#include <variant>

namespace ovm::sema {

bool advances_by_extent(const syntax::Block& model) {
  for (const syntax::Statement& statement : model.statements) {
    const syntax::Value* first = key_is(statement, Key::Progress) ? first_value(statement) : nullptr;
    if (is_kind(first, syntax::ValueKind::Identifier) && value_text(*first) == "extent") return true;
  }
  return false;
}

}  // namespace ovm::sema
