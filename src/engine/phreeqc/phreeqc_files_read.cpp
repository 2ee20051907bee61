/*
 * Lists the files each backend's PHREEQC run would read, in backend order. Each backend's input
 * path is resolved against the model folder. The database that choose_phreeqc_database would pick
 * follows it, flagged as a database.
 */
#include "engine/phreeqc/phreeqc_files_read.hpp"

#include <variant>

#include "engine/phreeqc/phreeqc_locate.hpp"

namespace ovm::engine {

namespace fs = std::filesystem;

fs::path backend_input_path(const ir::Backend& backend, const std::optional<fs::path>& model_directory) {
  return absolute_path(model_directory, backend.input_path);
}

std::vector<BackendPathRead> backend_paths_read(const ir::ModelGraph& graph, const std::optional<fs::path>& model_directory) {
  std::vector<BackendPathRead> paths;
  // The executable is looked up once, and only when there are backends. Without it, every input is
  // still listed but no database is.
  std::optional<fs::path> executable = graph.backends.empty() ? std::nullopt : find_phreeqc_executable();
  for (const ir::Backend& backend : graph.backends) {
    paths.push_back({backend_input_path(backend, model_directory), false});
    if (!executable) continue;
    std::variant<fs::path, EngineError> database = choose_phreeqc_database(backend, model_directory, *executable);
    // A backend whose database choice fails with an EngineError adds no database entry.
    if (const fs::path* chosen = std::get_if<fs::path>(&database)) paths.push_back({*chosen, true});
  }
  return paths;
}

}  // namespace ovm::engine
