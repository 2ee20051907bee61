#pragma once

#include "sema/resolve/resolution.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// Warns (OV306) at each statement, or block header, whose field the run does not read under the
// model's progress, as the table `unread_by_progress` names them: the model advances by extent
// when its MODEL block says so, and by time otherwise. A model without a MODEL block runs
// nothing; only what no run reads is warned of there.
void check_progress_reads(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution);

}  // namespace ovm::sema
