/*
 * Runs one lowering pass over a file's blocks. `lower_blocks` walks the blocks, their resolved
 * kinds and their pass numbers together by position and hands each block of the requested pass to
 * `lower_block`. `lower_block` then picks the lowering by the resolved kind. Kinds that no pass
 * lowers fall through and change nothing.
 */
#include "ir/lower/lower_blocks.hpp"

namespace ovm::ir {

namespace {

// Every kind has its case: one a pass lowers calls its lowering, the others are left.
void lower_block(LoweringContext& context, const syntax::Block& block, const sema::BlockSpec& kind) {
  using enum sema::BlockKind;
  // The switch has no default, so a kind that no case names also returns without lowering
  // anything.
  switch (kind.kind) {
    case Units:
      // Of all the lowerings, only the units one is handed the resolved spec itself; every other
      // one gets just the block.
      return lower_units(context, block, kind);
    case Title:
      return lower_title(context, block);
    case Meta:
      return lower_meta(context, block);
    case Database:
      return lower_database(context, block);
    case Conditions:
      return lower_conditions(context, block);
    case Standard:
      return lower_standard(context, block);
    case Phreeqc:
      return lower_phreeqc(context, block);
    case Parameters:
      return lower_parameters(context, block);
    case Species:
      return lower_species(context, block);
    case Isotopes:
      return lower_isotopes(context, block);
    case Reservoir:
      return lower_reservoir(context, block);
    case Sample:
      return lower_sample(context, block);
    case Process:
      return lower_process(context, block);
    case Fractionation:
      return lower_fractionation(context, block);
    case Kinetics:
      return lower_kinetics(context, block);
    case Model:
      return lower_simulation(context, block);
    case Identify:
      return lower_identify(context, block);
    case Output:
      return lower_output(context, block);
    case Export:
      return lower_export(context, block);
    // No pass reaches these: `left_unread` excuses each whole.
    case Law:
    case Rayleigh:
    case Adsorption:
    case Exchange:
    case Solution:
    case Initial:
    case Dataset:
    case Fit:
    case MonteCarlo:
    case Sensitivity:
    case Plot:
    case Report:
      return;
  }
}

}  // namespace

void lower_blocks(LoweringContext& context, const std::vector<syntax::Block>& blocks,
                  std::span<const sema::BlockSpec* const> kinds, std::span<const std::uint8_t> passes,
                  std::uint8_t pass) {
  // The loop stops at the shortest of the three sequences. With 5 blocks but 4 kinds, for example,
  // the fifth block is not lowered in any pass.
  for (std::size_t i = 0; i < blocks.size() && i < kinds.size() && i < passes.size(); ++i) {
    // A block whose kind did not resolve has a null entry and is skipped in every pass.
    if (passes[i] == pass && kinds[i] != nullptr) lower_block(context, blocks[i], *kinds[i]);
  }
}

}  // namespace ovm::ir
