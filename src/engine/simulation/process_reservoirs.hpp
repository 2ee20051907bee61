#pragma once

#include <optional>

#include "ir/graph/graph_ids.hpp"
#include "ir/graph/graph_processes.hpp"

namespace ovm::engine {

// The reservoir a process draws from: `from`, else `location`; none when it names neither.
inline std::optional<ir::ReservoirId> drawn_reservoir(const ir::Process& process) {
  return process.from ? process.from : process.location;
}

// The reservoir a process delivers into: `into`, else the one it draws from; none when it
// names neither of those.
inline std::optional<ir::ReservoirId> delivered_reservoir(const ir::Process& process) {
  return process.into ? process.into : drawn_reservoir(process);
}

}  // namespace ovm::engine
