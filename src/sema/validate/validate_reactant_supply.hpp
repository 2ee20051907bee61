#pragma once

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
void check_reactant_supply(ValidationContext& context, std::span<const ModelProcess> processes,
                           const ReservoirIndex& reservoirs);

}  // namespace ovm::sema
