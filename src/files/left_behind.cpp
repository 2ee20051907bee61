/*
 * Removes temporary files or folders whose names carry the id of a process that has since exited.
 * pattern_with_process_id builds the mkstemp or mkdtemp template with the current process id in
 * it, and process_id_in_tail reads that id back from the end of a name. remove_left_behind walks
 * one directory and asks the caller's `maker` for each name's id. It deletes entries of the
 * requested kind that the effective user owns and whose process no longer exists.
 */
#include "files/left_behind.hpp"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace ovm::files {
namespace {

// Count of trailing characters that mkstemp and mkdtemp fill in; the pattern's X's and the tail
// check in process_id_in_tail both use it.
constexpr std::size_t random_length = 6;

// Only ASCII digits and letters are accepted in the random suffix.
bool is_random_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Closes the listing once.
struct Listing {
  DIR* dir;
  explicit Listing(const std::string& path) : dir(::opendir(path.c_str())) {}
  ~Listing() {
    if (dir != nullptr) ::closedir(dir);
  }
  Listing(const Listing&) = delete;
  Listing& operator=(const Listing&) = delete;
};

// The info comes from lstat, so a symbolic link is neither S_ISREG nor S_ISDIR and matches no
// kind.
bool is_kind(const struct stat& info, LeftKind kind) {
  return kind == LeftKind::File ? S_ISREG(info.st_mode) : S_ISDIR(info.st_mode);
}

}  // namespace

std::string pattern_with_process_id(std::string_view stem) {
  return std::string(stem) + std::to_string(::getpid()) + "-" + std::string(random_length, 'X');
}

std::optional<pid_t> process_id_in_tail(std::string_view tail) {
  // The shortest tail is one digit, a dash and six random characters, 8 in all; for example
  // "1234-aB3xY9" gives the suffix "aB3xY9", the id text "1234-" and then 1234.
  if (tail.size() < random_length + 2) return std::nullopt;
  std::string_view random = tail.substr(tail.size() - random_length);
  for (char c : random) {
    if (!is_random_character(c)) return std::nullopt;
  }
  std::string_view id = tail.substr(0, tail.size() - random_length);
  if (!id.ends_with('-')) return std::nullopt;
  id.remove_suffix(1);
  // A leading zero is refused, so only the form std::to_string writes is accepted; "0123-aaaaaa"
  // and "0-aaaaaa" give nothing.
  if (id.empty() || id.front() == '0') return std::nullopt;
  pid_t pid = 0;
  auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), pid);
  // The end check refuses trailing non-digits such as "12a", an id too large for pid_t fails with
  // result_out_of_range, and pid <= 0 refuses a negative id.
  if (error != std::errc() || end != id.data() + id.size() || pid <= 0) return std::nullopt;
  return pid;
}

// Signal 0 only checks for existence; EPERM means the process exists under another user, so it
// counts as alive.
bool process_gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

void remove_left_behind(const std::string& directory, LeftKind kind,
                        const std::function<std::optional<pid_t>(std::string_view name)>& maker) {
  // An empty directory name means the current directory.
  Listing listing(directory.empty() ? "." : directory);
  if (listing.dir == nullptr) return;
  // With an empty directory the folder stays empty, so each path is the bare entry name.
  std::string folder = directory.empty() || directory.ends_with('/') ? directory : directory + "/";
  uid_t user = ::geteuid();
  while (dirent* entry = ::readdir(listing.dir)) {
    std::string_view name = entry->d_name;
    std::optional<pid_t> pid = maker(name);
    // Entries made by this very process are still in use and are skipped.
    if (!pid || *pid == ::getpid()) continue;
    std::string path = folder + std::string(name);
    struct stat info {};
    // lstat does not follow links; ownership is compared with the effective user id.
    if (::lstat(path.c_str(), &info) != 0 || !is_kind(info, kind) || info.st_uid != user) continue;
    // If any process now has that id, even an unrelated one, the entry stays.
    if (!process_gone(*pid)) continue;
    if (kind == LeftKind::File) {
      ::unlink(path.c_str());
      continue;
    }
    // Links inside are removed, never followed.
    std::error_code ignored;
    // The error_code overload keeps a failure from throwing; whatever could not be removed stays.
    std::filesystem::remove_all(path, ignored);
  }
}

}  // namespace ovm::files
