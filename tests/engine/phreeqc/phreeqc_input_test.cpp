/*
 * Checks selected_output_file_named, which returns the name after a -file option, written as -f up
 * to -file in any case, inside a SELECTED_OUTPUT block, along with the keyword tests it relies on.
 * A trailing # comment is not part of the name. The option is ignored in another block or before
 * any block, and so are a longer word, a bare dash and a missing name.
 */
#include "engine/phreeqc/phreeqc_input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/phreeqc/phreeqc_keywords.hpp"

namespace ovm::engine {
namespace {

TEST(SelectedOutputFileNamedTest, OnlyTheFileOptionOfASelectedOutputBlockCounts) {
  struct Case {
    std::string input;
    std::optional<std::string> named;
  };
  for (const Case& c : {
           Case{"SELECTED_OUTPUT 1\n  -file results.txt\n", "results.txt"},
           Case{"SELECTED_OUTPUT\n  -fi results.txt\n", "results.txt"},
           Case{"selected_output 2\n-f  out/r.sel  # where\n", "out/r.sel"},
           Case{"SELECTED_OUT\n  -FILE Results.txt\n", "Results.txt"},
           Case{"SELECTED_OUTPUT 1\n  -totals Ca\n    Mg\n  -fil late.txt\n", "late.txt"},
           // Not a -file option: a longer word, a bare dash, no name.
           Case{"SELECTED_OUTPUT\n  -files x.txt\n  - y.txt\n  -file\n", std::nullopt},
           // Another block's -file, before or after the selected output's own block.
           Case{"DUMP\n  -file dump.txt\nSELECTED_OUTPUT 1\n  -totals Ca\n", std::nullopt},
           Case{"SELECTED_OUTPUT 1\n  -totals Ca\nDUMP\n  -file dump.txt\n", std::nullopt},
           Case{"DUMP\n  -file dump.txt\nSELECTED_OUTPUT 1\n  -file mine.sel\n", "mine.sel"},
           Case{"-file top.txt\nSOLUTION 1\n  -file x\n", std::nullopt},
           Case{"", std::nullopt},
       }) {
    EXPECT_EQ(selected_output_file_named(c.input), c.named) << c.input;
  }
}

// Matching ignores case but not extra or missing letters: Select_Out is known while SOLUTIONS and
// selected are not.
TEST(PhreeqcKeywordsTest, KeywordsAreKnownInAnyCase) {
  for (const char* keyword : {"SOLUTION", "dump", "End", "USER_PUNCH", "KINETICS", "selected_output", "Select_Out"}) {
    EXPECT_TRUE(is_phreeqc_keyword(keyword)) << keyword;
  }
  for (const char* word : {"-file", "Ca", "SOLUTIONS", "selected", ""}) EXPECT_FALSE(is_phreeqc_keyword(word)) << word;
  EXPECT_TRUE(is_selected_output_keyword("SELECTED_OUTPUT"));
  EXPECT_FALSE(is_selected_output_keyword("USER_PUNCH"));
}

}  // namespace
}  // namespace ovm::engine
