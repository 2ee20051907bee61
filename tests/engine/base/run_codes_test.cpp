#include "engine/base/run_codes.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "diagnostics/code.hpp"

namespace ovm::engine {
namespace {

using diagnostics::DiagnosticCode;
using diagnostics::Phase;

// A catalogue code a run writes must be the catalogue's code of that condition's phase; a
// misspelt or renumbered constant would put a code of another meaning into the results.
TEST(RunCodesTest, CatalogueCodesNameTheirPhase) {
  struct Case {
    std::string_view code;
    Phase phase;
  };
  const Case cases[] = {
      {database_error_code, Phase::Semantic},         {step_limit_code, Phase::Execution},
      {non_finite_code, Phase::Execution},            {division_by_zero_code, Phase::Execution},
      {negative_remainder_code, Phase::Execution},    {extent_range_code, Phase::Execution},
      {unread_code, Phase::Execution},                {backend_unavailable_code, Phase::Backend},
      {backend_failure_code, Phase::Backend},         {backend_timeout_code, Phase::Backend},
      {series_read_outside_code, Phase::Backend},
  };
  for (const Case& c : cases) {
    std::optional<DiagnosticCode> found = DiagnosticCode::parse(c.code);
    ASSERT_TRUE(found.has_value()) << c.code;
    EXPECT_EQ(found->as_str(), c.code);
    EXPECT_EQ(found->phase(), c.phase) << c.code;
  }
}

// The notes and warnings of a run that the catalogue does not hold must not collide with a
// code it does hold.
TEST(RunCodesTest, CodesOutsideTheCatalogueAreNotInIt) {
  for (std::string_view code :
       {std::string_view(note_code), std::string_view(database_passed_over_code), std::string_view(factor_range_warning_code),
        std::string_view(unknown_composition_warning_code), std::string_view(step_dependence_warning_code),
        std::string_view(backend_warning_code)}) {
    EXPECT_FALSE(DiagnosticCode::parse(code).has_value()) << code;
    EXPECT_EQ(code.size(), 5u);
    EXPECT_EQ(code.substr(0, 2), "OV");
  }
}

}  // namespace
}  // namespace ovm::engine
