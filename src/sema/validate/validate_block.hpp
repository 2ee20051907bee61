#pragma once

#include <cstdint>
#include <span>

#include "sema/schema/block_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// Checks one block against the schema of its kind and the model's facts; appends every
// finding to the context's diagnostics. Reserved kinds, TITLE and LAW are passed over.
// `properties` holds the property of each statement as resolution found it (one per statement,
// `no_property` for none); without it each is looked up here.
void validate_block(ValidationContext& context, const syntax::Block& block, const BlockSpec& kind,
                    std::span<const std::uint8_t> properties = {});

}  // namespace ovm::sema
