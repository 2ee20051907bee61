#include <cstdint>
#include <span>

#include "diagnostics/internal_error.hpp"
#include "sema/analysis/analysis.hpp"
#include "sema/validate/validate_attached_blocks.hpp"
#include "sema/validate/validate_block.hpp"
#include "sema/validate/validate_facts.hpp"
#include "sema/validate/validate_model_lists.hpp"
#include "sema/validate/validate_operands.hpp"
#include "sema/validate/validate_parameter_cycles.hpp"
#include "sema/validate/validate_progress_reads.hpp"
#include "sema/validate/validate_references.hpp"
#include "sema/validate/validate_run_support.hpp"

namespace ovm::sema {

diagnostics::Diagnostics validate_model(const syntax::ParseOutput& tree, const Resolution& resolution) {
  if (resolution.blocks.size() != tree.blocks.size()) {
    diagnostics::internal_error("the resolution does not hold one entry per block of the tree");
  }
  // Every fact first, so that a block sees declarations written after it.
  ValidationContext context = gather_model_facts(tree, resolution);
  // The statements' properties as resolution found them, read when they are one per statement
  // of the blocks of a kind; a resolution made otherwise (by hand, in a test) has them looked up.
  PropertyWalk properties(tree, resolution);
  // The checks that read one block at a time run in the walk of the block checks, while the
  // block's lines are at hand: a large model's tree is far larger than the caches, and a walk of
  // its own had each check read the whole tree from memory again. Each keeps its findings apart,
  // and below they are put in the order one walk per check would make them in.
  ReferenceNames reference_names(context, tree, resolution);
  diagnostics::Diagnostics references;
  AttachedBlocks attached_blocks(tree, resolution);
  diagnostics::Diagnostics operands;
  RunSupport run_support(tree, resolution);
  const ProgressReads progress_reads(tree, resolution);
  diagnostics::Diagnostics unread;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (kind == nullptr) continue;
    const syntax::Block& block = tree.blocks[i];
    std::span<const std::uint8_t> found = properties.take(block.statements.size());
    validate_block(context, block, *kind, found);
    // What lowering reads by name across blocks: each must have something to read.
    collect_into(context, references, [&] { check_block_references(context, reference_names, *kind, block, found); });
    attached_blocks.meet_block(*kind, block);
    collect_into(context, operands, [&] { check_block_operands(context, *kind, block); });
    run_support.check_block(context, *kind, block);
    collect_into(context, unread, [&] { progress_reads.check_block(context, *kind, block); });
  }
  diagnostics::append_diagnostics(context.diagnostics, std::move(references));
  attached_blocks.finish(context);
  check_listed_reservoirs(context, tree, resolution);
  diagnostics::append_diagnostics(context.diagnostics, std::move(operands));
  check_parameter_cycles(context, resolution);
  run_support.finish(context);
  diagnostics::append_diagnostics(context.diagnostics, std::move(unread));
  return std::move(context.diagnostics);
}

}  // namespace ovm::sema
