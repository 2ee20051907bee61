#include "files/ending_signals.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "files/text_file.hpp"

namespace ovm::files {
namespace {

namespace fs = std::filesystem;

// Runs `body` in a child process and returns how the child ended. An alarm ends a child that
// hangs; no core file is written for SIGQUIT.
int status_of_child(const std::function<void()>& body) {
  pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::alarm(10);
    struct rlimit no_core = {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    body();
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return status;
}

std::string signal_name(int signal) { return ::sigabbrev_np(signal); }

class EndingSignalsTest : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("ovm-ending-signals-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string contents(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A text of several megabytes, with the signal raised after its first pieces are written.
  static TextPieces raising_midway(int signal) {
    return [signal](const std::function<bool(std::string_view)>& put) {
      std::string piece(1 << 20, 'x');
      for (int i = 0; i < 8; ++i) {
        if (i == 3) ::raise(signal);
        if (!put(piece)) return false;
      }
      return true;
    };
  }

  fs::path dir_;
};

// The temporary is removed and the program ends by the signal; an earlier file is untouched
// and a new one never appears.
TEST_P(EndingSignalsTest, ASignalDuringAWriteRemovesTheTemporary) {
  int signal = GetParam();
  std::ofstream(dir_ / "earlier.json") << "earlier";
  for (std::string name : {"earlier.json", "new.json"}) {
    std::string target = (dir_ / name).string();
    int status = status_of_child([&] { write_file(target, raising_midway(signal)); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << name << ": " << status;
  }
  EXPECT_EQ(listing(), std::vector<std::string>{"earlier.json"});
  EXPECT_EQ(contents("earlier.json"), "earlier");
}

// Under nohup the hang-up is ignored, and so is any signal the caller ignores: the write
// goes on to its end.
TEST_P(EndingSignalsTest, AnIgnoredSignalLetsTheWriteFinish) {
  int signal = GetParam();
  std::string target = (dir_ / "out.json").string();
  int status = status_of_child([&] {
    std::signal(signal, SIG_IGN);
    if (write_file(target, raising_midway(signal))) ::_exit(2);
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(listing(), std::vector<std::string>{"out.json"});
  EXPECT_EQ(contents("out.json").size(), std::size_t{8} << 20);
}

// A signal that comes while the file is made and not yet named for removal waits for the
// name, and then removes the file.
TEST_P(EndingSignalsTest, ASignalHeldBackWhileAFileIsNotedStillRemovesIt) {
  int signal = GetParam();
  std::string made = (dir_ / "made").string();
  std::string passed = (dir_ / "passed").string();
  int status = status_of_child([&] {
    RemovedOnSignal removal;
    {
      SignalsHeld held;
      ::raise(signal);
      std::ofstream(made) << "temporary";
      removal.remove_on_signal(made);
      std::ofstream(passed) << "the signal waited";
    }
    ::_exit(2);  // not reached: the signal comes as the hold ends
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  EXPECT_EQ(listing(), std::vector<std::string>{"passed"});
}

// A deferred signal is only noted, and ends the program when the caller says so.
TEST_P(EndingSignalsTest, ADeferredSignalIsNotedAndEndsTheProgramLater) {
  int signal = GetParam();
  std::string noted = (dir_ / "noted").string();
  int status = status_of_child([&] {
    DeferredSignals deferred;
    ::raise(signal);
    if (deferred_signal() != signal) ::_exit(2);
    std::ofstream(noted) << "noted";
    deferred.end_by_received();
    ::_exit(3);  // not reached
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  EXPECT_EQ(listing(), std::vector<std::string>{"noted"});
}

INSTANTIATE_TEST_SUITE_P(EachSignal, EndingSignalsTest, testing::ValuesIn(ending_signals),
                         [](const testing::TestParamInfo<int>& info) { return signal_name(info.param); });

// Outside a write or a deferral the signals keep the actions they had.
TEST(EndingSignalsActionsTest, TheEarlierActionsComeBack) {
  int status = status_of_child([] {
    { RemovedOnSignal removal; }
    { DeferredSignals deferred; }
    for (int signal : ending_signals) {
      struct sigaction action {};
      ::sigaction(signal, nullptr, &action);
      if (action.sa_handler != SIG_DFL) ::_exit(2);
    }
    ::raise(SIGHUP);
    ::_exit(3);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGHUP) << status;
}

}  // namespace
}  // namespace ovm::files
