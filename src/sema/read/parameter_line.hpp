#pragma once

#include <optional>
#include <string_view>

#include "sema/schema/block_schema.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A statement that defines a parameter, with the block that owns it when one does: an
// assignment of PARAMETERS (`name = expression`, no owner), or a `parameter name = expression`
// line of a named block of a kind that holds parameters of its own. 16 bytes: everything else
// is read from the tree.
struct ParameterLine {
  const syntax::Block* owner = nullptr;  // null for PARAMETERS
  const syntax::Statement* statement = nullptr;

  std::string_view scope() const { return owner != nullptr ? owner->name()->text : std::string_view{}; }
  std::string_view name() const { return owner != nullptr ? statement->assignment()->target->text : statement->key().text(); }
  // What the parameter is set to, as written: `k = 0.05 1/d` gives the expression 0.05 and the
  // unit 1/d (null without one).
  const syntax::AssignmentBody& assignment() const { return *statement->assignment(); }
};

// The parameter the statement of the block defines, or none. Resolution finds every one so, in
// file order, and the checks and lowering read that list.
std::optional<ParameterLine> parameter_line(const BlockSpec& kind, const syntax::Block& block,
                                            const syntax::Statement& statement);

}  // namespace ovm::sema
