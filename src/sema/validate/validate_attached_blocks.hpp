#pragma once

#include "sema/resolve/resolution.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A process takes one FRACTIONATION block per isotope system and one KINETICS block: lowering
// would let a later block replace the earlier whole, so a second is refused at its header.
void check_attached_blocks(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution);

}  // namespace ovm::sema
