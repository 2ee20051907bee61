/*
 * Finds the statement of a key that the run is given, which is the last one in the block, and
 * reads its first value. A missing statement gives null, and so does a statement with no value.
 */
#include "sema/read/counted_statement.hpp"

#include "sema/read/tree_readers.hpp"

namespace ovm::sema {

const syntax::Value* first_value_of(const syntax::Statement* statement) {
  return statement == nullptr ? nullptr : first_value(*statement);
}

const syntax::Statement* counted_statement(const syntax::Block& block, Key key) {
  // The search runs from the end and stops at the first match, so earlier statements of the same
  // key are never looked at.
  return last_statement_of(block.statements, [&](std::size_t at) { return key_is(block.statements[at], key); });
}

const syntax::Value* counted_value(const syntax::Block& block, Key key) {
  return first_value_of(counted_statement(block, key));
}

}  // namespace ovm::sema
