#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "engine/base/engine_error.hpp"
#include "engine/simulation/database_factors.hpp"
#include "engine/simulation/fractionation.hpp"
#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// Moves `fraction` of the source reservoir's pool of `source` into the destination reservoir's
// pool of `product`, fractionating on the way every isotope system that has a factor: the
// process's own factors first, in their order, then those the databases supply for the other
// systems. Every factor must be a finite alpha above 0, whether or not the source pool has a
// delta it would change; another ends the call with an error naming the process, the isotope
// system and where the factor came from. The source reservoir is `from`, else `location`; the
// destination `into`, else the source reservoir. A missing source pool, or one whose amount is
// at or below 0, makes the call do nothing. A source pool the call empties keeps no delta, and
// a product pool that receives nothing keeps its deltas as they were. Changes are made in place
// as they go, so an error leaves the state half changed: the run then ends.
std::optional<EngineError> apply_process(SimulationState& state, const ir::Process& process, ir::SpeciesId source,
                                         ir::SpeciesId product, double fraction);

// What the calls of one process with one source and product act on, found by the first call
// that gets to each and kept for the calls after it on the same state: the pools (which stay
// where they are, as pools live in maps and no run removes one) and the database factors
// (which depend on nothing a run changes). A missing source pool is looked up again, since
// another process may create it.
struct ProcessTarget {
  // A factor a call takes, in the order the calls take them: the process's own, then those of
  // the databases. The alpha of a constant or a database entry is read once, here.
  struct Factor {
    ir::IsotopeId isotope = 0;
    double alpha = 1;                                // unless `evaluated`
    const ir::FractionationFactor* own = nullptr;    // null for a database's
    std::size_t database = 0;                        // its entry in `database_factors`, for a database's
    bool evaluated = false;                          // an own factor read afresh at every call: a law
    // The remainder's scale of the last call that fractionated, with the share and alpha it is
    // for: the steps of a run mostly react one share with one alpha.
    struct Scale {
      double share = std::numeric_limits<double>::quiet_NaN();
      double alpha = std::numeric_limits<double>::quiet_NaN();
      double value = 1;
    } scale;
  };

  PoolState* source = nullptr;
  PoolState* product = nullptr;  // set with the factors and the form, once the source acts
  ir::ReservoirId delivered = 0;  // the product pool's reservoir, set with it
  bool kinds_agree = false;       // both pools hold matter of one kind, which neither changes again
  std::optional<std::vector<DatabaseFactor>> database_factors;
  std::vector<Factor> factors;
  FractionationForm form = FractionationForm::Rayleigh;
};

// The pool a process draws `species` from: that of its source reservoir (`from`, else
// `location`), or null where the process names neither or the reservoir holds no such pool.
const PoolState* drawn_pool(const SimulationState& state, const ir::Process& process, ir::SpeciesId species);

// As above, reusing and completing `target`, which only calls on `state` with the same
// process, source and product may share.
std::optional<EngineError> apply_process(SimulationState& state, const ir::Process& process, ir::SpeciesId source,
                                         ir::SpeciesId product, double fraction, ProcessTarget& target);

}  // namespace ovm::engine
