// The stand-in the backend tests run in place of PHREEQC writes what PHREEQC 3.8.9 wrote in
// each situation of phreeqc_samples/: the same output file, selected output, standard error
// and exit status, byte for byte, when its input script says what that run did.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

const fs::path samples = OVM_PHREEQC_SAMPLES;

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The exit status a sample records: the last number of its .exit file ("0", "exit 3").
int recorded_status(const fs::path& file) {
  std::string text = read_file(file).value_or("");
  std::size_t end = text.find_last_of("0123456789");
  std::size_t start = text.find_last_not_of("0123456789", end);
  return std::stoi(text.substr(start == std::string::npos ? 0 : start + 1, end - start));
}

struct Ran {
  int status = -1;  // the exit status, or -1 when the stand-in was killed
};

// Runs the stand-in in `directory` with standard input from the null device and the given
// arguments; standard output and standard error go to files there. When `for_at_most` is
// given, the stand-in is killed after that long.
Ran run_stand_in(const fs::path& directory, const std::vector<std::string>& arguments,
                 std::optional<std::chrono::milliseconds> for_at_most = std::nullopt) {
  pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    int in = ::open("/dev/null", O_RDONLY);
    int out = ::open("stand_in.stdout", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = ::open("stand_in.stderr", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argv = {const_cast<char*>("/bin/sh"), const_cast<char*>(OVM_PHREEQC_STAND_IN)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv("/bin/sh", argv.data());
    ::_exit(127);
  }
  Ran ran;
  if (child < 0) return ran;
  if (for_at_most) {
    std::this_thread::sleep_for(*for_at_most);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) ran.status = WEXITSTATUS(status);
  return ran;
}

struct Sample {
  std::string folder;
  std::string name;
};

// As the samples were made: `phreeqc NAME.pqi NAME.out ../db/phreeqc.dat` in the sample's
// folder, the stand-in's script standing in the place of the input.
TEST(PhreeqcStandInTest, ReproducesEveryFinishedSample) {
  for (const Sample& sample : {Sample{"ok", "series"}, Sample{"ok", "speciation"}, Sample{"ok", "text_cells"},
                               Sample{"err", "bad_input"}, Sample{"inc", "missing_include"},
                               Sample{"inc", "missing_sel_folder"}, Sample{"warn", "element_missing"},
                               Sample{"series2", "two_simulations"}, Sample{"echo", "error_words"},
                               Sample{"nonfinite", "non_finite"}}) {
    SCOPED_TRACE(sample.folder + "/" + sample.name);
    testing::TempDir dir;
    dir.write("db/phreeqc.dat", read_file(samples / "db/phreeqc.dat").value());
    fs::path recorded = samples / sample.folder / sample.name;
    fs::path run = dir.make_directory(sample.folder);
    dir.write(sample.folder + "/" + sample.name + ".pqi", read_file(recorded.string() + ".stand_in").value());
    Ran ran = run_stand_in(run, {sample.name + ".pqi", sample.name + ".out", "../db/phreeqc.dat"});
    EXPECT_EQ(ran.status, recorded_status(recorded.string() + ".exit"));
    EXPECT_EQ(read_file(run / "stand_in.stdout"), "");
    EXPECT_EQ(read_file(run / "stand_in.stderr"), read_file(recorded.string() + ".stderr"));
    EXPECT_EQ(read_file(run / (sample.name + ".out")), read_file(recorded.string() + ".out"));
    // No selected output where PHREEQC left none.
    EXPECT_EQ(read_file(run / (sample.name + ".sel")), read_file(recorded.string() + ".sel"));
    EXPECT_EQ(read_file(run / "phreeqc.log"), "");
  }
}

// A file named on the command line that cannot be opened: the prompt repeats for ever, so only
// the start of standard error is compared, and the program never ends on its own.
TEST(PhreeqcStandInTest, PromptsAsTheSamplesDoUntilKilled) {
  struct Prompt {
    std::string folder;
    std::vector<std::string> arguments;
  };
  for (const Prompt& prompt : {Prompt{"nodb", {"../ok/speciation.pqi", "out.txt", "missing.dat"}}, Prompt{"probe", {}}}) {
    SCOPED_TRACE(prompt.folder);
    testing::TempDir dir;
    dir.write("ok/speciation.pqi", "");
    fs::path run = dir.make_directory(prompt.folder);
    Ran ran = run_stand_in(run, prompt.arguments, std::chrono::milliseconds(300));
    EXPECT_EQ(ran.status, -1);
    std::string head = read_file(samples / prompt.folder / (prompt.folder + ".stderr.head")).value();
    ASSERT_EQ(head.size(), 2000u);
    EXPECT_EQ(read_file(run / "stand_in.stderr").value_or("").substr(0, head.size()), head);
  }
}

}  // namespace
}  // namespace ovm::engine
