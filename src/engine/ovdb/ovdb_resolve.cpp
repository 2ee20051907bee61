/*
 * Turns a database name from a model into a path to read, and decides which folders near the
 * program may be read. resolve_database_in takes an absolute name as is, then tries the name
 * beside the model. Only for a bare name not found there does it call the supplied search: first
 * the OVM_DATABASES root, then the trusted databases folder near the executable. untrusted_reason
 * judges trust from the owner and write bits of the path and of any link naming it. Each folder or
 * file it refuses becomes a sentence in passed_over, which reaches the caller with the chosen
 * path.
 */
#include "engine/ovdb/ovdb_resolve.hpp"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// Anything whose metadata can be read counts, a file or a directory.
bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// Read from the Linux /proc link; when it cannot be read, no folder near the program is searched.
std::optional<fs::path> running_executable() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) return std::nullopt;
  return path;
}

std::string owner_name(uid_t uid) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  // getpwuid_r puts the entry's strings into this buffer; when it is too small or no entry exists,
  // the numeric id is shown instead.
  char buffer[1024];
  if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr) {
    return "user " + diagnostics::display_text(found->pw_name);
  }
  return "user id " + std::to_string(uid);
}

// The user's own and the super-user's are the only owners trusted.
bool trusted_owner(uid_t uid) { return uid == 0 || uid == ::geteuid(); }

std::string passed_over(const fs::path& path, const std::string& why) {
  return "the search for a database near the program passed over " + diagnostics::display_text(path.string()) +
         ", " + why;
}

std::optional<fs::path> databases_near(const fs::path& executable, std::vector<std::string>& skipped) {
  fs::path directory = executable.parent_path();
  // At most four folders are tried: the executable's own and its three nearest ancestors, stopping
  // early at the root. Example: /opt/ovm/bin/ovm tries /opt/ovm/bin/databases, /opt/ovm/databases,
  // /opt/databases and /databases. The first trusted one wins, and untrusted ones are recorded and
  // skipped.
  for (int tries = 0; tries < 4 && !directory.empty(); ++tries) {
    fs::path candidate = directory / "databases";
    if (is_existing_directory(candidate)) {
      std::optional<std::string> reason = untrusted_reason(candidate);
      if (!reason) return candidate;
      skipped.push_back(std::move(*reason));
    }
    fs::path parent = directory.parent_path();
    // The root's parent is itself, so the climb ends there rather than testing the same folder
    // again.
    if (parent == directory) break;
    directory = parent;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> untrusted_reason(const fs::path& path) {
  struct stat link {};
  // lstat sees a symbolic link itself, so a link owned by another user is refused even when its
  // target would be trusted.
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && !trusted_owner(link.st_uid)) {
    return passed_over(path, "a link that belongs to " + owner_name(link.st_uid) +
                                 ", neither to you nor to the super-user");
  }
  struct stat target {};
  if (::stat(path.c_str(), &target) != 0) return std::nullopt;  // nothing to read there
  if (!trusted_owner(target.st_uid)) {
    return passed_over(path, "which belongs to " + owner_name(target.st_uid) + ", neither to you nor to the super-user");
  }
  // A target that the group or others may write to is refused even when the user owns it.
  if ((target.st_mode & (S_IWGRP | S_IWOTH)) != 0) return passed_over(path, "which others may write to");
  return std::nullopt;
}

DatabaseSearch database_search(const std::optional<std::string>& environment_value,
                               const std::optional<fs::path>& executable) {
  DatabaseSearch search;
  if (environment_value) search.roots.emplace_back(*environment_value);
  if (executable) search.near_program = databases_near(*executable, search.passed_over);
  return search;
}

DatabaseSearch database_search() {
  std::optional<std::string> environment_value;
  if (const char* value = std::getenv("OVM_DATABASES")) environment_value = value;
  return database_search(environment_value, running_executable());
}

ResolvedDatabase resolve_database_in(const std::optional<fs::path>& model_directory, const std::string& name,
                                     const std::function<DatabaseSearch()>& search) {
  fs::path named(name);
  if (named.is_absolute()) return {named, {}};
  fs::path candidate = model_directory ? *model_directory / named : named;
  // A name with a directory part is never searched for.
  if (!names_no_folder(name) || path_exists(candidate)) return {candidate, {}};
  // The search runs only here, so the environment and the executable link are read only for a bare
  // name not found beside the model.
  DatabaseSearch roots = search();
  for (const fs::path& root : roots.roots) {
    fs::path found = root / named;
    // Roots are tested for existence only, not for trust, and a hit there drops what the
    // near-program search passed over.
    if (path_exists(found)) return {found, {}};
  }
  // The search went on near the program, and so past what it passed over there.
  ResolvedDatabase resolved{candidate, std::move(roots.passed_over)};
  if (roots.near_program) {
    fs::path found = *roots.near_program / named;
    if (path_exists(found)) {
      // The file found inside a trusted folder is checked again, since it may belong to another
      // user or be writable by others.
      std::optional<std::string> reason = untrusted_reason(found);
      if (!reason) {
        resolved.path = std::move(found);
        return resolved;
      }
      resolved.passed_over.push_back(std::move(*reason));
    }
  }
  // Not found anywhere it may be read: reading the model-relative path reports it.
  return resolved;
}

ResolvedDatabase resolve_database(const std::optional<fs::path>& model_directory, const std::string& name) {
  // Each call builds a fresh search, so every name reads the environment and scans near the
  // program anew.
  return resolve_database_in(model_directory, name, [] { return database_search(); });
}

fs::path resolve_database_path(const std::optional<fs::path>& model_directory, const std::string& name) {
  // Only the path is kept; what the search passed over is dropped.
  return resolve_database(model_directory, name).path;
}

}  // namespace ovm::engine
