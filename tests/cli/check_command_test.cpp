#include "cli/check_command.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "read_back.hpp"

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;

struct FloodCase {
  const char* name;
  std::string line;  // one line of unexpected bytes, each one diagnostic
};

std::string repeat(std::string_view piece, std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += piece;
  return s;
}

class CheckOutputBoundTest : public testing::TestWithParam<FloodCase> {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "ovm-check-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes m.ovm and checks it: what check printed on the standard output.
  std::string check(const std::string& text, int& status) {
    std::vector<std::string> source{path()};
    std::ofstream(source[0], std::ios::binary) << text;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Console console{out, err};
    status = cmd_check(source, sema::Profile::Core, console);
    std::string printed = read_back(out);
    std::fclose(out);
    std::fclose(err);
    return printed;
  }
  std::string path() const { return (dir_ / "m.ovm").string(); }

  fs::path dir_;
};

// A diagnostic for each byte of a long line once printed the whole line each time, so the
// output grew with the square of the line. Each now costs a bounded excerpt: a few hundred
// bytes of output per input byte, where the whole line would be tens of thousands.
TEST_P(CheckOutputBoundTest, OutputGrowsInProportionToTheInput) {
  std::string text = GetParam().line + "\n";
  int status = 0;
  std::string printed = check(text, status);

  EXPECT_EQ(status, 1);
  EXPECT_NE(printed.find("error[OV0"), std::string::npos);
  EXPECT_LT(printed.size(), 500 * text.size());
}

INSTANTIATE_TEST_SUITE_P(Floods, CheckOutputBoundTest,
                         testing::Values(FloodCase{"at_signs_and_spaces", repeat("@ ", 20000)},
                                         FloodCase{"nul_bytes", std::string(40000, '\0')},
                                         FloodCase{"non_ascii_characters", repeat("\xC3\xA9", 20000)}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past a file's 200th error nothing more of it is shown, warnings included; the line after says
// what was left out and the count line counts everything found. A warning before the cut shows.
TEST_F(CheckOutputBoundTest, ErrorsPastTheTwoHundredthAreCountedNotShown) {
  std::string text = "RESERVOIR early\n    volume 1 L\n";
  for (int i = 0; i < 205; ++i) text += "RESERVOIR R" + std::to_string(i) + "\n    volume 1 L\n";
  for (int i = 0; i < 205; ++i) {
    text += "PROCESS P" + std::to_string(i) + "\n    type reduction\n    from Missing" + std::to_string(i) +
            "\n    into R" + std::to_string(i) + "\n    reactant Cr(VI)\n    product Cr(III)\n";
  }
  for (int i = 0; i < 3; ++i) text += "RESERVOIR late" + std::to_string(i) + "\n    volume 1 L\n";
  int status = 0;
  std::string printed = check(text, status);

  EXPECT_EQ(status, 1);
  std::string last = path() + ": stopped after 200 errors; 5 more error(s) and 3 warning(s) not shown\n" +
                     "205 error(s), 4 warning(s)\n";
  ASSERT_GE(printed.size(), last.size());
  EXPECT_EQ(printed.substr(printed.size() - last.size()), last);
  EXPECT_NE(printed.find("RESERVOIR early"), std::string::npos);
  EXPECT_NE(printed.find("no Reservoir named `Missing199`"), std::string::npos);
  EXPECT_EQ(printed.find("no Reservoir named `Missing200`"), std::string::npos);
  EXPECT_EQ(printed.find("RESERVOIR late0"), std::string::npos);
}

}  // namespace
}  // namespace ovm::cli
