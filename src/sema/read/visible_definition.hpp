#pragma once

#include <optional>
#include <string_view>

#include "syntax/tree.hpp"

namespace ovm::sema {

// The definition of a parameter that a block `scope` sees by a name: its own first, then the
// model-wide one. `find_in(owner)` gives the definition the owner (none: PARAMETERS) holds
// under the name, null for none; the checks and lowering each keep their own index of them.
template <typename FindIn>
const syntax::AssignmentBody* visible_definition(std::optional<std::string_view> scope, const FindIn& find_in) {
  if (scope) {
    if (const syntax::AssignmentBody* own = find_in(scope)) return own;
  }
  return find_in(std::nullopt);
}

}  // namespace ovm::sema
