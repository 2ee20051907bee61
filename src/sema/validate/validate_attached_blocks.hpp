#pragma once

#include <cstdint>
#include <vector>

#include "sema/resolve/resolution.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A process takes one FRACTIONATION block per isotope system and one KINETICS block: lowering
// would let a later block replace the earlier whole, so a second is refused at its header.
// The blocks are met in the walk of the block checks, while their lines are at hand, and judged
// in a walk of their own after it: a large model's index of attachments is far larger than the
// caches, and its lookups are best made one right after another.
class AttachedBlocks {
 public:
  AttachedBlocks(const syntax::ParseOutput& tree, const Resolution& resolution);
  // Notes the attachment of one block of a known kind; run on every such block in file order.
  void meet_block(const BlockSpec& kind, const syntax::Block& block);
  // Reports each second block of an attachment.
  void finish(ValidationContext& context) const;

 private:
  // A block that attaches to something: the hash of its attachment, and its place in the tree.
  struct Met {
    std::uint32_t hash;
    std::uint32_t place;
  };

  const syntax::ParseOutput& tree_;
  const Resolution& resolution_;
  std::vector<Met> met_;  // in file order
};

}  // namespace ovm::sema
