#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "front_end_pipeline.hpp"
#include "fuzz_targets.hpp"

namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The files of one folder in name order, so that a report names the same file every time.
std::vector<fs::path> files_in(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() != "README") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> target_names() {
  std::vector<std::string> names;
  for (const ovm::fuzz::FuzzTarget& target : ovm::fuzz::fuzz_targets()) names.emplace_back(target.name);
  return names;
}

class FuzzRegressionTest : public testing::TestWithParam<std::string> {};

// Each file under regressions/<target>/ is a seed that takes the target's main path, or an
// input that once made it crash, hang or report a finding; it goes through the same check
// again. A target without a file would pass here having checked nothing.
TEST_P(FuzzRegressionTest, FoundInputsPassTheirTarget) {
  const ovm::fuzz::FuzzTarget* target = ovm::fuzz::find_fuzz_target(GetParam());
  ASSERT_NE(target, nullptr);
  std::vector<fs::path> files = files_in(fs::path(OVM_REGRESSION_DIR) / GetParam());
  ASSERT_FALSE(files.empty()) << "regressions/" << GetParam() << "/ holds no input: give it at least a seed";
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(target->check(read_bytes(file)), std::nullopt);
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressionTest, testing::ValuesIn(target_names()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// What PHREEQC itself wrote goes through the selected-output target as well: every selected
// output among the samples, two simulations in one file among them, whose time goes back.
TEST(FuzzRegressionTest, PhreeqcSamplesPassTheSelectedOutputTarget) {
  const ovm::fuzz::FuzzTarget* target = ovm::fuzz::find_fuzz_target("selected_output");
  ASSERT_NE(target, nullptr);
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(OVM_PHREEQC_SAMPLES)) {
    if (entry.is_regular_file() && entry.path().extension() == ".sel") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_TRUE(std::any_of(files.begin(), files.end(), [](const fs::path& file) {
    return file.parent_path().filename() == "series2" && file.filename() == "two_simulations.sel";
  }));
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_EQ(target->check(read_bytes(file)), std::nullopt);
  }
}

// A folder that names no target would be passed over without a word.
TEST(FuzzRegressionFolders, EachNamesATarget) {
  for (const auto& entry : fs::directory_iterator(OVM_REGRESSION_DIR)) {
    if (!entry.is_directory()) continue;
    EXPECT_NE(ovm::fuzz::find_fuzz_target(entry.path().filename().string()), nullptr) << entry.path();
  }
}

// Files directly under regressions/ came from the front end's fuzzers before each target had
// a folder of its own.
TEST(FuzzRegressionFolders, LooseFilesPassTheFrontEnd) {
  for (const fs::path& file : files_in(OVM_REGRESSION_DIR)) {
    SCOPED_TRACE(file.string());
    std::string bytes = read_bytes(file);
    ovm::fuzz::run_front_end(bytes);
    EXPECT_EQ(ovm::fuzz::check_format_idempotent(bytes), std::nullopt);
  }
}

// Input that stresses every limit at once still goes through.
TEST(FuzzRegressionTest, DeepAndWideInputs) {
  std::string deep = "PARAMETERS\n    k = " + std::string(5000, '(') + "1" + std::string(5000, ')') + "\n";
  EXPECT_GT(ovm::fuzz::run_front_end(deep), 0u);
  std::string nested = "MODEL\n";
  for (int i = 1; i < 200; ++i) nested += std::string(static_cast<std::size_t>(i), ' ') + "k\n";
  EXPECT_GT(ovm::fuzz::run_front_end(nested), 0u);
}

// Every help once listed every declared name, and every error was shown: 1000 reservoirs and
// 1000 processes whose `from` names none printed 6 MB for 135 kB, past the bound the target
// holds check's output to, and the target stops at once (abort) past it. (Either the ten names
// or the 200 errors alone keep this one within the bound.)
TEST(FuzzRegressionTest, ManyMissingNamesStayWithinThePrintBound) {
  std::string model;
  for (int i = 0; i < 1000; ++i) model += "RESERVOIR R" + std::to_string(i) + "\n    volume 1 L\n";
  for (int i = 0; i < 1000; ++i) {
    model += "PROCESS P" + std::to_string(i) + "\n    type reduction\n    from Missing" + std::to_string(i) +
             "\n    into R" + std::to_string(i) + "\n    reactant Cr(VI)\n    product Cr(III)\n";
  }
  ASSERT_GT(model.size(), 100000u);
  EXPECT_GE(ovm::fuzz::run_front_end(model), 2 * 200u);  // 200 errors shown under each profile
}

}  // namespace
