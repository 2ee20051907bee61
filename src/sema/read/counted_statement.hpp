#pragma once

#include <cstddef>
#include <span>

#include "sema/schema/statement_key.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The last of `statements` whose index `is_key` accepts, searched from the end: lowering lets a
// later statement of a key replace an earlier. Null when there is none.
template <typename IsKey>
const syntax::Statement* last_statement_of(std::span<const syntax::Statement> statements, IsKey is_key) {
  for (std::size_t at = statements.size(); at-- > 0;) {
    if (is_key(at)) return &statements[at];
  }
  return nullptr;
}

// The first value of `statement`; null when there is no statement, or it has no value.
const syntax::Value* first_value_of(const syntax::Statement* statement);

// The statement of the key that the run is given: the last one, as lowering lets a later
// statement of a key replace an earlier. Null when the block has none.
const syntax::Statement* counted_statement(const syntax::Block& block, Key key);

// The first value of that statement; null when there is none, or it has no value.
const syntax::Value* counted_value(const syntax::Block& block, Key key);

}  // namespace ovm::sema
