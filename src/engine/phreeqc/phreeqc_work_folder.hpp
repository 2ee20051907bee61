#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "engine/base/engine_error.hpp"

namespace ovm::engine {

// When the variable that names the temporary folder (TMPDIR, else TMP, TEMP, TEMPDIR) names
// one that does not exist: "`TMPDIR` is set to `<value>`, which does not exist; ...". Such a
// folder is never made: a mistyped name would leave a tree of folders behind.
std::optional<std::string> missing_temporary_folder();

// Whether the file system that holds `folder` has no room left for the user: PHREEQC does not
// say when its writes fail, so an empty or missing output there is explained by this.
bool no_room_left(const std::filesystem::path& folder);

// A directory of this run's own in the temporary folder, made fresh (never one that stood
// there before, so nothing planted at a guessable name is followed), readable by its owner
// only, and removed with everything in it when the run's backends are done, whatever their
// outcome.
class WorkDirectory {
 public:
  static std::variant<WorkDirectory, EngineError> create();

  WorkDirectory(WorkDirectory&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
  WorkDirectory& operator=(WorkDirectory&&) = delete;
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;
  ~WorkDirectory();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit WorkDirectory(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace ovm::engine
