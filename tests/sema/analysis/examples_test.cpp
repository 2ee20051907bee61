// Every example model shipped with the project checks clean.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "files/text_file.hpp"
#include "sema/analysis/analysis.hpp"
#include "syntax/parser.hpp"

namespace ovm::sema {
namespace {

// Climbs four levels from this source's path (analysis, sema, tests, then the project root) to
// reach the examples folder, so it relies on __FILE__ carrying the file's directories, and moving
// this file changes the count of parent_path calls.
std::filesystem::path examples_folder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "examples";
}

struct Example {
  const char* file;
  Profile profile;  // the profile the example is checked with
};

class ExampleModelTest : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleModelTest, ChecksClean) {
  std::filesystem::path path = examples_folder() / GetParam().file;
  auto read = files::read_text_file(path.string());
  ASSERT_TRUE(std::holds_alternative<std::string>(read)) << "cannot read " << path;
  syntax::ParseOutput tree = syntax::parse_source(std::get<std::string>(read), 0);
  Analysis analysis = analyze(tree, GetParam().profile);
  // Parse diagnostics are joined with the analysis's so that a syntax error also fails the
  // example. Each one becomes its own failure, showing its code, offset, label and help.
  diagnostics::Diagnostics all = tree.diagnostics;
  all.insert(all.end(), analysis.diagnostics.begin(), analysis.diagnostics.end());
  for (const diagnostics::Diagnostic& d : all) {
    ADD_FAILURE() << GetParam().file << ": " << d.code.as_str() << " at " << d.span.start << ": "
                  << d.label.value_or("") << (d.help ? " (" + *d.help + ")" : "");
  }
  // An empty tree would check clean without testing anything, so a file that parses to no blocks
  // still fails.
  EXPECT_FALSE(tree.blocks.empty());
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleModelTest,
                         ::testing::Values(Example{"cr_reduction_rayleigh.ovm", Profile::Core},
                                           Example{"two_source_mixing.ovm", Profile::Core},
                                           Example{"cr_reduction_database.ovm", Profile::Core},
                                           Example{"lake_evaporation.ovm", Profile::Core},
                                           Example{"identify_cr_process.ovm", Profile::Identification},
                                           Example{"cr_reduction_speciation.ovm", Profile::Extended}),
                         [](const auto& info) {
                           // Test names are the file names cut at the first dot, so
                           // two_source_mixing.ovm becomes two_source_mixing, since gtest
                           // parameter names allow only letters, digits and underscores.
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// Each example in the folder is listed above, so a new one is never left unchecked.
TEST(ExampleModelTest, EveryExampleIsChecked) {
  // Only .ovm files directly in the folder are counted, not those in subfolders.
  std::size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples_folder())) {
    if (entry.path().extension() == ".ovm") ++count;
  }
  // This must equal the number of entries listed above, so adding an example means raising both.
  EXPECT_EQ(count, 6u);
}

}  // namespace
}  // namespace ovm::sema
