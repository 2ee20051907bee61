#pragma once

#include <optional>
#include <string_view>

#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// An inline law is one assignment of a fractionation quantity; its parameters are those the
// block named `scope` sees.
void check_inline_law(ValidationContext& context, const syntax::NestedBody& law, std::optional<std::string_view> scope);

}  // namespace ovm::sema
