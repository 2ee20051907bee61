/*
 * Checks that drop_repeated_diagnostics removes any diagnostic whose code, severity and message
 * match an earlier one, ignoring its row and keeping the survivors in first-seen order.
 */
#include "engine/simulation/distinct_diagnostics.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ovm::engine {
namespace {

TEST(DistinctDiagnosticsTest, KeepsTheFirstOfEachCodeSeverityAndMessage) {
  const ir::ResultsDiagnostic note{"OV000", ir::ResultsSeverity::Note, "decay on 53Cr/52Cr: factor from Smith 2020"};
  const ir::ResultsDiagnostic warning{"OV300", ir::ResultsSeverity::Warning, "decay on 53Cr/52Cr: applied outside its range"};
  // Same code and message as warning but another severity, so it counts as distinct.
  const ir::ResultsDiagnostic same_text_as_warning{"OV300", ir::ResultsSeverity::Note, "decay on 53Cr/52Cr: applied outside its range"};
  const ir::ResultsDiagnostic other_code{"OV306", ir::ResultsSeverity::Warning, "decay on 53Cr/52Cr: applied outside its range"};
  ir::ResultsDiagnostic at_a_row = note;
  at_a_row.at_row = 4;  // the row is not part of what repeats

  // The later copies of note and warning and at_a_row are dropped, leaving four in first-seen
  // order.
  std::vector<ir::ResultsDiagnostic> diagnostics{note,    warning, note, same_text_as_warning,
                                                 warning, at_a_row, other_code, note};
  drop_repeated_diagnostics(diagnostics);
  EXPECT_EQ(diagnostics, (std::vector<ir::ResultsDiagnostic>{note, warning, same_text_as_warning, other_code}));

  std::vector<ir::ResultsDiagnostic> none;
  // Empty input must stay empty.
  drop_repeated_diagnostics(none);
  EXPECT_TRUE(none.empty());
}

TEST(DistinctDiagnosticsTest, AMillionRepeatsLeaveOne) {
  // All entries are equal, so exactly one should remain.
  std::vector<ir::ResultsDiagnostic> diagnostics(1'000'000, ir::ResultsDiagnostic{"OV000", ir::ResultsSeverity::Note, "same"});
  drop_repeated_diagnostics(diagnostics);
  EXPECT_EQ(diagnostics, (std::vector<ir::ResultsDiagnostic>{{"OV000", ir::ResultsSeverity::Note, "same"}}));
}

}  // namespace
}  // namespace ovm::engine
