#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/engine_error.hpp"
#include "engine/ovdb/ovdb_records.hpp"
#include "ir/graph/model_graph.hpp"

namespace ovm::engine {

// Resolves and reads every database the model names, in the model's order. Nothing is
// de-duplicated; the first error discards the set. Adds to `said` what the run says of its
// databases in OV111 warnings: what the search for each bare name passed over near the program
// (each sentence once), whether or not the load then fails, and then the entries the files hold
// that the run leaves out (the set's `left_unread`, moved there).
std::variant<DatabaseSet, EngineError> load_databases(const ir::ModelGraph& graph,
                                                      const std::optional<std::filesystem::path>& model_directory,
                                                      std::vector<std::string>& said);

// The paths `load_databases` would read, in its order: each database the model names, a
// directory standing for the entries read from it (and so on below). What cannot be read is
// listed as it is named; the load reports it.
std::vector<std::filesystem::path> database_paths_read(const ir::ModelGraph& graph,
                                                       const std::optional<std::filesystem::path>& model_directory);

}  // namespace ovm::engine
