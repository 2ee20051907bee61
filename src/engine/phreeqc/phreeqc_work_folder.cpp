#include "engine/phreeqc/phreeqc_work_folder.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "diagnostics/utf8.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/phreeqc/phreeqc_locate.hpp"
#include "files/left_behind.hpp"
#include "files/text_file.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

struct TemporaryFolder {
  const char* variable;  // null for the system's default
  std::string value;
};

TemporaryFolder temporary_folder() {
  for (const char* variable : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return TemporaryFolder{variable, value};
  }
  return TemporaryFolder{nullptr, "/tmp"};
}

constexpr std::string_view work_directory_stem = "ovm-phreeqc-";

// The process that made a work directory "ovm-phreeqc-<pid>-XXXXXX", or nothing for another name.
std::optional<pid_t> work_directory_maker(std::string_view name) {
  if (!name.starts_with(work_directory_stem)) return std::nullopt;
  return files::process_id_in_tail(name.substr(work_directory_stem.size()));
}

}  // namespace

std::optional<std::string> missing_temporary_folder() {
  TemporaryFolder folder = temporary_folder();
  if (folder.variable == nullptr) return std::nullopt;
  std::error_code error;
  // A folder that cannot be looked at is left to the making of the work folder to report.
  if (fs::exists(folder.value, error) || error) return std::nullopt;
  return "`" + std::string(folder.variable) + "` is set to `" + diagnostics::display_text(folder.value) +
         "`, which does not exist; create that folder or set the variable to one that exists";
}

bool no_room_left(const fs::path& folder) {
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) != 0) return false;
  // The super-user may also fill the blocks kept back from everyone else.
  return (::geteuid() == 0 ? space.f_bfree : space.f_bavail) == 0;
}

std::variant<WorkDirectory, EngineError> WorkDirectory::create() {
  if (std::optional<std::string> missing = missing_temporary_folder()) {
    return EngineError{backend_failure_code, *missing};
  }
  // Made absolute: the child runs elsewhere.
  fs::path parent = absolute_path(std::nullopt, temporary_folder().value);
  // The name carries this process's id: the folders of an ovm killed outright, where nothing
  // could remove them, are removed when the next run makes its own beside them.
  const std::string pattern = (parent / files::pattern_with_process_id(work_directory_stem)).string();
  files::remove_left_behind(parent.string(), files::LeftKind::Directory, work_directory_maker);
  std::string made = pattern;
  if (::mkdtemp(made.data()) == nullptr) {
    return EngineError{backend_failure_code, diagnostics::display_text(pattern) + ": " + files::error_reason(errno)};
  }
  return WorkDirectory(fs::path(made));
}

WorkDirectory::~WorkDirectory() {
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace ovm::engine
