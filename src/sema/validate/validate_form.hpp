#pragma once

#include "sema/read/body_form.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// Reports, at its key, a statement written in another form than the one its place requires.
void report_form(ValidationContext& context, const syntax::Statement& statement, BodyForm wanted);

// The same, true when the statement stands in that form. Asked of nearly every line, most of
// them in their form, so inline.
inline bool check_form(ValidationContext& context, const syntax::Statement& statement, BodyForm wanted) {
  if (written_form(statement) == wanted) return true;
  report_form(context, statement, wanted);
  return false;
}

}  // namespace ovm::sema
