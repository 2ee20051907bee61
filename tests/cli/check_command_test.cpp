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

  fs::path dir_;
};

// A diagnostic for each byte of a long line once printed the whole line each time, so the
// output grew with the square of the line. Each now costs a bounded excerpt: a few hundred
// bytes of output per input byte, where the whole line would be tens of thousands.
TEST_P(CheckOutputBoundTest, OutputGrowsInProportionToTheInput) {
  std::vector<std::string> source{(dir_ / "m.ovm").string()};
  std::string text = GetParam().line + "\n";
  std::ofstream(source[0], std::ios::binary) << text;

  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Console console{out, err};
  int status = cmd_check(source, sema::Profile::Core, console);
  std::string printed = read_back(out);
  std::fclose(out);
  std::fclose(err);

  EXPECT_EQ(status, 1);
  EXPECT_NE(printed.find("error[OV0"), std::string::npos);
  EXPECT_LT(printed.size(), 500 * text.size());
}

INSTANTIATE_TEST_SUITE_P(Floods, CheckOutputBoundTest,
                         testing::Values(FloodCase{"at_signs_and_spaces", repeat("@ ", 20000)},
                                         FloodCase{"nul_bytes", std::string(40000, '\0')},
                                         FloodCase{"non_ascii_characters", repeat("\xC3\xA9", 20000)}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovm::cli
