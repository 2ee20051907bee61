#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "ir/graph/model_graph.hpp"

namespace ovm::cli {

// The source's folder as seen from the folder a lowered model is written to; none when they
// are one folder however they are spelled (then nothing is rewritten).
std::optional<std::filesystem::path> source_seen_from(const std::filesystem::path& source_directory,
                                                      const std::filesystem::path& output_directory);

// Rewrites the relative paths a lowered model records (isotope databases, PHREEQC inputs and
// databases) so that, read from the folder it is written to, they name what the source named.
// Absolute paths stay, and so does a database name without a folder that is not beside the
// source: the run searches for it elsewhere as it would have.
void relocate_paths(ir::ModelGraph& graph, const std::filesystem::path& source_directory,
                    const std::filesystem::path& output_directory);

}  // namespace ovm::cli
