/*
 * Reads a regular file whole as UTF-8 text kept below max_text_size, and wraps a piece-by-piece
 * text producer with a byte limit. open_regular_file checks the path's kind with stat before
 * opening it and again with fstat on the descriptor. read_text_file builds on it, checks the size
 * and fills the string through append_to_end, which applies the limit again while reading.
 * Failures come back as a FileError holding strerror text or one of the header's reason constants.
 */
#include "files/text_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "diagnostics/utf8.hpp"

namespace ovm::files {
namespace {

// Wraps the platform's text for an errno value.
FileError from_errno(int error) { return FileError{std::strerror(error)}; }

FileError too_large() { return FileError{too_large_reason}; }

// Only regular files are read; a directory keeps the platform's own reason.
std::optional<FileError> kind_error(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return from_errno(EISDIR);
  if (!S_ISREG(info.st_mode)) return FileError{not_regular_reason};
  return std::nullopt;
}

}  // namespace

std::variant<FileDescriptor, FileError> open_regular_file(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return from_errno(errno);
  if (auto error = kind_error(info)) return *error;
  // O_NONBLOCK keeps the open of a named pipe swapped in after the stat from waiting for a writer;
  // O_CLOEXEC keeps the descriptor out of child programs.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!fd.valid()) return from_errno(errno);
  // This second check on the open descriptor catches a file replaced between the stat and the
  // open.
  if (::fstat(fd.get(), &info) != 0) return from_errno(errno);
  if (auto error = kind_error(info)) return *error;
  return fd;
}

std::variant<std::string, FileError> read_text_file(const std::string& path) {
  std::variant<FileDescriptor, FileError> opened = open_regular_file(path);
  if (auto* failure = std::get_if<FileError>(&opened)) return std::move(*failure);
  const FileDescriptor& fd = std::get<FileDescriptor>(opened);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return from_errno(errno);
  // Uses >=, so a file of exactly 4 GiB is refused; the text must be strictly shorter.
  if (static_cast<std::uint64_t>(info.st_size) >= max_text_size) return too_large();

  std::string text;
  // The reservation is only a hint: the file may grow after the fstat, and append_to_end checks
  // the limit again.
  text.reserve(static_cast<std::size_t>(info.st_size));
  if (auto failure = append_to_end(fd.get(), text, max_text_size)) return std::move(*failure);
  if (!diagnostics::is_valid_utf8(text)) return FileError{not_utf8_reason};
  return text;
}

std::optional<FileError> append_to_end(int fd, std::string& text, std::size_t limit) {
  char buffer[65536];
  while (true) {
    // Reads in 64 KiB chunks; a read interrupted by a signal is retried.
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return from_errno(errno);
    }
    // A read of zero bytes is the end of the file.
    if (n == 0) return std::nullopt;
    // A file may grow while it is read.
    if (text.size() + static_cast<std::size_t>(n) >= limit) return too_large();
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

// `exceeded` is set to false when wrapping, and the returned function writes through a reference
// to it, so the caller's bool must outlive every call. Each call counts from zero. For example,
// with limit 10 and pieces "abcdef" then "ghij": 6 passes, 10 reaches the limit, `exceeded`
// becomes true, and `put` never sees "ghij".
TextPieces within_size(TextPieces pieces, std::uint64_t limit, bool& exceeded) {
  exceeded = false;
  return [pieces = std::move(pieces), limit, &exceeded](const std::function<bool(std::string_view)>& put) {
    std::uint64_t size = 0;
    return pieces([&](std::string_view piece) {
      size += piece.size();
      // The whole piece is counted before it is handed on, so a piece that would reach the limit
      // is held back entirely.
      if (size >= limit) {
        exceeded = true;
        return false;
      }
      return put(piece);
    });
  };
}

}  // namespace ovm::files
