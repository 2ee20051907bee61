#pragma once

#include "sema/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// An inline law is one assignment of a fractionation quantity.
void check_inline_law(ValidationContext& context, const syntax::NestedBody& law);

}  // namespace ovm::sema
