// Writing whole files so that a failure never leaves a file half written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "files/ending_signals.hpp"
#include "files/left_behind.hpp"
#include "files/text_file.hpp"

namespace ovm::files {
namespace {

FileError from_errno(int error) { return FileError{error_reason(error)}; }

bool write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether following this link is what the kernel's protected-links rule forbids: a link in a
// folder anyone may write and whose sticky bit is set, owned neither by the user nor by the
// folder's owner, may have been planted there by another user to lead the write elsewhere.
// Links are followed here rather than by the kernel, so the rule is applied here too.
bool planted_link(const std::string& link, const struct stat& info) {
  std::string::size_type slash = link.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : link.substr(0, slash);
  struct stat holder {};
  if (::stat(folder.c_str(), &holder) != 0) return false;
  bool open_to_all = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
  return open_to_all && info.st_uid != ::geteuid() && info.st_uid != holder.st_uid;
}

// The file a write lands on: the end of a chain of symbolic links, so that every link stays a
// link. A dangling link names the file to create. A chain that does not end is left to the
// stat that follows, which refuses it; a link another user may have planted is refused.
std::variant<std::string, FileError> write_target(const std::string& path) {
  std::string target = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    if (planted_link(target, info)) return FileError{planted_link_reason};
    char link[PATH_MAX];
    ssize_t length = ::readlink(target.c_str(), link, sizeof link);
    if (length <= 0) return target;
    std::string next(link, static_cast<std::size_t>(length));
    std::string::size_type slash = target.rfind('/');
    // A relative link is relative to the folder that holds it.
    if (next.front() != '/' && slash != std::string::npos) next = target.substr(0, slash + 1) + next;
    target = std::move(next);
  }
  return target;
}

// /dev/null takes any output and keeps none: the one device an output may be.
bool is_null_device(const struct stat& info) {
  struct stat null {};
  return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
         info.st_rdev == null.st_rdev;
}

// What a file created by an open() with mode 0666 would get.
mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

struct Temporary {
  std::string path;
  FileDescriptor fd;
};

constexpr std::string_view temporary_marker = ".ovm-";

// The process that made a temporary ".<name>.ovm-<pid>-XXXXXX", or nothing for another name.
std::optional<pid_t> temporary_maker(std::string_view name) {
  std::string_view::size_type marker = name.rfind(temporary_marker);
  if (!name.starts_with('.') || marker == 0 || marker == std::string_view::npos) return std::nullopt;
  return process_id_in_tail(name.substr(marker + temporary_marker.size()));
}

// A new file beside the target, which a signal removes from the moment it exists. Only a
// prefix of the target's name goes into its name, so that it stays within the file system's
// limit however long the target's is. Its name carries this process's id: the temporaries of
// an ovm killed outright (where no handler runs) are removed here by the next write to the
// same folder.
std::variant<Temporary, int> create_temporary(const std::string& target, RemovedOnSignal& removal) {
  std::string::size_type slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  remove_left_behind(directory, LeftKind::File, temporary_maker);
  Temporary temporary{directory + pattern_with_process_id("." + name.substr(0, 128) + std::string(temporary_marker)),
                      FileDescriptor()};
  SignalsHeld held;
  temporary.fd = FileDescriptor(::mkostemp(temporary.path.data(), O_CLOEXEC));
  if (!temporary.fd.valid()) return errno;
  removal.remove_on_signal(temporary.path);
  return temporary;
}

void discard(const Temporary& temporary, RemovedOnSignal& removal) {
  SignalsHeld held;
  ::unlink(temporary.path.c_str());
  removal.forget();
}

// Gives the new file the owner and group of the one it replaces; false where the user may
// not give them away.
bool take_owner(int fd, const struct stat& original) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (info.st_uid == original.st_uid && info.st_gid == original.st_gid) return true;
  return ::fchown(fd, original.st_uid, original.st_gid) == 0;
}

// Gives the new file the owner, group and permission bits of the one it replaces; false
// where the user may not give them away. The mode is set after the owner, whose change
// clears the set-id bits.
bool take_identity(int fd, const struct stat& original) {
  return take_owner(fd, original) && ::fchmod(fd, original.st_mode & 07777) == 0;
}

// Writes every piece; the errno of the write that failed, or 0.
int write_pieces(int fd, const TextPieces& pieces) {
  int error = 0;
  bool written = pieces([&](std::string_view piece) {
    if (write_all(fd, piece)) return true;
    error = errno;
    return false;
  });
  if (!written && error == 0) error = EIO;  // the text could not be made
  return error;
}

TextPieces whole(const std::string& text) {
  return [&text](const std::function<bool(std::string_view)>& put) { return put(text); };
}

// Fills the temporary and renames it over the target; any failure removes it.
std::optional<FileError> commit(Temporary& temporary, RemovedOnSignal& removal, const std::string& target,
                                const TextPieces& pieces) {
  auto fail = [&](int error) {
    discard(temporary, removal);
    return from_errno(error);
  };
  int error = 0;
  try {
    error = write_pieces(temporary.fd.get(), pieces);
  } catch (...) {
    // Making the pieces may run out of memory: the half-written file goes all the same.
    discard(temporary, removal);
    throw;
  }
  if (error) return fail(error);
  if (::fsync(temporary.fd.get()) != 0) return fail(errno);
  if (!temporary.fd.close()) return fail(errno);
  // Once renamed, the temporary's name may be another's: forgotten before a signal can come.
  SignalsHeld held;
  if (::rename(temporary.path.c_str(), target.c_str()) != 0) return fail(errno);
  removal.forget();
  return std::nullopt;
}

// The null device is written into, never renamed over (as the super-user could). The open
// never waits: should a named pipe take its place, the open or the check after it refuses it.
std::optional<FileError> write_to_null_device(const std::string& target, const TextPieces& pieces) {
  FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return from_errno(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return from_errno(errno);
  if (!is_null_device(info)) return FileError{not_regular_reason};
  if (int error = write_pieces(fd.get(), pieces)) return from_errno(error);
  if (!fd.close()) return from_errno(errno);
  return std::nullopt;
}

bool write_from_start(int fd, const std::string& text) {
  return ::lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, text) &&
         ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

// Writes the text over the file's own bytes, so that its links, owner and inode stay. When
// that fails part-way the old bytes are written back, which needs no more room than they
// had. A signal waits for the end, so that it never leaves the file cut off.
std::optional<FileError> rewrite_in_place(const FileDescriptor& file, const std::string& text) {
  SignalsHeld held;
  std::string old;
  if (::lseek(file.get(), 0, SEEK_SET) != 0) return from_errno(errno);
  if (auto failure = append_to_end(file.get(), old, std::numeric_limits<std::size_t>::max())) return failure;
  if (write_from_start(file.get(), text) && ::fsync(file.get()) == 0) return std::nullopt;
  int error = errno;
  write_from_start(file.get(), old);
  return from_errno(error);
}

// Opened before a file is replaced, although a rename needs only the directory's permission:
// a file its user may not write (a read-only one) is refused as a direct write would refuse
// it. The open never waits and changes nothing.
int open_for_writing(const std::string& target, int access) {
  return ::open(target.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

// The directory refuses a new file, so only the file itself can take the text.
bool directory_refuses(int error) { return error == EACCES || error == EPERM; }

}  // namespace

std::optional<FileError> write_file(const std::string& path, const std::string& text) {
  return write_file(path, whole(text));
}

std::optional<FileError> write_file(const std::string& path, const TextPieces& pieces) {
  std::variant<std::string, FileError> followed = write_target(path);
  if (auto* refused = std::get_if<FileError>(&followed)) return std::move(*refused);
  const std::string& target = std::get<std::string>(followed);
  struct stat info {};
  bool exists = ::stat(target.c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return from_errno(errno);
  // A named pipe would wait for a reader, a device take or drop the bytes unseen.
  if (exists && S_ISDIR(info.st_mode)) return from_errno(EISDIR);
  if (exists && !S_ISREG(info.st_mode)) {
    if (!is_null_device(info)) return FileError{not_regular_reason};
    return write_to_null_device(target, pieces);
  }
  if (exists) {
    FileDescriptor writable(open_for_writing(target, O_WRONLY));
    if (!writable.valid()) return from_errno(errno);
  }
  RemovedOnSignal removal;
  std::variant<Temporary, int> created = create_temporary(target, removal);
  if (const int* error = std::get_if<int>(&created)) return from_errno(*error);
  Temporary& temporary = std::get<Temporary>(created);
  // Best effort: an output may change hands when its user may not keep the old owner, and a
  // file system without Unix permissions refuses any mode; the output is written all the same.
  if (exists) take_owner(temporary.fd.get(), info);
  ::fchmod(temporary.fd.get(), exists ? info.st_mode & 07777 : new_file_mode());
  return commit(temporary, removal, target, pieces);
}

std::optional<FileError> replace_file(const std::string& path, const std::string& text) {
  std::variant<std::string, FileError> followed = write_target(path);
  if (auto* refused = std::get_if<FileError>(&followed)) return std::move(*refused);
  const std::string& target = std::get<std::string>(followed);
  FileDescriptor file(open_for_writing(target, O_RDWR));
  if (!file.valid()) return from_errno(errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return from_errno(errno);
  if (!S_ISREG(info.st_mode)) return FileError{not_regular_reason};
  // A rename would leave the other links with the old text.
  if (info.st_nlink > 1) return rewrite_in_place(file, text);

  RemovedOnSignal removal;
  std::variant<Temporary, int> created = create_temporary(target, removal);
  if (const int* error = std::get_if<int>(&created)) {
    if (directory_refuses(*error)) return rewrite_in_place(file, text);
    return from_errno(*error);
  }
  Temporary& temporary = std::get<Temporary>(created);
  if (!take_identity(temporary.fd.get(), info)) {
    discard(temporary, removal);
    return rewrite_in_place(file, text);
  }
  return commit(temporary, removal, target, whole(text));
}

std::string error_reason(int error) {
  // The platform's text alone ("No space left on device") is easily read as a fault of ovm's.
  if (error == ENOSPC || error == EDQUOT) return std::string("the disk is full (") + std::strerror(error) + ")";
  return std::strerror(error);
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

}  // namespace ovm::files
