#pragma once

#include "sema/read/body_form.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// Reports, at its key, a statement written in another form than the one its place requires;
// true when it stands in that form.
bool check_form(ValidationContext& context, const syntax::Statement& statement, BodyForm wanted);

}  // namespace ovm::sema
