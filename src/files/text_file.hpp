#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "files/file_descriptor.hpp"

namespace ovm::files {

// Why a file could not be read or written: the platform's reason text, or one of ours.
struct FileError {
  std::string reason;
};

inline constexpr const char* not_utf8_reason = "stream did not contain valid UTF-8";
inline constexpr const char* not_regular_reason = "not a regular file";

// Offsets into a source text are 32-bit, so every text read whole is shorter than this; a
// file written to be read back must be shorter too.
inline constexpr std::uint64_t max_text_size = std::uint64_t{1} << 32;
inline constexpr const char* too_large_reason = "file is 4 GiB or larger";
inline constexpr const char* planted_link_reason =
    "is a link in a sticky folder anyone may write, owned neither by you nor by the folder's owner; refusing to "
    "follow it";

// Opens an existing regular file for reading. A named pipe, a device or a socket is refused
// from its metadata before it is opened, and the open itself never waits, so nothing can
// block a reader or feed it bytes for ever (one swapped in after the check is refused too).
std::variant<FileDescriptor, FileError> open_regular_file(const std::string& path);

// The whole file as text. A directory, anything but a regular file, a file that is not
// valid UTF-8 and a file of 4 GiB or more (offsets into a source text are 32-bit) are
// failures like a missing file.
std::variant<std::string, FileError> read_text_file(const std::string& path);

// Appends what the descriptor holds from its offset to its end; refuses to go past `limit`
// bytes in all.
std::optional<FileError> append_to_end(int fd, std::string& text, std::size_t limit);

// Writes the whole text as the file at `path` so that it holds either the new text or
// exactly what it held before: the text goes to a temporary file in the same directory,
// which is then renamed over it, and a failure or an ending signal (which then ends the
// program as it would) removes the temporary. An existing file the
// user may not write is refused; one that is replaced keeps its permission bits (and its
// owner and group where the user may keep them); a symbolic link stays a link and its
// target is replaced (a dangling link's target is created), except a link in a world-writable
// sticky folder (such as /tmp) that belongs neither to the user nor to the folder's owner,
// which is refused as the kernel's protected-links rule refuses it. An existing target that is not a
// regular file is refused at once, /dev/null alone excepted: a named pipe would wait for a
// reader for ever.
std::optional<FileError> write_file(const std::string& path, const std::string& text);

// A text made piece by piece: hands each piece in order to `put` and returns false as soon as
// `put` refuses one.
using TextPieces = std::function<bool(const std::function<bool(std::string_view)>& put)>;

// The same pieces, refused as soon as they reach `limit` bytes in all; `exceeded` then tells
// why they stopped. Checked before a byte past the limit is handed on.
TextPieces within_size(TextPieces pieces, std::uint64_t limit, bool& exceeded);

// As above, for a text too large to hold whole: its pieces are written as they are made.
std::optional<FileError> write_file(const std::string& path, const TextPieces& pieces);

// Rewrites an existing regular file without changing what it is: it keeps its owner, group
// and permission bits, and a symbolic link stays a link. The new text replaces it by rename
// as `write_file` does, except where a rename would split or re-own it: a file with other
// hard links, one in a directory the user may not write, or one whose owner and group the
// user cannot give a new file is written in place (and put back as it was when that write
// fails). A file that cannot be opened for writing is not replaced.
std::optional<FileError> replace_file(const std::string& path, const std::string& text);

// The reason a write failed with this errno: the platform's text, except that a write for
// which there was no room says the disk is full.
std::string error_reason(int error);

// Whether both paths name one existing file (links followed): the same device and inode.
bool same_file(const std::string& a, const std::string& b);

}  // namespace ovm::files
