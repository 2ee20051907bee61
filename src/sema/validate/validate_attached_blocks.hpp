#pragma once

#include <cstdint>
#include <vector>

#include "sema/names/name_index.hpp"
#include "sema/resolve/resolution.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A process takes one FRACTIONATION block per isotope system and one KINETICS block: lowering
// would let a later block replace the earlier whole, so a second is refused at its header.
// Run on every block of a known kind of the tree, in file order.
class AttachedBlocks {
 public:
  AttachedBlocks(const syntax::ParseOutput& tree, const Resolution& resolution);
  void check_block(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block);

 private:
  const syntax::ParseOutput& tree_;
  const Resolution& resolution_;
  std::vector<std::uint32_t> attached_;  // the places in the tree of the blocks met that attach
  NameIndex by_attachment_;              // positions in `attached_`, by their attachment's hash
};

}  // namespace ovm::sema
