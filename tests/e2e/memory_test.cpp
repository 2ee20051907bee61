// The real ovm binary reads PHREEQC's files (the stand-in hands it large generated ones) as a
// stream: its peak resident size stays far below the size of what PHREEQC wrote.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

// Runs `ovm run m.ovmir.json` in `work` with the stand-in as PHREEQC and `SCRATCH` naming the
// folder of the generated files, and measures it.
Ran run_ovm(const fs::path& work, const fs::path& scratch) {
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
    ::execl(OVM_BINARY, "ovm", "run", "m.ovmir.json", static_cast<char*>(nullptr));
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

}  // namespace
