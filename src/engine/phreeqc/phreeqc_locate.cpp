/*
 * Finds the PHREEQC executable and the database a backend runs with. OVM_PHREEQC and
 * OVM_PHREEQC_DATABASE win when they name an existing regular file. A set but unusable value ends
 * the search rather than falling back to another file. Otherwise the executable is probed by bare
 * name and located on PATH. Database folders are then sought in its directory and up to three
 * ancestors, and in those of a symbolic link's target. choose_phreeqc_database combines these and
 * turns each failure into an EngineError that says where it looked.
 */
#include "engine/phreeqc/phreeqc_locate.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"
#include "engine/phreeqc/phreeqc_child.hpp"
#include "engine/base/run_codes.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 2> probe_names = {"phreeqc", "phreeqc.exe"};
constexpr const char* database_directory_name = "database";
constexpr const char* default_database_name = "phreeqc.dat";
constexpr const char* unix_install_databases = "share/doc/phreeqc/database";

// A bare database name: the directory near the executable first, then beside the model.
fs::path named_database(const std::string& name, const std::optional<fs::path>& model_directory,
                        const fs::path& executable) {
  // Only a name that names_no_folder accepts is tried near the executable; any other name goes
  // straight to absolute_path.
  if (names_no_folder(name)) {
    if (std::optional<fs::path> directory = find_phreeqc_database_dir(executable)) {
      fs::path near = *directory / name;
      if (is_existing_file(near)) return near;
    }
  }
  // This result need not exist; choose_phreeqc_database checks it and explains both places looked.
  return absolute_path(model_directory, name);
}

std::optional<fs::path> default_database(const fs::path& executable) {
  if (std::optional<std::string> named = environment_file(phreeqc_database_variable)) return fs::path(*named);
  // A variable set to a missing file yields nothing here rather than the folder's phreeqc.dat, so
  // choose_phreeqc_database reports the setting instead of quietly using another file.
  if (unusable_setting(phreeqc_database_variable)) return std::nullopt;
  if (std::optional<fs::path> directory = find_phreeqc_database_dir(executable)) {
    fs::path candidate = *directory / default_database_name;
    if (is_existing_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::string shown_folder(const fs::path& folder) {
  // An empty folder is the current directory, which database_search_folders gives for a bare name
  // not found on PATH.
  return folder.empty() ? "." : diagnostics::display_text(folder.string());
}

// The folder that held no default database, or every folder looked in.
std::string where_databases_were_sought(const fs::path& executable) {
  // When a database folder exists, only that folder is named; otherwise every search folder is
  // listed.
  if (std::optional<fs::path> directory = find_phreeqc_database_dir(executable)) {
    return shown_folder(*directory) + " holds no " + default_database_name;
  }
  std::string folders;
  for (const fs::path& folder : database_search_folders(executable)) {
    if (!folders.empty()) folders += ", ";
    folders += shown_folder(folder);
  }
  return std::string("looked for ") + database_directory_name + " and " + unix_install_databases + " in " + folders;
}

}  // namespace

EngineError missing_file_error(const fs::path& path) {
  return EngineError{backend_failure_code, diagnostics::display_text(path.string()) + " does not exist"};
}

std::optional<std::string> environment_file(const char* variable) {
  const char* value = std::getenv(variable);
  if (value == nullptr) return std::nullopt;
  std::string text(value);
  // A value that is not valid UTF-8 counts as unset, here and in unusable_setting alike.
  if (!diagnostics::is_valid_utf8(text) || !is_existing_file(text)) return std::nullopt;
  return text;
}

std::optional<std::string> unusable_setting(const char* variable) {
  const char* value = std::getenv(variable);
  // The complement of environment_file for a value that is set and valid.
  if (value == nullptr || !diagnostics::is_valid_utf8(value) || is_existing_file(value)) return std::nullopt;
  std::error_code error;
  // The error_code overloads keep a failing status query from throwing. fs::exists reports false
  // on error, so such a value is described as not existing.
  std::string why = !fs::exists(value, error) ? "does not exist"
                    : fs::is_directory(value, error) ? "is a directory"
                                                     : "is not a regular file";
  return "`" + std::string(variable) + "` is set to `" + value + "`, which " + why;
}

std::optional<fs::path> find_phreeqc_executable() {
  if (std::optional<std::string> named = environment_file(phreeqc_variable)) return fs::path(*named);
  // A setting that names nothing is never passed over for another program.
  if (unusable_setting(phreeqc_variable)) return std::nullopt;
  for (const char* name : probe_names) {
    // The bare probe name is returned, not a resolved path; located_on_path resolves it when
    // database folders are needed.
    if (probe_program(name)) return fs::path(name);
  }
  return std::nullopt;
}

namespace {

// Where a bare name that the probe started lives: the first directory of PATH that holds a
// regular file of that name; the bare name itself when none does.
fs::path located_on_path(const fs::path& executable) {
  // A name with a folder is used as given.
  if (executable.has_parent_path()) return executable;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return executable;
  std::string_view entries(path);
  while (true) {
    std::size_t colon = entries.find(':');
    std::string_view entry = entries.substr(0, colon);
    // Empty PATH entries are skipped. For PATH "/a::/b", the candidates are /a/phreeqc, then
    // /b/phreeqc, and then the bare name is returned.
    if (!entry.empty()) {
      fs::path candidate = fs::path(entry) / executable;
      if (is_existing_file(candidate)) return candidate;
    }
    if (colon == std::string_view::npos) return executable;
    entries.remove_prefix(colon + 1);
  }
}

}  // namespace

std::vector<fs::path> database_search_folders(const fs::path& executable) {
  fs::path located = located_on_path(executable);
  std::vector<fs::path> folders;
  auto add_with_ancestors = [&](fs::path directory) {
    // The directory and at most three ancestors. For /opt/phreeqc/bin this gives /opt/phreeqc/bin,
    // /opt/phreeqc, /opt and /, and stops early at the root, whose parent is itself.
    for (int tries = 0; tries < 4; ++tries) {
      // Folders already listed are skipped, so a link target sharing ancestors with the link adds
      // only new folders.
      if (std::find(folders.begin(), folders.end(), directory) == folders.end()) folders.push_back(directory);
      // An empty path has an empty parent, so it is added once and the walk ends.
      if (directory.empty()) break;
      fs::path parent = directory.parent_path();
      if (parent == directory) break;
      directory = parent;
    }
  };
  add_with_ancestors(located.parent_path());
  // A link on PATH (/usr/local/bin/phreeqc) to the program inside its own distribution.
  std::error_code error;
  if (fs::is_symlink(located, error)) {
    fs::path real = fs::canonical(located, error);
    // When canonical fails, only the link's own folders are searched.
    if (!error) add_with_ancestors(real.parent_path());
  }
  return folders;
}

std::optional<fs::path> find_phreeqc_database_dir(const fs::path& executable) {
  for (const fs::path& directory : database_search_folders(executable)) {
    // A folder "database" beside the program, as in PHREEQC's own distribution, or where a
    // Unix install puts the databases: PREFIX/share/doc/phreeqc/database beside PREFIX/bin.
    for (const fs::path& candidate : {directory / database_directory_name, directory / unix_install_databases}) {
      if (is_existing_directory(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

fs::path absolute_path(const std::optional<fs::path>& base, const std::string& path) {
  fs::path given(path);
  // An absolute path ignores `base`, and so does an absolute base after joining: the current
  // directory joined with /m/in.pqi stays /m/in.pqi.
  if (given.is_absolute()) return given;
  fs::path joined = base ? *base / given : given;
  std::error_code error;
  fs::path current = fs::current_path(error);
  // When the current directory cannot be read, the joined path is returned, possibly still
  // relative.
  return error ? joined : current / joined;
}

std::variant<fs::path, EngineError> choose_phreeqc_database(const ir::Backend& backend,
                                                            const std::optional<fs::path>& model_directory,
                                                            const fs::path& executable) {
  fs::path chosen;
  if (backend.database) {
    chosen = named_database(*backend.database, model_directory, executable);
  } else if (std::optional<fs::path> found = default_database(executable)) {
    chosen = std::move(*found);
  } else if (std::optional<std::string> unusable = unusable_setting(phreeqc_database_variable)) {
    return EngineError{backend_unavailable_code, *unusable + "; set it to a PHREEQC database file or unset it"};
  } else {
    return EngineError{backend_unavailable_code, "no PHREEQC database found near " +
                                                     diagnostics::display_text(executable.string()) + ": " +
                                                     where_databases_were_sought(executable) +
                                                     "; name one in the model or set " + phreeqc_database_variable};
  }
  // Every choice is checked here, including a named one that fell back to a path beside the model
  // that does not exist.
  if (!is_existing_file(chosen)) {
    EngineError missing = missing_file_error(chosen);
    // A bare name was looked for in two places: say both, or the modeller copies the file
    // beside the model when PHREEQC's own folder was meant.
    if (backend.database && names_no_folder(*backend.database)) {
      std::optional<fs::path> directory = find_phreeqc_database_dir(executable);
      missing.message += directory ? ", and PHREEQC's " + shown_folder(*directory) + " holds no " +
                                         diagnostics::display_text(*backend.database) + " either"
                                   : ", and no " + std::string(database_directory_name) + " folder is near " +
                                         diagnostics::display_text(executable.string());
    }
    return missing;
  }
  return chosen;
}

}  // namespace ovm::engine
