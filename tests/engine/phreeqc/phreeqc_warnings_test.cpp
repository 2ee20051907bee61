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

TEST(PhreeqcWarningsTest, DistinctWarningsPastTheTenthAreCounted) {
  CollectedWarnings collected;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 12; ++i) collect_warning(collected, warned("WARNING: step " + std::to_string(i)));
  }
  Texts messages = warning_messages(collected, "k");
  ASSERT_EQ(messages.size(), shown_phreeqc_warnings + 1);
  EXPECT_EQ(messages[9], "`k`: PHREEQC warned: step 9");
  EXPECT_EQ(messages[10], "`k`: 2 more PHREEQC warnings not shown");
}

}  // namespace
}  // namespace ovm::engine
