#include "sema/read/counted_statement.hpp"

#include "sema/read/tree_readers.hpp"

namespace ovm::sema {

const syntax::Statement* counted_statement(const syntax::Block& block, Key key) {
  for (auto it = block.statements.rbegin(); it != block.statements.rend(); ++it) {
    if (key_is(*it, key)) return &*it;
  }
  return nullptr;
}

const syntax::Value* counted_value(const syntax::Block& block, Key key) {
  const syntax::Statement* statement = counted_statement(block, key);
  return statement == nullptr ? nullptr : first_value(*statement);
}

}  // namespace ovm::sema
