/*
 * Builds the starting simulation state from a model graph, after checking each capability the
 * model requires.
 */
#include "engine/simulation/prepare_run.hpp"

#include <string>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/phreeqc/phreeqc_locate.hpp"

namespace ovm::engine {

std::variant<SimulationState, EngineError> prepare_run(ir::ModelGraph model) {
  // The engine provides PHREEQC alone, and only when an executable can be found.
  for (const std::string& capability : model.requires_) {
    // Each "phreeqc" entry looks for the executable again. Any other capability, or phreeqc with
    // no executable found, stops at that entry; an empty list passes.
    if (capability == "phreeqc" && find_phreeqc_executable()) continue;
    return EngineError{backend_unavailable_code, diagnostics::fill_message("capability `{}` is not provided by this engine", {capability})};
  }

  SimulationState state;
  for (const ir::Reservoir& reservoir : model.reservoirs) {
    state.reservoirs.push_back(initial_reservoir_state(reservoir, model.isotopes));
  }
  // The model is moved in last, because the reservoir loop above still reads its isotopes.
  state.model = std::move(model);
  return state;
}

}  // namespace ovm::engine
