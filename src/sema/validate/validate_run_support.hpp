#pragma once

#include "sema/resolve/resolution.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// What the language can say and the run cannot apply is refused where it is written, so that
// no lowered model asks the run for it: a rate law the run has no integration for, a factor
// read from a law file, a rate on a mixing, a transfer without `extent` in a model that
// advances by extent, a stop on a pool that is empty at the start of a run by time, and a
// transfer that names no reservoir to draw from among several. A transfer whose reactant never
// reaches the reservoir it draws from is warned of (check_reactant_supply).
void check_run_support(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution);

}  // namespace ovm::sema
