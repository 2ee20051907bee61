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
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (kind == nullptr) continue;
    validate_block(context, tree.blocks[i], *kind, properties.take(tree.blocks[i].statements.size()));
  }
  // What lowering reads by name across blocks: each must have something to read.
  check_references(context, tree, resolution);
  check_attached_blocks(context, tree, resolution);
  check_listed_reservoirs(context, tree, resolution);
  check_operands(context, tree, resolution);
  check_parameter_cycles(context, tree, resolution);
  check_run_support(context, tree, resolution);
  check_progress_reads(context, tree, resolution);
  return std::move(context.diagnostics);
}

}  // namespace ovm::sema
