#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "ir/graph/model_graph.hpp"

namespace ovm::engine {

// The input file a backend hands PHREEQC: its path from the lowered model's folder.
std::filesystem::path backend_input_path(const ir::Backend& backend,
                                         const std::optional<std::filesystem::path>& model_directory);

struct BackendPathRead {
  std::filesystem::path path;
  bool database;  // the database PHREEQC is handed, else the input
};

// What the backends' runs read, in backend order: each one's input, and the database it would
// run with when PHREEQC and that database are found (else the run stops before reading it).
std::vector<BackendPathRead> backend_paths_read(const ir::ModelGraph& graph,
                                                      const std::optional<std::filesystem::path>& model_directory);

}  // namespace ovm::engine
