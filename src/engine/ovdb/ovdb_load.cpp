#include "engine/ovdb/ovdb_load.hpp"

#include <algorithm>
#include <system_error>

#include "engine/ovdb/ovdb_read.hpp"
#include "engine/ovdb/ovdb_resolve.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// Folders nest no deeper than this in a database tree; a loop of links ends here.
constexpr int deepest_folder = 40;

void add_paths_read(const fs::path& path, int depth, std::vector<fs::path>& paths) {
  std::error_code error;
  if (depth >= deepest_folder || !fs::is_directory(path, error)) {
    paths.push_back(path);
    return;
  }
  for (const fs::path& entry : database_entries(path).value_or(std::vector<fs::path>{})) {
    add_paths_read(entry, depth + 1, paths);
  }
}

}  // namespace

std::variant<DatabaseSet, EngineError> load_databases(const ir::ModelGraph& graph,
                                                      const std::optional<std::filesystem::path>& model_directory,
                                                      std::vector<std::string>& said) {
  DatabaseSet set;
  // Only the name is read: what the build recorded is never trusted.
  for (const ir::DatabaseRef& database : graph.provenance.databases) {
    ResolvedDatabase resolved = resolve_database(model_directory, database.path);
    for (std::string& sentence : resolved.passed_over) {
      if (std::find(said.begin(), said.end(), sentence) == said.end()) said.push_back(std::move(sentence));
    }
    if (std::optional<EngineError> error = read_database_path(set, resolved.path)) return std::move(*error);
  }
  // A standard or factor the model meant may be among what the files hold and the run does not
  // read: said with what the search passed over.
  for (std::string& sentence : set.left_unread) said.push_back(std::move(sentence));
  set.left_unread.clear();
  return set;
}

std::vector<fs::path> database_paths_read(const ir::ModelGraph& graph, const std::optional<fs::path>& model_directory) {
  std::vector<fs::path> paths;
  for (const ir::DatabaseRef& database : graph.provenance.databases) {
    add_paths_read(resolve_database_path(model_directory, database.path), 0, paths);
  }
  return paths;
}

}  // namespace ovm::engine
