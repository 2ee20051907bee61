#pragma once

#include <optional>
#include <span>

#include "sema/validate/process_places.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A transfer whose reactant no pool of its source reservoir holds (no species line of that
// name) and that nothing can bring there never reacts: its reactant is most often misspelled.
// It gets an OV306 warning at its `reactant` value, with the species the reservoir holds as
// the help. Matter may arrive by a process that delivers it there (its product, sorbent or
// second phase, into its destination), or by a mixing into the reservoir from a source that
// holds it or may receive it in turn. The searches take steps in proportion to the model
// together; a species whose search runs out is taken to arrive, so the warning is only given
// where nothing can bring the reactant.
// The transfers found starved below are the ones given, in file order.
struct Starved {
  const syntax::Block* process;
  const syntax::Value* reactant;
  const syntax::Block* source;
};

void check_reactant_supply(ValidationContext& context, std::span<const Starved> starved,
                           std::span<const ModelProcess> processes, const ReservoirIndex& reservoirs);

// A transfer (no mixing) whose source reservoir has no line of its reactant: `reactant` is the
// counted `reactant` value, `source` the reservoir its places draw from (null for none). The
// run's checks read both for each transfer already, and hand them over.
std::optional<Starved> starved_transfer(const syntax::Block& process, const syntax::Value* reactant,
                                        const syntax::Block* source);

}  // namespace ovm::sema
