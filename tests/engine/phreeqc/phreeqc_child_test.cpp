/*
 * Checks ChildProcess and its helpers by running short sh scripts in a temporary directory. Each
 * test starts a child, waits on it with wait_with_limit under a time limit, and only then calls
 * collect for a ChildOutcome with the exit status and captured standard output and error. A
 * std::string result carries the platform's reason for a failure. After a time-out or an
 * interruption, collect reports the child killed by SIGKILL.
 */
#include "engine/phreeqc/phreeqc_child.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine_test_support.hpp"
#include "files/ending_signals.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Runs the script through sh -c in the given directory. A start failure is recorded with its
// reason, and the std::get that follows then throws std::bad_variant_access, which ends the test.
ChildProcess start_shell(const std::string& script, const fs::path& directory) {
  auto started = ChildProcess::start("sh", {"-c", script}, directory);
  if (auto* reason = std::get_if<std::string>(&started)) ADD_FAILURE() << *reason;
  return std::move(std::get<ChildProcess>(started));
}

// Allows 20 s and expects the child itself to end. A result that is not a ChildOutcome makes
// std::get throw.
ChildOutcome run_to_end(ChildProcess& child) {
  auto waited = wait_with_limit(child, milliseconds(20000));
  EXPECT_EQ(std::get<WaitEnd>(waited), WaitEnd::Ended);
  auto collected = child.collect();
  return std::get<ChildOutcome>(collected);
}

TEST(ChildProcessTest, RunsInItsDirectoryAndCapturesBothStreams) {
  testing::TempDir dir;
  ChildProcess child = start_shell("pwd; echo oops >&2; exit 3", dir.path());
  ChildOutcome outcome = run_to_end(child);
  EXPECT_EQ(outcome.status.code, 3);
  // The line from pwd loses its trailing newline before the comparison. The comparison is made
  // with the canonical directory, so a temporary path reached through a link still matches.
  EXPECT_EQ(fs::path(outcome.standard_output.substr(0, outcome.standard_output.size() - 1)), fs::canonical(dir.path()));
  EXPECT_EQ(outcome.standard_error, "oops\n");
}

TEST(ChildProcessTest, PassesArgumentsAsGivenAndReadsNothingOnStandardInput) {
  testing::TempDir dir;
  // The word after the script becomes $0, so "$@" is a b, an empty word and c, each arriving
  // unsplit with the empty one kept. cat ending at once with status 0 shows that standard input
  // gives nothing.
  auto started = ChildProcess::start("sh", {"-c", "printf '[%s]' \"$@\"; cat; echo \"in:$?\"", "sh", "a b", "", "c"}, dir.path());
  ASSERT_TRUE(std::holds_alternative<ChildProcess>(started));
  ChildOutcome outcome = run_to_end(std::get<ChildProcess>(started));
  EXPECT_TRUE(outcome.status.success());
  EXPECT_EQ(outcome.standard_output, "[a b][][c]in:0\n");
}

TEST(ChildProcessTest, AChildWritingMoreThanAPipeHoldsIsNotBlocked) {
  testing::TempDir dir;
  // About 1.3 MB on each stream, far beyond a pipe's buffer.
  ChildProcess child = start_shell("i=0; while [ $i -lt 20000 ]; do echo 0123456789012345678901234567890123456789012345678901234567890123; "
                                   "echo 0123456789012345678901234567890123456789012345678901234567890123 >&2; i=$((i+1)); done",
                                   dir.path());
  // Each stream is 20000 lines of 65 bytes, 1,300,000 bytes. Unless both pipes are drained during
  // the wait, the child stalls on a full pipe.
  ChildOutcome outcome = run_to_end(child);
  EXPECT_TRUE(outcome.status.success());
  // Only the end of each stream is kept, however much the child writes.
  for (const std::string* captured : {&outcome.standard_output, &outcome.standard_error}) {
    // 16384 bytes is 252 whole lines plus 4 bytes, so the kept part need not start at a line
    // boundary; only its end is checked.
    EXPECT_EQ(captured->size(), 16384u);
    EXPECT_TRUE(captured->ends_with("0123456789012345678901234567890123456789012345678901234567890123\n"));
  }
}

TEST(ChildProcessTest, AChildEndedByASignalHasNoExitCode) {
  testing::TempDir dir;
  ChildProcess child = start_shell("kill -TERM $$", dir.path());
  ChildOutcome outcome = run_to_end(child);
  EXPECT_FALSE(outcome.status.code.has_value());
  EXPECT_EQ(outcome.status.signal, 15);
}

TEST(ChildProcessTest, StartFailuresGiveThePlatformsReason) {
  testing::TempDir dir;
  auto missing = ChildProcess::start("ovm-no-such-program", {}, dir.path());
  ASSERT_TRUE(std::holds_alternative<std::string>(missing));
  EXPECT_EQ(std::get<std::string>(missing), "No such file or directory");
  fs::path not_executable = dir.write("plain", "#!/bin/sh\n");
  auto refused = ChildProcess::start(not_executable.string(), {}, dir.path());
  ASSERT_TRUE(std::holds_alternative<std::string>(refused));
  EXPECT_EQ(std::get<std::string>(refused), "Permission denied");
  auto no_directory = ChildProcess::start("sh", {"-c", "true"}, dir.path() / "missing");
  ASSERT_TRUE(std::holds_alternative<std::string>(no_directory));
  EXPECT_EQ(std::get<std::string>(no_directory), "No such file or directory");
}

// fs::relative turns /bin/echo into a path from the test's current directory, for example
// ../../../bin/echo from /home/u/build. From inside work, that path would lead elsewhere.
TEST(ChildProcessTest, ARelativeProgramPathIsFoundFromTheCurrentDirectory) {
  testing::TempDir dir;
  fs::path work = dir.make_directory("work");
  // The child changes into `work` first; the program is still found where the caller sees it.
  auto started = ChildProcess::start(fs::relative("/bin/echo").string(), {"found"}, work);
  ASSERT_TRUE(std::holds_alternative<ChildProcess>(started)) << std::get<std::string>(started);
  EXPECT_EQ(run_to_end(std::get<ChildProcess>(started)).standard_output, "found\n");
}

TEST(ChildProcessTest, AChildPastTheLimitIsKilledAndWaitedFor) {
  testing::TempDir dir;
  ChildProcess child = start_shell("exec sleep 30", dir.path());
  auto started_at = std::chrono::steady_clock::now();
  auto waited = wait_with_limit(child, milliseconds(200));
  auto elapsed = std::chrono::steady_clock::now() - started_at;
  ASSERT_TRUE(std::holds_alternative<WaitEnd>(waited));
  EXPECT_EQ(std::get<WaitEnd>(waited), WaitEnd::TimedOut);
  // exec makes sleep the child itself. At least 200 ms shows the limit was waited out, and under 5
  // s shows the wait did not last until sleep ended.
  EXPECT_GE(elapsed, milliseconds(200));
  EXPECT_LT(elapsed, milliseconds(5000));
  // It was reaped: collecting reports the kill.
  auto collected = child.collect();
  ASSERT_TRUE(std::holds_alternative<ChildOutcome>(collected));
  EXPECT_EQ(std::get<ChildOutcome>(collected).status.signal, 9);
}

TEST(ChildProcessTest, AFastChildIsSeenWithoutWaitingForTheLimit) {
  testing::TempDir dir;
  ChildProcess child = start_shell("exit 0", dir.path());
  auto started_at = std::chrono::steady_clock::now();
  auto waited = wait_with_limit(child, milliseconds(60000));
  EXPECT_EQ(std::get<WaitEnd>(waited), WaitEnd::Ended);
  EXPECT_LT(std::chrono::steady_clock::now() - started_at, milliseconds(10000));
}

// Output is read as it comes, not once per look at the child: 50 MB through the pipe ends
// far within the limit (read 64 KiB at a time every 50 ms, it would take 40 s).
TEST(ChildProcessTest, FiftyMegabytesOfOutputEndWellWithinTheLimit) {
  testing::TempDir dir;
  // 52428800 bytes is 50 MiB of zero bytes on each stream. The kept 16384 bytes compare equal to
  // NUL characters, so captures hold raw bytes, embedded NULs included.
  ChildProcess child = start_shell("head -c 52428800 /dev/zero; head -c 52428800 /dev/zero >&2", dir.path());
  auto waited = wait_with_limit(child, milliseconds(10000));
  ASSERT_TRUE(std::holds_alternative<WaitEnd>(waited)) << std::get<std::string>(waited);
  EXPECT_EQ(std::get<WaitEnd>(waited), WaitEnd::Ended);
  ChildOutcome outcome = std::get<ChildOutcome>(child.collect());
  EXPECT_TRUE(outcome.status.success());
  EXPECT_EQ(outcome.standard_output, std::string(16384, '\0'));
  EXPECT_EQ(outcome.standard_error, std::string(16384, '\0'));
}

// The end of the child is seen although what it started still holds its pipes open.
TEST(ChildProcessTest, AChildWhosePipesStayOpenIsSeenToEnd) {
  testing::TempDir dir;
  // The background sleep inherits both pipes and keeps them open for 30 s after the shell exits
  // with 4. Ending within 10 s shows the wait goes by the child's exit, not by the pipes closing.
  ChildProcess child = start_shell("sleep 30 & exit 4", dir.path());
  auto started_at = std::chrono::steady_clock::now();
  auto waited = wait_with_limit(child, milliseconds(20000));
  EXPECT_EQ(std::get<WaitEnd>(waited), WaitEnd::Ended);
  EXPECT_LT(std::chrono::steady_clock::now() - started_at, milliseconds(10000));
  EXPECT_EQ(std::get<ChildOutcome>(child.collect()).status.code, 4);
}

// Each ending signal, once deferred, ends the wait at once and the child with it; here the
// child itself sends it to the waiting process.
TEST(ChildProcessTest, ADeferredSignalEndsTheWait) {
  testing::TempDir dir;
  // A fresh DeferredSignals is made in each pass. $PPID is the test process, which gets the signal
  // while waiting; deferred_signal then reports it, and the child, by then sleep, is killed with
  // SIGKILL.
  for (int signal : files::ending_signals) {
    files::DeferredSignals deferred;
    ChildProcess child = start_shell("kill -" + std::to_string(signal) + " $PPID; exec sleep 30", dir.path());
    auto started_at = std::chrono::steady_clock::now();
    auto waited = wait_with_limit(child, milliseconds(20000));
    EXPECT_EQ(std::get<WaitEnd>(waited), WaitEnd::Interrupted) << signal;
    EXPECT_LT(std::chrono::steady_clock::now() - started_at, milliseconds(10000)) << signal;
    EXPECT_EQ(files::deferred_signal(), signal);
    EXPECT_EQ(std::get<ChildOutcome>(child.collect()).status.signal, SIGKILL) << signal;
  }
}

TEST(ChildProcessTest, ProbingTellsWhetherAProgramStarts) {
  testing::TempDir dir;
  // PATH holds only bin. quiet runs sleep 30 yet probes as a program that starts.
  dir.write("bin/quiet", "#!/bin/sh\nexec sleep 30\n");
  fs::permissions(dir.path() / "bin/quiet", fs::perms::owner_all);
  dir.write("bin/plain", "not a program\n");
  testing::ScopedEnvironment path("PATH", (dir.path() / "bin").c_str());
  EXPECT_TRUE(probe_program("quiet"));
  EXPECT_FALSE(probe_program("plain"));
  EXPECT_FALSE(probe_program("ovm-no-such-program"));
}

}  // namespace
}  // namespace ovm::engine
