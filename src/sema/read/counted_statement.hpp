#pragma once

#include "sema/schema/statement_key.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The statement of the key that the run is given: the last one, as lowering lets a later
// statement of a key replace an earlier. Null when the block has none.
const syntax::Statement* counted_statement(const syntax::Block& block, Key key);

// The first value of that statement; null when there is none, or it has no value.
const syntax::Value* counted_value(const syntax::Block& block, Key key);

}  // namespace ovm::sema
