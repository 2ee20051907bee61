#include "engine/phreeqc/phreeqc_child.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

#include "files/ending_signals.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t captured_limit = 16 * 1024;
// Reads of one stream between two looks at the clock and the signals: a child that writes
// as fast as it is read never holds the wait.
constexpr std::size_t reads_per_look = 16;
constexpr std::size_t all_reads = std::numeric_limits<std::size_t>::max();
// Where the platform cannot say when the child ends, the end of a child whose pipes are still
// held open by what it started is looked for this often.
constexpr std::chrono::milliseconds end_look_interval{50};

std::string reason(int error) { return std::strerror(error); }

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// The child changes into its working directory before the program is looked up, so a relative
// path with a directory part is made absolute here; a bare name is searched on PATH.
std::string program_to_start(const std::string& program) {
  fs::path path(program);
  if (path.is_absolute() || program.find('/') == std::string::npos) return program;
  std::error_code error;
  fs::path current = fs::current_path(error);
  return error ? program : (current / path).string();
}

// Both ends close on exec; the parent's end never blocks.
int make_pipe(std::array<int, 2>& ends) {
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) return errno;
  int flags = ::fcntl(ends[0], F_GETFL);
  if (flags < 0 || ::fcntl(ends[0], F_SETFL, flags | O_NONBLOCK) != 0) {
    int error = errno;
    close_fd(ends[0]);
    close_fd(ends[1]);
    return error;
  }
  return 0;
}

// Reads what is there without blocking, at most `most_reads` times, and keeps only the last
// `captured_limit` bytes: a child that prompts in a loop writes megabytes a second, and only
// the end is ever shown. The end of the stream closes the descriptor.
void read_available(int& fd, std::string& into, std::size_t most_reads) {
  std::array<char, 65536> buffer;
  for (std::size_t reads = 0; fd >= 0 && reads < most_reads; ++reads) {
    ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      into.append(buffer.data(), static_cast<std::size_t>(got));
      if (into.size() > captured_limit) into.erase(0, into.size() - captured_limit);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;  // counted: a signal is looked at soon
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    close_fd(fd);
  }
}

ExitStatus exit_status(int wait_status) {
  if (WIFEXITED(wait_status)) return ExitStatus{WEXITSTATUS(wait_status), 0};
  if (WIFSIGNALED(wait_status)) return ExitStatus{std::nullopt, WTERMSIG(wait_status)};
  return ExitStatus{std::nullopt, 0};
}

// What one start hands the child: the program and its arguments, where it runs, and the
// descriptors its standard output and error go to (-1: the null device, as its input is).
struct Launch {
  std::string program;
  std::vector<std::string> arguments;
  const char* directory = nullptr;  // nullptr: where ovm runs
  int output_fd = -1;
  int error_fd = -1;
};

// The child's side of a start, between fork and exec: async-signal-safe calls only. A step
// that fails writes its errno to `report_fd` (closed on exec, so the parent reads nothing once
// the program runs) and ends the child.
[[noreturn]] void become_program(const Launch& launch, char* const* argv, pid_t parent, int report_fd) {
  auto fail = [report_fd](int error) {
    [[maybe_unused]] ssize_t written = ::write(report_fd, &error, sizeof error);
    ::_exit(127);
  };
  // A process group of its own, so that killing the group also ends what the child started.
  if (::setpgid(0, 0) != 0) fail(errno);
  // Ended however ovm ends, a SIGKILL or the out-of-memory killer included, so that a hung
  // PHREEQC never outlives it. The signal comes when the thread that forked ends: ovm starts
  // children from its only thread. A parent gone before the request leaves the child to init.
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail(errno);
  if (::getppid() != parent) ::_exit(127);
  // The signals ovm ignores or catches back at their defaults, then none held back.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  for (int signal : {SIGPIPE, SIGXFSZ}) ::sigaction(signal, &default_action, nullptr);
  for (int signal : files::ending_signals) ::sigaction(signal, &default_action, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  int null_fd = ::open("/dev/null", O_RDWR);
  if (null_fd < 0) fail(errno);
  if (::dup2(null_fd, 0) < 0) fail(errno);
  if (::dup2(launch.output_fd >= 0 ? launch.output_fd : null_fd, 1) < 0) fail(errno);
  if (::dup2(launch.error_fd >= 0 ? launch.error_fd : null_fd, 2) < 0) fail(errno);
  if (launch.directory != nullptr && ::chdir(launch.directory) != 0) fail(errno);
  ::execvp(argv[0], argv);
  fail(errno);
  ::_exit(127);  // not reached
}

// Starts the program; 0 or the errno of the step that failed.
int spawn(pid_t& pid, const Launch& launch) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(launch.program.c_str()));
  for (const std::string& argument : launch.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::array<int, 2> report{-1, -1};
  if (::pipe2(report.data(), O_CLOEXEC) != 0) return errno;
  pid_t parent = ::getpid();
  // Every signal held back across the fork, so that none runs ovm's handlers in the child.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    become_program(launch, argv.data(), parent, report[1]);
  }
  int error = pid < 0 ? errno : 0;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  close_fd(report[1]);
  if (pid < 0) {
    close_fd(report[0]);
    return error;
  }
  ssize_t got = 0;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close_fd(report[0]);
  if (got != static_cast<ssize_t>(sizeof error)) return 0;
  int ignored = 0;
  while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
  }
  return error;
}

// Ends the child's whole process group while the child, its leader, is not yet reaped (so the
// group's id cannot have been taken by another), then reaps the child.
void kill_and_reap(pid_t pid, int& wait_status) {
  if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
  while (::waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
}

// A descriptor that becomes readable when the child ends, or -1 where the platform has none.
int end_descriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

}  // namespace

ChildProcess::ChildProcess(pid_t pid, int output_fd, int error_fd)
    : pid_(pid), end_fd_(end_descriptor(pid)), output_fd_(output_fd), error_fd_(error_fd) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_),
      end_fd_(other.end_fd_),
      ended_(other.ended_),
      wait_status_(other.wait_status_),
      output_fd_(other.output_fd_),
      error_fd_(other.error_fd_),
      output_(std::move(other.output_)),
      error_(std::move(other.error_)) {
  other.pid_ = -1;
  other.end_fd_ = -1;
  other.output_fd_ = -1;
  other.error_fd_ = -1;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !ended_) kill_and_wait();
  close_fd(end_fd_);
  close_fd(output_fd_);
  close_fd(error_fd_);
}

std::variant<ChildProcess, std::string> ChildProcess::start(const std::string& program,
                                                            const std::vector<std::string>& arguments,
                                                            const fs::path& working_directory) {
  std::array<int, 2> output{-1, -1};
  std::array<int, 2> error{-1, -1};
  if (int failure = make_pipe(output)) return reason(failure);
  if (int failure = make_pipe(error)) {
    close_fd(output[0]);
    close_fd(output[1]);
    return reason(failure);
  }
  pid_t pid = -1;
  int failure = spawn(pid, Launch{program_to_start(program), arguments, working_directory.c_str(), output[1], error[1]});
  close_fd(output[1]);
  close_fd(error[1]);
  if (failure != 0) {
    close_fd(output[0]);
    close_fd(error[0]);
    return reason(failure);
  }
  return ChildProcess(pid, output[0], error[0]);
}

void ChildProcess::drain(std::size_t most_reads) {
  read_available(output_fd_, output_, most_reads);
  read_available(error_fd_, error_, most_reads);
}

std::variant<bool, std::string> ChildProcess::poll() {
  drain(reads_per_look);
  if (ended_) return true;
  while (true) {
    // Looked at without reaping, so that what the child left running in its group is ended
    // while the group's id is still its own.
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0) {
      if (errno == EINTR) continue;
      return reason(errno);
    }
    if (info.si_pid == 0) return false;
    kill_and_reap(pid_, wait_status_);
    ended_ = true;
    return true;
  }
}

void ChildProcess::kill_and_wait() {
  if (ended_) return;
  kill_and_reap(pid_, wait_status_);
  ended_ = true;
}

std::optional<std::string> ChildProcess::await_news(std::chrono::milliseconds at_most, const sigset_t& let_in) const {
  if (end_fd_ < 0) at_most = std::min(at_most, end_look_interval);
  at_most = std::max(at_most, std::chrono::milliseconds(0));
  // A descriptor of -1 is passed over.
  std::array<pollfd, 3> watched{{{output_fd_, POLLIN, 0}, {error_fd_, POLLIN, 0}, {end_fd_, POLLIN, 0}}};
  timespec timeout{static_cast<time_t>(at_most.count() / 1000), static_cast<long>(at_most.count() % 1000) * 1'000'000};
  if (::ppoll(watched.data(), watched.size(), &timeout, &let_in) < 0 && errno != EINTR) return reason(errno);
  return std::nullopt;
}

std::variant<ChildOutcome, std::string> ChildProcess::collect() {
  if (!ended_) return reason(ECHILD);
  // What the child wrote just before it ended is still in the pipes; what it started has
  // been ended with it, so they come to their end.
  drain(all_reads);
  close_fd(output_fd_);
  close_fd(error_fd_);
  return ChildOutcome{exit_status(wait_status_), std::move(output_), std::move(error_)};
}

bool probe_program(const std::string& program) {
  pid_t pid = -1;
  if (spawn(pid, Launch{program, {}, nullptr, -1, -1}) != 0) return false;
  int wait_status = 0;
  kill_and_reap(pid, wait_status);
  return true;
}

std::variant<WaitEnd, std::string> wait_with_limit(ChildProcess& child, std::chrono::milliseconds limit,
                                                   const std::function<bool(const ChildProcess&)>& give_up) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  // Held back but for the wait itself, so that a signal noted just after the look at it still
  // ends the wait at once.
  files::SignalsHeld held;
  while (true) {
    std::variant<bool, std::string> ended = child.poll();
    if (auto* failure = std::get_if<std::string>(&ended)) return std::move(*failure);
    if (std::get<bool>(ended)) return WaitEnd::Ended;
    if (files::deferred_signal() != 0) {
      child.kill_and_wait();
      return WaitEnd::Interrupted;
    }
    if (give_up && give_up(child)) {
      child.kill_and_wait();
      return WaitEnd::GaveUp;
    }
    auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      child.kill_and_wait();
      return WaitEnd::TimedOut;
    }
    auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    if (std::optional<std::string> failure = child.await_news(remaining, held.previous_mask())) return std::move(*failure);
  }
}

}  // namespace ovm::engine
