// The real program under a bound on its address space: running out of memory is a message and
// a status, never an abort, and never leaves a partial file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../sanitized.hpp"

namespace {

namespace fs = std::filesystem;

constexpr rlim_t unlimited = RLIM_INFINITY;

struct Ended {
  bool signalled = false;
  int status = -1;  // the exit status, or the signal's number
  std::string out;
  std::string err;
};

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs ovm in `work` with the address space bounded; a run that hangs is ended by an alarm.
Ended run_ovm(const fs::path& work, const std::vector<std::string>& args, rlim_t address_space) {
  fs::path out = work.parent_path() / "stdout";
  fs::path err = work.parent_path() / "stderr";
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(120);
    int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out_fd < 0 || err_fd < 0 || ::dup2(out_fd, 1) < 0 || ::dup2(err_fd, 2) < 0) ::_exit(121);
    struct rlimit limit = {address_space, address_space};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(122);
    ::alarm(120);
    std::vector<char*> argv{const_cast<char*>(OVM_BINARY)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(OVM_BINARY, argv.data());
    ::_exit(123);
  }
  Ended ended;
  int status = 0;
  ::waitpid(child, &status, 0);
  ended.signalled = WIFSIGNALED(status);
  ended.status = ended.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
  ended.out = contents(out);
  ended.err = contents(err);
  return ended;
}

std::set<std::string> listing(const fs::path& work) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(work)) names.insert(entry.path().filename().string());
  return names;
}

// Many reservoirs, every one shown, and a stop that is never met: the rows grow at every step
// until the step limit, far past the bound.
std::string model_with_endless_rows() {
  std::ostringstream model;
  model << "TITLE\n    Rows without end\n\n";
  for (int i = 0; i < 100; ++i) model << "RESERVOIR R" << i << "\n    volume 1 L\n    SO4-2 28 mmol/kgw\n\n";
  model << "PROCESS SulfateReduction\n    type reduction\n    location R0\n    reactant SO4-2\n    product HS-\n\n"
        << "KINETICS SulfateReduction\n    rate first_order\n    constant 0.000001 1/d\n\n"
        << "MODEL Run\n    step 1 d\n    until R0.SO4-2 <= 1 mmol/kgw\n\nOUTPUT\n    variable time\n";
  for (int i = 0; i < 100; ++i) model << "    variable R" << i << ".SO4-2\n";
  return model.str();
}

class OutOfMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    if (sanitized) GTEST_SKIP() << "sanitizers reserve more address space than the bound allows";
    std::string made = (fs::temp_directory_path() / "ovm-out-of-memory-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    root_ = made;
    work_ = root_ / "work";
    fs::create_directory(work_);
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  fs::path root_;
  fs::path work_;
};

// The run reports the want of memory as its error, in a results file written whole, or, when
// not even that can be written, ends with status 3 and one line; the earlier results stay.
TEST_F(OutOfMemoryTest, RunWhoseRowsExceedMemoryEndsWithAMessage) {
  std::ofstream(work_ / "m.ovm") << model_with_endless_rows();
  Ended built = run_ovm(work_, {"build", "m.ovm"}, unlimited);
  ASSERT_FALSE(built.signalled);
  ASSERT_EQ(built.status, 0) << built.err;
  std::ofstream(work_ / "r.json") << "earlier";

  Ended ran = run_ovm(work_, {"run", "m.ovmir.json", "-o", "r.json"}, rlim_t{512} << 20);
  ASSERT_FALSE(ran.signalled) << "signal " << ran.status << "\n" << ran.err;
  std::set<std::string> files{"m.ovm", "m.ovmir.json", "r.json"};
  EXPECT_EQ(listing(work_), files);
  if (ran.status == 3) {
    EXPECT_EQ(ran.err, "ovm ran out of memory and stopped\n");
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(contents(work_ / "r.json"), "earlier");
    return;
  }
  const std::string error = "the run needs more memory than it could get, so it stopped";
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "[OV402] " + error + "\n");
  EXPECT_EQ(ran.out, "r.json\n");
  std::string results = contents(work_ / "r.json");
  EXPECT_NE(results.find("\"message\": \"" + error + "\""), std::string::npos) << results;
  EXPECT_EQ(results.back(), '}');
}

// Bounds so tight that the program can hardly start (below them the loader itself refuses,
// with its own status): however little room there is, no run ends by a signal or leaves a
// temporary file, and one that stops for want of memory says so.
TEST_F(OutOfMemoryTest, RunUnderTheTightestBoundsNeverAborts) {
  std::ofstream(work_ / "m.ovm") << model_with_endless_rows();
  ASSERT_EQ(run_ovm(work_, {"build", "m.ovm"}, unlimited).status, 0);
  // The window between a loader that refuses and a start with room to spare is narrow: fine
  // steps find it.
  for (rlim_t kilobytes = 8 << 10; kilobytes <= 20 << 10; kilobytes += 64) {
    fs::remove(work_ / "r.json");
    Ended ran = run_ovm(work_, {"run", "m.ovmir.json", "-o", "r.json"}, kilobytes << 10);
    EXPECT_FALSE(ran.signalled) << kilobytes << " KiB: signal " << ran.status << "\n" << ran.err;
    if (ran.status == 3) {
      EXPECT_EQ(ran.err, "ovm ran out of memory and stopped\n") << kilobytes << " KiB";
    }
    std::set<std::string> files{"m.ovm", "m.ovmir.json"};
    if (ran.status == 1) files.insert("r.json");
    EXPECT_EQ(listing(work_), files) << kilobytes << " KiB, status " << ran.status;
  }
}

// A source whose text and tree alone exceed the bound: each command stops with status 3 and
// one line, writes nothing, and leaves the source as it was.
TEST_F(OutOfMemoryTest, CommandsOnASourceLargerThanMemoryStopWithOneLine) {
  std::ostringstream model;
  for (int i = 0; i < 400000; ++i) model << "RESERVOIR R" << i << "\n    volume 1 L\n    SO4-2 28 mmol/kgw\n\n";
  std::string source = model.str();
  std::ofstream(work_ / "big.ovm") << source;
  for (const char* command : {"check", "build", "fmt"}) {
    Ended ended = run_ovm(work_, {command, "big.ovm"}, rlim_t{60} << 20);
    EXPECT_FALSE(ended.signalled) << command << ": signal " << ended.status;
    EXPECT_EQ(ended.status, 3) << command;
    EXPECT_EQ(ended.err, "ovm ran out of memory and stopped\n") << command;
    EXPECT_EQ(ended.out, "") << command;
    EXPECT_EQ(listing(work_), std::set<std::string>{"big.ovm"}) << command;
  }
  EXPECT_EQ(contents(work_ / "big.ovm"), source);
}

}  // namespace
