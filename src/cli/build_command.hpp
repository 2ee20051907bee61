#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cli/console.hpp"
#include "ir/graph/model_graph.hpp"
#include "sema/schema/profile.hpp"

namespace ovm::cli {

// Lowers the first file into a lowered-model file, written to `output` or beside the source,
// and prints the path written.
int cmd_build(std::span<const std::string> positionals, const std::optional<std::string>& output,
              sema::Profile profile, Console& console);

// Writes the graph's JSON to `target` as it is made and returns the build's status: 0, 1 when
// the file would reach `size_limit` bytes (run reads none so large; nothing is then written), 2
// when the file cannot be written, 3 when the graph does not serialise. Each failure is
// reported on the standard error.
int write_lowered_model(const std::string& source_path, const std::string& target, const ir::ModelGraph& graph,
                        std::uint64_t size_limit, Console& console);

// "<stem>.ovmir.json" in the source's directory, or in the current one for a bare file name;
// the stem is "model" when the path names no file.
std::string ir_output_path(const std::string& source_path);

}  // namespace ovm::cli
