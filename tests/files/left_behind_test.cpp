/*
 * Checks how leftover temporaries are recognised and removed. process_id_in_tail reads an id only
 * from a tail made of a decimal id, a dash and six characters, and pattern_with_process_id builds
 * that form. process_gone says whether the id's process has ended. A write removes, beside its
 * target, only the user's regular files named after a gone process, and names its own temporary
 * after its own id.
 */
#include "files/left_behind.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files/text_file.hpp"

namespace ovm::files {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended and been reaped.
pid_t ended_process() {
  // The child exits at once and waitpid reaps it, so the returned id belongs to no running
  // process.
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

TEST(LeftBehindTest, TheProcessIdIsReadFromTheTailOnly) {
  struct Case {
    std::string tail;
    std::optional<pid_t> pid;
  };
  // The tail is accepted only as a positive id with no sign or leading zero, a dash, and exactly
  // six letters or digits. Wrong lengths, a missing dash, a zero or signed id, a dot, or an id too
  // large to fit are refused.
  for (const Case& c : {Case{"4242-a1B2c3", 4242}, Case{"1-zzzzzz", 1}, Case{"4242-a1B2c", std::nullopt},
                        Case{"4242-a1B2c3d", std::nullopt}, Case{"4242a1B2c3", std::nullopt},
                        Case{"-a1B2c3", std::nullopt}, Case{"0-a1B2c3", std::nullopt}, Case{"042-a1B2c3", std::nullopt},
                        Case{"+42-a1B2c3", std::nullopt}, Case{"4x2-a1B2c3", std::nullopt},
                        Case{"4242-a1.2c3", std::nullopt}, Case{"99999999999999-a1B2c3", std::nullopt},
                        Case{"a1B2c3", std::nullopt}}) {
    EXPECT_EQ(process_id_in_tail(c.tail), c.pid) << c.tail;
  }
  std::string pattern = pattern_with_process_id("ovm-x-");
  EXPECT_EQ(pattern, "ovm-x-" + std::to_string(::getpid()) + "-XXXXXX");
}

TEST(LeftBehindTest, AProcessIsGoneOnlyOnceItNoLongerExists) {
  EXPECT_FALSE(process_gone(::getpid()));
  // Process 1 always exists, so it is never gone, whoever owns it.
  EXPECT_FALSE(process_gone(1));
  EXPECT_TRUE(process_gone(ended_process()));
}

// A write removes the temporaries that ended processes left beside its target: files of the
// user named ".<name>.ovm-<pid>-XXXXXX" whose process is gone, and nothing else.
TEST(LeftBehindTest, AWriteRemovesTheTemporariesOfEndedProcesses) {
  fs::path dir = fs::temp_directory_path() / ("ovm-left-behind-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "folder");
  std::string gone = std::to_string(ended_process());
  // The parent is still running, so its id stands for a live writer.
  std::string live = std::to_string(::getppid());
  auto put = [&](const std::string& name) { std::ofstream(dir / name) << "left"; };
  for (const std::string& name : {".out.json.ovm-" + gone + "-a1B2c3", ".other.ovm-" + gone + "-Zz09aB"}) put(name);
  // These are kept: a live writer's temporary, and names with no id, no leading dot, a further
  // suffix, or nothing before .ovm.
  std::vector<std::string> kept = {".out.json.ovm-" + live + "-a1B2c3", ".out.json.ovm-a1B2c3",
                                   "out.json.ovm-" + gone + "-a1B2c3", ".out.json.ovm-" + gone + "-a1B2c3.bak",
                                   ".ovm-" + gone + "-a1B2c3"};
  for (const std::string& name : kept) put(name);
  // A directory and a link whose names match are kept, because only regular files are removed.
  fs::create_directory(dir / (".dir.ovm-" + gone + "-a1B2c3"));
  fs::create_symlink(dir / "folder", dir / (".link.ovm-" + gone + "-a1B2c3"));
  kept.push_back(".dir.ovm-" + gone + "-a1B2c3");
  kept.push_back(".link.ovm-" + gone + "-a1B2c3");
  // Only root can give a file to another owner, and such a file is kept even when its process is
  // gone.
  if (::geteuid() == 0) {
    put(".theirs.ovm-" + gone + "-a1B2c3");
    ASSERT_EQ(::chown((dir / (".theirs.ovm-" + gone + "-a1B2c3")).c_str(), 4242, 4242), 0);
    kept.push_back(".theirs.ovm-" + gone + "-a1B2c3");
  }
  kept.push_back("folder");
  kept.push_back("out.json");

  EXPECT_EQ(write_file((dir / "out.json").string(), "{}\n"), std::nullopt);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(left, kept);
  fs::remove_all(dir);
}

// A write names its temporary with its own process id, so that the next write can tell whether
// the process that made it still runs.
TEST(LeftBehindTest, ATemporaryCarriesTheWritersProcessId) {
  fs::path dir = fs::temp_directory_path() / ("ovm-left-behind-name-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string seen;
  bool exceeded = false;
  // During the write the folder holds only the temporary, so seen ends up as its name.
  TextPieces look = [&](const std::function<bool(std::string_view)>& put) {
    for (const auto& entry : fs::directory_iterator(dir)) seen = entry.path().filename().string();
    return put("x");
  };
  EXPECT_EQ(write_file((dir / "out.json").string(), within_size(look, 100, exceeded)), std::nullopt);
  std::string stem = ".out.json.ovm-" + std::to_string(::getpid()) + "-";
  EXPECT_EQ(seen.substr(0, stem.size()), stem);
  EXPECT_EQ(seen.size(), stem.size() + 6);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ovm::files
