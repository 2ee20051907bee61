#pragma once

#include <optional>

#include "ir/graph/graph_ids.hpp"
#include "ir/graph/graph_processes.hpp"

namespace ovm::engine {

// The reservoir a process draws from: `from`, else `location`; none when it names neither.
std::optional<ir::ReservoirId> drawn_reservoir(const ir::Process& process);

// The reservoir a process delivers into: `into`, else the one it draws from; none when it
// names neither of those.
std::optional<ir::ReservoirId> delivered_reservoir(const ir::Process& process);

}  // namespace ovm::engine
