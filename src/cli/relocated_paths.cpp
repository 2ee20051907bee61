#include "cli/relocated_paths.hpp"

#include <system_error>

#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;

// The folder as the file system reaches it, links followed, so that ".." steps where the
// run's opening of the path will step.
fs::path physical(const fs::path& directory) {
  fs::path given = directory.empty() ? fs::path(".") : directory;
  std::error_code error;
  fs::path resolved = fs::weakly_canonical(given, error);
  if (!error) return resolved;
  fs::path absolute = fs::absolute(given, error);
  return error ? given.lexically_normal() : absolute.lexically_normal();
}

// Whether the run would read `written` from the model's folder, and so must be led back to
// the source's: not an absolute path, nor a searched name that is not beside the source.
bool read_beside_the_model(const std::string& written, const fs::path& source_directory, bool searched) {
  if (written.empty() || fs::path(written).is_absolute()) return false;
  if (!searched || !engine::names_no_folder(written)) return true;
  std::error_code error;
  return fs::exists(source_directory / written, error);
}

void relocate(std::string& written, const fs::path& source_directory, const fs::path& prefix, bool searched) {
  if (!read_beside_the_model(written, source_directory, searched)) return;
  written = (prefix / written).string();
}

}  // namespace

std::optional<fs::path> source_seen_from(const fs::path& source_directory, const fs::path& output_directory) {
  fs::path source = physical(source_directory);
  fs::path output = physical(output_directory);
  if (source == output) return std::nullopt;
  fs::path relative = source.lexically_relative(output);
  return relative.empty() ? source : relative;
}

void relocate_paths(ir::ModelGraph& graph, const fs::path& source_directory, const fs::path& output_directory) {
  std::optional<fs::path> prefix = source_seen_from(source_directory, output_directory);
  // A folder name that is not text cannot go into the lowered model; its paths stay as written.
  if (!prefix || !diagnostics::is_valid_utf8(prefix->string())) return;
  for (ir::DatabaseRef& database : graph.provenance.databases) {
    relocate(database.path, source_directory, *prefix, true);
  }
  for (ir::Backend& backend : graph.backends) {
    relocate(backend.input_path, source_directory, *prefix, false);
    if (backend.database) relocate(*backend.database, source_directory, *prefix, true);
  }
}

}  // namespace ovm::cli
