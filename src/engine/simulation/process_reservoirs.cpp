/*
 * Resolves the reservoir a process draws from (`from`, else `location`) and the one it delivers
 * into (`into`, else the drawn one).
 */
#include "engine/simulation/process_reservoirs.hpp"

namespace ovm::engine {

std::optional<ir::ReservoirId> drawn_reservoir(const ir::Process& process) {
  return process.from ? process.from : process.location;
}

std::optional<ir::ReservoirId> delivered_reservoir(const ir::Process& process) {
  return process.into ? process.into : drawn_reservoir(process);
}

}  // namespace ovm::engine
