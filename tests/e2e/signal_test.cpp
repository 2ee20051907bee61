// The real ovm binary, running a model whose PHREEQC stand-in sleeps, is sent each ending
// signal: it must die of that signal and leave no process of PHREEQC's group, no work folder,
// no results file and nothing on its console behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

pid_t pid_in(const fs::path& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Whether the process is gone (or only waits to be reaped by init).
bool ended(pid_t pid) {
  for (int tries = 0; tries < 200; ++tries) {
    if (::kill(pid, 0) != 0 && errno == ESRCH) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pid_text, name, state;
    if (stat >> pid_text >> name >> state && state == "Z") return true;
    std::this_thread::sleep_for(milliseconds(10));
  }
  return false;
}

std::vector<std::string> listing(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(directory)) {
    names.push_back(fs::relative(entry.path(), directory).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Starts `ovm run m.ovmir.json` in `work`, with the stand-in as PHREEQC, the temporary
// directory and the observation folder inside `work`, and no core file.
pid_t start_run(const fs::path& work) {
  pid_t pid = ::fork();
  if (pid != 0) return pid;
  struct rlimit no_core = {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  if (::chdir(work.c_str()) != 0) ::_exit(120);
  for (const char* name : {"OVM_PHREEQC_DATABASE", "OVM_DATABASES"}) ::unsetenv(name);
  ::setenv("OVM_PHREEQC", OVM_PHREEQC_STAND_IN, 1);
  ::setenv("TMPDIR", (work / "tmp").c_str(), 1);
  ::setenv("OBSERVE", (work / "seen").c_str(), 1);
  // Descriptors only: what the test's own stdio holds is dropped by the exec.
  int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(121);
  ::execl(OVM_BINARY, "ovm", "run", "m.ovmir.json", static_cast<char*>(nullptr));
  ::_exit(122);
}

// Starts the run and waits until PHREEQC (the stand-in) has noted its id and settled.
pid_t start_run_until_phreeqc(const fs::path& work) {
  pid_t ovm = start_run(work);
  for (int tries = 0; ovm > 0 && tries < 1000 && !fs::exists(work / "seen/phreeqc.txt"); ++tries) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  std::this_thread::sleep_for(milliseconds(100));
  return ovm;
}

// Waits at most 30 s for the run to end; then kills it.
int wait_for(pid_t pid) {
  int status = 0;
  for (int tries = 0; tries < 3000; ++tries) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  return status;
}

class OvmSignalTest : public testing::TestWithParam<int> {};

TEST_P(OvmSignalTest, ASignalDuringAPhreeqcRunLeavesNothingBehind) {
  int signal = GetParam();
  fs::path work = fs::temp_directory_path() / ("ovm-signal-" + std::to_string(::getpid()) + "-" + std::to_string(signal));
  fs::remove_all(work);
  fs::create_directories(work / "tmp");
  fs::create_directories(work / "seen");
  for (const char* name : {"m.ovmir.json", "phreeqc.dat"}) fs::copy_file(fs::path(OVM_SIGNAL_MODEL) / name, work / name);
  // PHREEQC starts a process of its own and then sleeps far past the test.
  std::ofstream(work / "speciation.pqi") << "sleep 30 &\n"
                                            "echo $! > \"$OBSERVE/started.txt\"\n"
                                            "echo $$ > \"$OBSERVE/phreeqc.txt\"\n"
                                            "exec sleep 30\n";

  pid_t ovm = start_run_until_phreeqc(work);
  ASSERT_GT(ovm, 0);
  ASSERT_EQ(::kill(ovm, signal), 0);
  int status = wait_for(ovm);

  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  pid_t phreeqc = pid_in(work / "seen/phreeqc.txt");
  pid_t started = pid_in(work / "seen/started.txt");
  ASSERT_GT(phreeqc, 0);
  ASSERT_GT(started, 0);
  EXPECT_TRUE(ended(phreeqc));
  EXPECT_TRUE(ended(started));
  EXPECT_EQ(listing(work), (std::vector<std::string>{"m.ovmir.json", "phreeqc.dat", "seen", "seen/phreeqc.txt",
                                                      "seen/started.txt", "speciation.pqi", "stderr.txt", "stdout.txt",
                                                      "tmp"}));
  EXPECT_EQ(read_file(work / "stdout.txt"), "");
  EXPECT_EQ(read_file(work / "stderr.txt"), "");
  fs::remove_all(work);
}

// A SIGKILL (the out-of-memory killer, a cancelled job) runs no handler: PHREEQC, hung, still
// ends with ovm, and what ovm could not remove (its work folder, a write temporary) is removed
// by the next run that uses the same folders, while what a live ovm holds stays.
TEST(OvmKilledTest, PhreeqcEndsWithAKilledOvmAndTheNextRunClearsWhatItLeft) {
  fs::path work = fs::temp_directory_path() / ("ovm-killed-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "tmp");
  fs::create_directories(work / "seen");
  for (const char* name : {"m.ovmir.json", "phreeqc.dat"}) fs::copy_file(fs::path(OVM_SIGNAL_MODEL) / name, work / name);
  std::ofstream(work / "speciation.pqi") << "echo $$ > \"$OBSERVE/phreeqc.txt\"\nexec sleep 60\n";

  pid_t ovm = start_run_until_phreeqc(work);
  ASSERT_GT(ovm, 0);
  ASSERT_EQ(::kill(ovm, SIGKILL), 0);
  int status = wait_for(ovm);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  pid_t phreeqc = pid_in(work / "seen/phreeqc.txt");
  ASSERT_GT(phreeqc, 0);
  EXPECT_TRUE(ended(phreeqc));
  // What the killed run left: its work folder, named with its id.
  std::string stem = "ovm-phreeqc-" + std::to_string(ovm) + "-";
  std::vector<std::string> left = listing(work / "tmp");
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(left.front().substr(0, stem.size()), stem);
  // A results temporary of the killed run, one of this live process, and one of an older
  // name without an id, beside the results file.
  std::string killed_temporary = ".m.results.json.ovm-" + std::to_string(ovm) + "-a1B2c3";
  std::string live_temporary = ".m.results.json.ovm-" + std::to_string(::getpid()) + "-a1B2c3";
  for (const std::string& name : {killed_temporary, live_temporary, std::string(".m.results.json.ovm-a1B2c3")}) {
    std::ofstream(work / name) << "{";
  }

  std::ofstream(work / "speciation.pqi", std::ios::trunc) << "selected_output s.sel k_red\npunch s.sel 1.0000e-03\n";
  status = wait_for(start_run(work));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << read_file(work / "stderr.txt");
  EXPECT_EQ(listing(work / "tmp"), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(work / killed_temporary));
  EXPECT_TRUE(fs::exists(work / live_temporary));
  EXPECT_TRUE(fs::exists(work / ".m.results.json.ovm-a1B2c3"));
  EXPECT_TRUE(fs::exists(work / "m.results.json"));
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, OvmSignalTest, testing::Values(SIGHUP, SIGINT, SIGQUIT, SIGTERM),
                         [](const testing::TestParamInfo<int>& info) { return std::string(::sigabbrev_np(info.param)); });

}  // namespace
