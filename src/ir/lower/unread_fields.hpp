#pragma once

#include <optional>

#include "ir/graph/model_graph.hpp"
#include "sema/schema/unread_by_progress.hpp"

namespace ovm::ir {

// The graph's side of `sema::unread_by_progress`, which names the fields lowering fills and the
// run does not read under one progress: whether the graph holds a field of that table (a
// field added there without a case here fails to compile).
bool holds_field(const ModelGraph& graph, sema::LoweredField field);

// The progress the graph's run takes, as the table reads one: true by extent, false by time,
// none when the graph holds no simulation and so runs nothing.
std::optional<bool> runs_by_extent(const ModelGraph& graph);

}  // namespace ovm::ir
