/*
 * Filesystem helpers for finding a model's files, reporting failure through return values by using
 * the error_code overloads. A listing is read once and then filtered by extension, compared in any
 * ASCII case.
 */
#include "engine/base/file_listing.hpp"

#include <string>
#include <system_error>

#include "diagnostics/text_match.hpp"

namespace ovm::engine {

namespace fs = std::filesystem;

std::optional<std::vector<fs::path>> list_directory(const fs::path& directory) {
  std::error_code error;
  fs::directory_iterator it(directory, error);
  if (error) return std::nullopt;
  std::vector<fs::path> listing;
  // An error while advancing ends the loop and keeps the entries already read.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) break;
    listing.push_back(it->path());
  }
  return listing;
}

bool has_extension_folded(const fs::path& entry, std::string_view extension) {
  std::string name = entry.filename().string();
  std::size_t dot = name.rfind('.');
  // A dot at index 0 marks a hidden name such as ".ovm", not an extension; "a." has an empty
  // extension.
  if (dot == std::string::npos || dot == 0) return false;
  return diagnostics::equals_ascii_folded(std::string_view(name).substr(dot + 1), extension);
}

std::vector<fs::path> entries_with_extension(const std::vector<fs::path>& listing, std::string_view extension) {
  std::vector<fs::path> files;
  for (const fs::path& entry : listing) {
    if (has_extension_folded(entry, extension)) files.push_back(entry);
  }
  return files;
}

bool is_existing_directory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool is_existing_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

bool names_no_folder(std::string_view name) { return name.find_first_of("/\\") == std::string_view::npos; }

}  // namespace ovm::engine
