#pragma once

// Devices and file systems made for a test inside its own scratch folder, so that no test
// writes to the system's /dev entries: a regression that renamed a file over its output
// would then replace the machine's devices when run by the super-user.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace ovm::test {

// A character device at `path` that is the same device as `system_device` ("/dev/null",
// "/dev/zero", "/dev/full"), which is only looked at. False where devices cannot be made
// (an ordinary user, a container without the right): the test then skips.
inline bool make_device(const std::filesystem::path& path, const char* system_device) {
  struct stat info {};
  if (::stat(system_device, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
  return ::mknod(path.c_str(), S_IFCHR | 0666, info.st_rdev) == 0;
}

// For a child process only: gives it a mount namespace of its own, in which `folder` (an
// existing empty folder) holds a tiny file system filled to the last byte, so that the next
// write there fails with ENOSPC. The mount is gone with the child. False where the process may
// not do this.
inline bool fill_a_folder_in_this_child(const std::filesystem::path& folder) {
  if (::unshare(CLONE_NEWNS) != 0) return false;
  // Nothing mounted here may reach the namespace the child came from.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
  int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  static const char block[4096] = {};
  while (::write(fd, block, sizeof block) > 0) {
  }
  // Whatever is left is smaller than a block; a byte at a time takes it too.
  while (::write(fd, block, 1) > 0) {
  }
  ::close(fd);
  return true;
}

}  // namespace ovm::test
