#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ovm::files {

// A work folder or write temporary carries the id of the process that made it, so that one
// left by a process that was killed outright (a SIGKILL, the out-of-memory killer) can be
// told from one still in use and removed by the next command that uses the same folder.

// `stem` followed by this process's id and a dash, then the six characters mkstemp and
// mkdtemp replace: "<stem><pid>-XXXXXX".
std::string pattern_with_process_id(std::string_view stem);

// The process id of a name that ends as `pattern_with_process_id` makes it end after its stem
// (the tail "<pid>-" and six letters or digits); nothing for any other tail.
std::optional<pid_t> process_id_in_tail(std::string_view tail);

// Whether no process has this id (kill(pid, 0) fails with ESRCH).
bool process_gone(pid_t pid);

enum class LeftKind { File, Directory };

// Removes each entry of `directory` of the given kind (a symbolic link is never one, nor
// followed) that the user owns and whose name `maker` reads the id of a process that no longer
// exists from. What cannot be listed or removed stays.
void remove_left_behind(const std::string& directory, LeftKind kind,
                        const std::function<std::optional<pid_t>(std::string_view name)>& maker);

}  // namespace ovm::files
