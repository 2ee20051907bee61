#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/engine_error.hpp"
#include "engine/simulation/simulation_state.hpp"

namespace ovm::engine {

// A fractionation factor a database supplies for one isotope system.
struct DatabaseFactor {
  ir::IsotopeId isotope = 0;
  double alpha = 1;
  std::string origin;  // the file and entry, as an error names them

  friend bool operator==(const DatabaseFactor&, const DatabaseFactor&) = default;
};

// The database name of what the process does: a transfer's mechanism, else its kind. Nothing
// for a mixing, which takes no factor.
std::optional<std::string_view> database_process_name(const ir::ProcessKind& kind);

// Asks the databases for a factor of every isotope system of the model, in model order, for
// which the process states no factor of its own, and notes each factor taken in the state.
// Nothing is asked when the process is a mixing, or when the databases hold neither a standard
// nor a factor and the process leaves no factor to them. A lookup that cannot choose between
// entries is an OV402 error, and so is one that finds nothing for a fractionation whose factor
// the process leaves to the databases.
std::variant<std::vector<DatabaseFactor>, EngineError> database_factors(SimulationState& state,
                                                                        const ir::Process& process,
                                                                        ir::SpeciesId source, ir::SpeciesId product);

}  // namespace ovm::engine
