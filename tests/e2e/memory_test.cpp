// The real ovm binary reads PHREEQC's files (the stand-in hands it large generated ones) as a
// stream: its peak resident size stays far below the size of what PHREEQC wrote. And whatever
// it is given to check, what it prints and its peak stay in proportion to the input.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "../sanitized.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t megabyte = 1000 * 1000;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Ran {
  int status = -1;
  std::size_t peak_bytes = 0;  // the largest resident size of ovm and what it waited for
};

// Runs `ovm {command} {file}` in `work` with the stand-in as PHREEQC and `SCRATCH` naming the
// folder of the generated files, and measures it.
Ran run_ovm(const fs::path& work, const fs::path& scratch, const char* command = "run",
            const char* file = "m.ovmir.json") {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(work.c_str()) != 0) ::_exit(120);
    for (const char* name : {"OVM_PHREEQC_DATABASE", "OVM_DATABASES"}) ::unsetenv(name);
    ::setenv("OVM_PHREEQC", OVM_PHREEQC_STAND_IN, 1);
    ::setenv("TMPDIR", (work / "tmp").c_str(), 1);
    ::setenv("SCRATCH", scratch.c_str(), 1);
    int out = ::open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(121);
    ::execl(OVM_BINARY, "ovm", command, file, static_cast<char*>(nullptr));
    ::_exit(122);
  }
  Ran ran;
  struct rusage usage {};
  if (pid < 0 || ::wait4(pid, &ran.status, 0, &usage) != pid) return ran;
  ran.peak_bytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  return ran;
}

class OvmMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    if (sanitized) GTEST_SKIP() << "a sanitizer's own memory hides ovm's";
    work_ = fs::temp_directory_path() / ("ovm-memory-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    fs::create_directories(work_ / "tmp");
    fs::create_directories(work_ / "scratch");
    for (const char* name : {"m.ovmir.json", "phreeqc.dat"}) fs::copy_file(fs::path(OVM_SIGNAL_MODEL) / name, work_ / name);
  }
  void TearDown() override { fs::remove_all(work_); }

  // Writes `bytes` or a little more of `line(i)` for i = 0, 1, ... into the scratch file.
  template <typename Line>
  fs::path generate(const std::string& name, std::size_t bytes, const std::string& first, Line line) {
    fs::path path = work_ / "scratch" / name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::size_t written = std::fwrite(first.data(), 1, first.size(), file);
    for (std::size_t i = 0; written < bytes; ++i) {
      std::string text = line(i);
      written += std::fwrite(text.data(), 1, text.size(), file);
    }
    std::fclose(file);
    return path;
  }

  fs::path work_;
};

// A 50 MB selected output of which a oneshot export reads the last row.
TEST_F(OvmMemoryTest, AOneshotReadsALargeSelectedOutputInLittleMemory) {
  std::size_t size = 50 * megabyte;
  generate("big.sel", size, "       k_red\t          Ca\t          pH\t\n", [](std::size_t i) {
    char row[64];
    std::snprintf(row, sizeof row, "%12.4e\t%12.4e\t%12g\t\n", 1e-5 * static_cast<double>(i % 97 + 1), 1e-3, 7.2);
    return std::string(row);
  });
  std::ofstream(work_ / "speciation.pqi") << "cp \"$SCRATCH/big.sel\" big.sel\nprintf '%12s\\t%12s\\t%12s\\t\\n' "
                                             "1.2500e-03 1e-3 7 >> big.sel\n";
  Ran ran = run_ovm(work_, work_ / "scratch");
  ASSERT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0) << ran.status << read_file(work_ / "stderr.txt");
  EXPECT_NE(read_file(work_ / "m.results.json").find("\"k_red\": 0.00125"), std::string::npos);
  EXPECT_GT(ran.peak_bytes, 0u);
  EXPECT_LT(ran.peak_bytes, size / 3) << "peak " << ran.peak_bytes << " bytes";
}

// Hundreds of thousands of distinct warnings in the output file: ten are shown and the rest
// counted, and none of the rest is held.
TEST_F(OvmMemoryTest, ManyWarningsAreCountedInLittleMemory) {
  std::size_t size = 50 * megabyte;
  std::size_t count = 0;
  generate("warnings.out", size, "", [&count](std::size_t i) {
    ++count;
    return "WARNING: Cell " + std::to_string(i) + " did not converge in its transport shift.\n";
  });
  std::ofstream(work_ / "speciation.pqi") << "cat \"$SCRATCH/warnings.out\" >> \"$2\"\n"
                                             "selected_output s.sel k_red\npunch s.sel 1.0000e-03\n";
  Ran ran = run_ovm(work_, work_ / "scratch");
  ASSERT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 0) << ran.status << read_file(work_ / "stderr.txt");
  std::string stderr_text = read_file(work_ / "stderr.txt");
  EXPECT_NE(stderr_text.find("PHREEQC warned: Cell 9 did not converge in its transport shift."), std::string::npos);
  EXPECT_EQ(stderr_text.find("PHREEQC warned: Cell 10 did"), std::string::npos);
  EXPECT_NE(stderr_text.find("`Speciation`: " + std::to_string(count - 10) + " more PHREEQC warnings not shown"),
            std::string::npos)
      << stderr_text;
  EXPECT_LT(ran.peak_bytes, size / 3) << "peak " << ran.peak_bytes << " bytes";
}

// Bad models of many kinds, each made large: `ovm check` prints at most 20 times the input
// and 1 MB, and peaks below 10 times the input and 50 MB. Once every help listed every name and
// nothing capped the count, so these printed hundreds of megabytes.
struct LargeBadModel {
  const char* name;
  std::size_t count;
  std::function<std::string(std::size_t)> line;
  std::string last_lines;  // the file's stop line and count line
};

class CheckBoundTest : public OvmMemoryTest, public testing::WithParamInterface<LargeBadModel> {};

TEST_P(CheckBoundTest, OutputAndPeakStayInProportionToTheInput) {
  const LargeBadModel& model = GetParam();
  std::string text;
  for (std::size_t i = 0; i < model.count; ++i) text += model.line(i);
  std::ofstream(work_ / "bad.ovm", std::ios::binary) << text;
  Ran ran = run_ovm(work_, work_ / "scratch", "check", "bad.ovm");
  ASSERT_TRUE(WIFEXITED(ran.status) && WEXITSTATUS(ran.status) == 1) << ran.status;
  std::string printed = read_file(work_ / "stdout.txt");
  EXPECT_LE(printed.size(), 20 * text.size() + megabyte);
  EXPECT_LE(ran.peak_bytes, 10 * text.size() + 50 * megabyte) << "peak " << ran.peak_bytes << " bytes";
  ASSERT_GE(printed.size(), model.last_lines.size());
  EXPECT_EQ(printed.substr(printed.size() - model.last_lines.size()), model.last_lines);
}

INSTANTIATE_TEST_SUITE_P(
    LargeBadModels, CheckBoundTest,
    testing::Values(
        // 4000 reservoirs, then 4000 processes whose `from` names none of them.
        LargeBadModel{"processes_from_missing_reservoirs", 8000,
                      [](std::size_t i) {
                        std::string n = std::to_string(i % 4000);
                        if (i < 4000) return "RESERVOIR R" + n + "\n    volume 1 L\n";
                        return "PROCESS P" + n + "\n    type reduction\n    from Missing" + n + "\n    into R" + n +
                               "\n    reactant Cr(VI)\n    product Cr(III)\n";
                      },
                      "bad.ovm: stopped after 200 errors; 3800 more error(s) not shown\n4000 error(s)\n"},
        // 4000 parameters, each naming a symbol declared nowhere.
        LargeBadModel{"parameters_naming_unknown_symbols", 4001,
                      [](std::size_t i) {
                        if (i == 0) return std::string("PARAMETERS\n");
                        return "    parameter_" + std::to_string(i) + " = undefined_symbol_" + std::to_string(i) + " * 2\n";
                      },
                      "bad.ovm: stopped after 200 errors; 3800 more error(s) not shown\n4000 error(s)\n"},
        // 30000 parameters each naming the next, the last naming the first 220: each of those
        // closes a cycle some 30000 long (and the sum nests deeper than lowering holds), so
        // naming each cycle whole printed 63 MB.
        LargeBadModel{"parameters_going_round", 30001,
                      [](std::size_t i) {
                        if (i == 0) return std::string("PARAMETERS\n");
                        if (i < 30000) return "    p" + std::to_string(i) + " = p" + std::to_string(i + 1) + "\n";
                        std::string sum = "    p30000 = p1";
                        for (int k = 2; k <= 220; ++k) sum += " + p" + std::to_string(k);
                        return sum + "\n";
                      },
                      "bad.ovm: stopped after 200 errors; 21 more error(s) not shown\n221 error(s)\n"},
        // A lowered model's JSON given to check: about 30 MB. The brace gives 2 errors and each
        // line after it 6 (the unindented statement and 5 characters no token starts with), so
        // the 200th ends line 34 and check reads no line after it.
        LargeBadModel{"lowered_model_json", 600000,
                      [](std::size_t i) {
                        if (i == 0) return std::string("{\n");
                        return "  \"reservoir_" + std::to_string(i) + "\": {\"volume\": 1.0, \"species\": [1, 2]},\n";
                      },
                      "bad.ovm: stopped after 200 errors; 599966 more line(s) not read\n200 error(s)\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
