#pragma once

#include <vector>

#include "diagnostics/diagnostic.hpp"
#include "sema/resolve/resolution.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/validate/process_places.hpp"
#include "sema/validate/validate_context.hpp"
#include "sema/validate/validate_reactant_supply.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// What the language can say and the run cannot apply is refused where it is written, so that
// no lowered model asks the run for it: a rate law the run has no integration for, a factor
// read from a law file, a rate on a mixing, a transfer without `extent` in a model that
// advances by extent, a stop on a pool that is empty at the start of a run by time, and a
// transfer that names no reservoir to draw from among several. A transfer whose reactant never
// reaches the reservoir it draws from is warned of (check_reactant_supply).
// The checks run block by block, in file order (check_block), then over the whole model
// (finish). Each check keeps its findings apart until then, so that they follow one another as
// if each check had walked the model alone.
class RunSupport {
 public:
  RunSupport(const syntax::ParseOutput& tree, const Resolution& resolution);
  // The walk's finder points into the index the checks hold.
  RunSupport(const RunSupport&) = delete;
  RunSupport& operator=(const RunSupport&) = delete;
  // The checks of one block of a known kind.
  void check_block(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block);
  // After the last block: the checks that read the whole model, and every finding in order.
  void finish(ValidationContext& context);

 private:
  const syntax::ParseOutput& tree_;
  const Resolution& resolution_;
  const ReservoirIndex reservoirs_;
  ReservoirsInWalk in_walk_;  // over reservoirs_
  std::vector<ModelProcess> processes_;     // the model's processes, in file order
  std::vector<const syntax::Block*> models_;  // the MODEL blocks, in file order
  std::vector<Starved> starved_;
  // The findings of the kinetics and fractionation checks, of where transfers draw from, and of
  // the kinds of amount they move.
  diagnostics::Diagnostics by_block_;
  diagnostics::Diagnostics places_;
  diagnostics::Diagnostics kinds_;
};

}  // namespace ovm::sema
