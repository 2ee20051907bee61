#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ovm::engine {

// Where a bare database name not found beside the model is looked for. The roots are taken as
// they are; the folder near the program is trusted only as far as its owner and its permission
// bits allow, and what the search passed over on its way is said in `passed_over`.
struct DatabaseSearch {
  std::vector<std::filesystem::path> roots;            // OVM_DATABASES, one path, untested
  std::optional<std::filesystem::path> near_program;   // the "databases" folder near the program
  std::vector<std::string> passed_over;                // one sentence for each folder or file
};

// A database name turned into the path to read, with what the search passed over to get there.
struct ResolvedDatabase {
  std::filesystem::path path;
  std::vector<std::string> passed_over;
};

// Why a folder or file found near the program may not be read: it (or the link naming it)
// belongs to someone other than the user or the super-user, or others may write to it. The
// sentence says so naming `path`; nothing when it may be read.
std::optional<std::string> untrusted_reason(const std::filesystem::path& path);

// Turns a database name of a model into the path to read. Never fails; the result need not
// exist. `model_directory` is the directory of the model file, absent when it has none. The
// search is asked for only when a bare name is not found beside the model.
ResolvedDatabase resolve_database_in(const std::optional<std::filesystem::path>& model_directory,
                                     const std::string& name, const std::function<DatabaseSearch()>& search);

// The same with this process's search.
ResolvedDatabase resolve_database(const std::optional<std::filesystem::path>& model_directory,
                                  const std::string& name);
std::filesystem::path resolve_database_path(const std::optional<std::filesystem::path>& model_directory,
                                            const std::string& name);

// The search for a bare name: the value of OVM_DATABASES as one path, taken untested, then the
// first directory named "databases" in the executable's directory or one of its three nearest
// ancestors that may be trusted; those that may not are passed over.
DatabaseSearch database_search(const std::optional<std::string>& environment_value,
                               const std::optional<std::filesystem::path>& executable);

// The search for this process: OVM_DATABASES and the running executable.
DatabaseSearch database_search();

}  // namespace ovm::engine
