/*
 * Chooses the closed fractionation form only for an equilibrium process that is not an open
 * system, and the Rayleigh form otherwise.
 */
#include "engine/simulation/fractionation.hpp"

namespace ovm::engine {

FractionationForm fractionation_form(const ir::Process& process) {
  if (!process.open_system && process.regime == ir::Regime::Equilibrium) return FractionationForm::Closed;
  return FractionationForm::Rayleigh;
}

}  // namespace ovm::engine
