// measure STDERR-FILE COMMAND...: runs the command with its output thrown away and its errors
// written to STDERR-FILE, and prints its exit status, its CPU seconds (user and system, to the
// microsecond) and its peak resident KiB, as the kernel counted them when it was reaped. For
// scripts/bench.sh: /usr/bin/time prints user and system time each cut to 10 ms, a twentieth of a
// 10 MB build.
// Small, as the peak is also the largest this program's forked child had before its exec.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: measure STDERR-FILE COMMAND...\n");
    return 2;
  }
  int err = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (err < 0 || out < 0) {
    std::perror(argv[1]);
    return 2;
  }
  pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    return 2;
  }
  if (child == 0) {
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    ::_exit(127);
  }
  int status = 0;
  struct rusage usage {};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("wait4");
      return 2;
    }
  }
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  std::printf("%d %.6f %ld\n", code, cpu, usage.ru_maxrss);
  return 0;
}
