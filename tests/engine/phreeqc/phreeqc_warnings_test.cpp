#include "engine/phreeqc/phreeqc_warnings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovm::engine {
namespace {

using Texts = std::vector<std::string>;

PhreeqcWarning warned(const std::string& first, const std::string& more = "") {
  return PhreeqcWarning{first, more.empty() ? first : first + " " + more};
}

// A warning is the same one by its WARNING line: the first text seen of it is shown.
TEST(PhreeqcWarningsTest, EachWarningIsShownOnceWithTheFirstTextSeen) {
  CollectedWarnings collected;
  collect_warning(collected, warned("WARNING: Could not find element in database, Cr(6).", "Concentration is set to zero."));
  collect_warning(collected, warned("WARNING: Could not find element in database, Cr(6).", "SELECTED_OUTPUT"));
  collect_warning(collected, warned("WARNING:no blank"));
  EXPECT_EQ(warning_messages(collected, "eq"),
            (Texts{"`eq`: PHREEQC warned: Could not find element in database, Cr(6). Concentration is set to zero.",
                   "`eq`: PHREEQC warned: no blank"}));
  EXPECT_TRUE(warning_messages(CollectedWarnings{}, "eq").empty());
}

// Past the ten shown, a warning is counted each time it comes, unless it repeats one shown or
// the one just before it: nothing else of the warnings is kept, however many a run gives.
TEST(PhreeqcWarningsTest, WarningsPastTheTenShownAreCounted) {
  CollectedWarnings collected;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 12; ++i) {
      collect_warning(collected, warned("WARNING: step " + std::to_string(i)));
      collect_warning(collected, warned("WARNING: step " + std::to_string(i)));
    }
  }
  Texts messages = warning_messages(collected, "k");
  ASSERT_EQ(messages.size(), shown_phreeqc_warnings + 1);
  EXPECT_EQ(messages[9], "`k`: PHREEQC warned: step 9");
  EXPECT_EQ(messages[10], "`k`: 4 more PHREEQC warnings not shown");

  CollectedWarnings many;
  for (int i = 0; i < 300000; ++i) collect_warning(many, warned("WARNING: cell " + std::to_string(i)));
  EXPECT_EQ(many.more, 300000u - shown_phreeqc_warnings);
  EXPECT_EQ(many.shown.size(), shown_phreeqc_warnings);
  EXPECT_EQ(many.shown_first_lines.size(), shown_phreeqc_warnings);
}

// Standard error gives a warning's text where the output file may follow a one-line warning
// with an echoed input line; a warning standard error alone shows comes after the file's.
TEST(PhreeqcWarningsTest, StandardErrorGivesTheTextAndTheOutputFileTheWarnings) {
  ScreenWarnings screen(
      "Initializing...\nWARNING: DATABASE keyword is used; database file on the command line is ignored.\n"
      "WARNING: only on the screen\n\tgoes on\n\nEnd of Run after 0.01 Seconds.\n");
  CollectedWarnings collected;
  screen.collect_from_output(collected, warned("WARNING: from the file", "\tSOLUTION 1"));
  screen.collect_from_output(
      collected, warned("WARNING: DATABASE keyword is used; database file on the command line is ignored.", "SOLUTION 1"));
  screen.collect_rest(collected);
  EXPECT_EQ(warning_messages(collected, "eq"),
            (Texts{"`eq`: PHREEQC warned: from the file \tSOLUTION 1",
                   "`eq`: PHREEQC warned: DATABASE keyword is used; database file on the command line is ignored.",
                   "`eq`: PHREEQC warned: only on the screen goes on"}));
}

}  // namespace
}  // namespace ovm::engine
