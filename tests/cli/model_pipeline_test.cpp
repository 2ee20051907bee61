// A model the checks pass builds into a file run reads: check, build and run in turn on models
// that each end at check or run through, at the lowered model's limits and either side of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/build_command.hpp"
#include "cli/check_command.hpp"
#include "cli/run_command.hpp"
#include "diagnostics/file_nesting.hpp"
#include "read_back.hpp"

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;

enum class Ends { AtCheck, Runs };

struct PipelineCase {
  std::string name;
  std::string parameters;  // the lines of the PARAMETERS block
  Ends ends;
  std::string check_says = "";  // a label check prints when it refuses
};

std::string sum_of(std::uint32_t terms) {
  std::string text = "1";
  for (std::uint32_t i = 1; i < terms; ++i) text += " + 1";
  return text;
}

std::string calls_of(std::uint32_t depth) {
  std::string text;
  for (std::uint32_t i = 0; i < depth; ++i) text += "abs(";
  text += "2";
  for (std::uint32_t i = 0; i < depth; ++i) text += ")";
  return text;
}

// The most terms of a sum, and the most calls nested, that a parameter's value may hold by the
// counts of the lowered model's reader: the checks and the reader must agree on both.
using namespace diagnostics;
constexpr std::uint32_t most_terms =
    (file_nesting_limit - parameter_value_depth - leaf_nesting) / operator_nesting + 1;
constexpr std::uint32_t most_calls = (file_nesting_limit - parameter_value_depth - leaf_nesting) / call_nesting;

std::string model_with(const std::string& parameters) {
  return "UNITS\n    concentration umol/kgw\n\nRESERVOIR Aquifer\n    volume 1 L\n    Cr(VI) 10\n\n"
         "PARAMETERS\n" + parameters + "\nMODEL Run\n    progress extent\n\nOUTPUT\n    variable k\n";
}

class ModelPipelineTest : public testing::TestWithParam<PipelineCase> {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "ovm-pipeline-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_P(ModelPipelineTest, EndsWhereExpected) {
  const PipelineCase& test = GetParam();
  std::vector<std::string> source{(dir_ / "m.ovm").string()};
  std::vector<std::string> lowered{(dir_ / "m.ovmir.json").string()};
  std::ofstream(source[0]) << model_with(test.parameters);

  ConsoleOutcome checked = run_on_console([&](Console& c) { return cmd_check(source, sema::Profile::Core, c); });
  ASSERT_EQ(checked.status != 0, test.ends == Ends::AtCheck) << test.name << "\n" << checked.out;
  if (test.ends == Ends::AtCheck) {
    EXPECT_NE(checked.out.find(test.check_says), std::string::npos) << checked.out;
    return;
  }

  ConsoleOutcome built = run_on_console([&](Console& c) { return cmd_build(source, std::nullopt, sema::Profile::Core, c); });
  ASSERT_EQ(built.status, 0) << built.err;
  ConsoleOutcome ran = run_on_console([&](Console& c) { return cmd_run(lowered, std::nullopt, c); });
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(fs::exists(dir_ / "m.results.json"));
}

const std::string too_deep = "this expression nests deeper than a lowered model holds";

INSTANTIATE_TEST_SUITE_P(
    Parameters, ModelPipelineTest,
    testing::Values(PipelineCase{"forward_reference", "    k = j * 2\n    j = 3\n", Ends::Runs},
                    PipelineCase{"self_reference", "    k = k\n", Ends::AtCheck},
                    PipelineCase{"cycle", "    k = j + 1\n    j = k - 1\n", Ends::AtCheck},
                    PipelineCase{"reservoir_operand", "    k = Aquifer * 2\n", Ends::AtCheck},
                    PipelineCase{"dotted_operand", "    k = Aquifer.Cr(VI) / 2\n", Ends::AtCheck},
                    PipelineCase{"string_operand", "    k = 2 * \"two\"\n", Ends::AtCheck},
                    PipelineCase{"date_operand", "    k = 1 + 2024-01-15\n", Ends::AtCheck},
                    PipelineCase{"overflowing_number", "    k = 1e400\n", Ends::AtCheck, "a number too large to hold"},
                    PipelineCase{"overflowing_conversion", "    k = 1e306 m^3\n", Ends::AtCheck,
                                 "a number too large to hold once in L"},
                    // Not folded: the number is finite in the file; evaluating it is the run's affair.
                    PipelineCase{"overflowing_call", "    k = exp(1000)\n", Ends::Runs},
                    PipelineCase{"longest_sum", "    k = " + sum_of(most_terms) + "\n", Ends::Runs},
                    PipelineCase{"sum_one_term_longer", "    k = " + sum_of(most_terms + 1) + "\n", Ends::AtCheck, too_deep},
                    PipelineCase{"longest_sum_with_a_converting_unit", "    k = " + sum_of(most_terms - 1) + " m^3\n",
                                 Ends::Runs},
                    PipelineCase{"converting_unit_one_term_over", "    k = " + sum_of(most_terms) + " m^3\n",
                                 Ends::AtCheck, too_deep},
                    PipelineCase{"deepest_calls", "    k = " + calls_of(most_calls) + "\n", Ends::Runs},
                    PipelineCase{"calls_one_deeper", "    k = " + calls_of(most_calls + 1) + "\n", Ends::AtCheck, too_deep}),
    [](const testing::TestParamInfo<PipelineCase>& info) { return info.param.name; });

}  // namespace
}  // namespace ovm::cli
