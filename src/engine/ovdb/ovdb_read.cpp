/*
 * Reads resolved database paths into a DatabaseSet. read_database_path sends a directory to
 * read_database_directory, which lists its .ovdb entries in name order and hands each back to
 * read_database_path. Anything else goes to read_database_file, which parses the file's text into
 * the set. The set is filled in place, so entries read before an error stay in it. The first error
 * is returned at once, and nothing after it is read.
 */
#include "engine/ovdb/ovdb_read.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <variant>

#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/ovdb/ovdb_parse.hpp"
#include "files/text_file.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

std::optional<EngineError> read_database_directory(DatabaseSet& set, const fs::path& directory) {
  std::optional<std::vector<fs::path>> files = database_entries(directory);
  if (!files) {
    // The listing gives no detail of its failure, so only the path is named.
    return EngineError{database_error_code, diagnostics::display_text(directory.string()) + " cannot be read"};
  }
  for (const fs::path& file : *files) {
    // Each entry goes back through read_database_path, so an entry that is itself a directory is
    // read as one.
    if (std::optional<EngineError> error = read_database_path(set, file)) return error;
  }
  return std::nullopt;
}

std::optional<EngineError> read_database_file(DatabaseSet& set, const fs::path& path) {
  // Read by its bytes, shown in messages with every ill-formed sequence replaced.
  std::string shown = diagnostics::display_text(path.string());
  std::variant<std::string, files::FileError> text = files::read_text_file(path.string());
  if (const auto* failure = std::get_if<files::FileError>(&text)) {
    return EngineError{database_error_code, shown + ": " + failure->reason};
  }
  return parse_database_text(set, shown, std::get<std::string>(text));
}

}  // namespace

std::optional<fs::path> find_database_file(const fs::path& entry) {
  if (!has_extension_folded(entry, "ovdb")) return std::nullopt;
  return entry;
}

std::vector<fs::path> collect_database_files(const std::vector<fs::path>& listing) {
  return entries_with_extension(listing, "ovdb");
}

std::optional<std::vector<fs::path>> database_entries(const fs::path& directory) {
  std::optional<std::vector<fs::path>> listing = list_directory(directory);
  if (!listing) return std::nullopt;
  // Sorting byte by byte on names puts every uppercase letter before any lowercase one, so
  // "Z.ovdb" is read before "a.ovdb".
  std::vector<fs::path> files = collect_database_files(*listing);
  // All lie in one directory, so comparing names is the byte order of the whole paths.
  std::sort(files.begin(), files.end(),
            [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
  return files;
}

std::optional<EngineError> read_database_path(DatabaseSet& set, const fs::path& path) {
  std::error_code error;
  // When the check itself fails it returns false, so the path is read as a file and the file read
  // reports why.
  if (fs::is_directory(path, error)) return read_database_directory(set, path);
  return read_database_file(set, path);
}

}  // namespace ovm::engine
