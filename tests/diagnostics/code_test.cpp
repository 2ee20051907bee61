/*
 * Tests the catalogue of 42 diagnostic codes. The codes are reached by index in ascending order of
 * their text, each with a severity, a phase taken from its hundreds digit, and a title. parse
 * finds a code from its text in any ASCII case and refuses every other text.
 */
#include "diagnostics/code.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace ovm::diagnostics {
namespace {

TEST(CatalogueTest, FortyTwoCodesInOrder) {
  ASSERT_EQ(DiagnosticCode::count, 42u);
  EXPECT_EQ(DiagnosticCode::from_index(0).as_str(), "OV001");
  // The numbers skip: index 10 is OV011 and index 11 is OV101, so the first group holds eleven
  // codes. Likewise index 22 is OV202 and index 23 is OV204, so OV203 is not in the catalogue.
  EXPECT_EQ(DiagnosticCode::from_index(10).as_str(), "OV011");
  EXPECT_EQ(DiagnosticCode::from_index(11).as_str(), "OV101");
  EXPECT_EQ(DiagnosticCode::from_index(22).as_str(), "OV202");
  EXPECT_EQ(DiagnosticCode::from_index(23).as_str(), "OV204");
  EXPECT_EQ(DiagnosticCode::from_index(40).as_str(), "OV404");
  EXPECT_EQ(DiagnosticCode::from_index(41).as_str(), "OV405");
  for (std::size_t i = 1; i < DiagnosticCode::count; ++i) {
    // All codes have the same length "OVddd", so comparing their text orders them by number.
    // Strict order checks both that the indices ascend and that no code repeats.
    EXPECT_LT(DiagnosticCode::from_index(i - 1).as_str(), DiagnosticCode::from_index(i).as_str());
  }
}

TEST(CatalogueTest, ExactlySixWarnings) {
  std::set<std::string> warnings;
  for (std::size_t i = 0; i < DiagnosticCode::count; ++i) {
    DiagnosticCode code = DiagnosticCode::from_index(i);
    if (!code.is_error()) warnings.insert(std::string(code.as_str()));
    // is_error and severity must agree for every code, warnings included.
    EXPECT_EQ(code.is_error(), code.severity() == Severity::Error);
  }
  EXPECT_EQ(warnings, (std::set<std::string>{"OV010", "OV011", "OV108", "OV212", "OV306", "OV405"}));
}

TEST(CatalogueTest, PhaseIsTheHundredsDigit) {
  for (std::size_t i = 0; i < DiagnosticCode::count; ++i) {
    DiagnosticCode code = DiagnosticCode::from_index(i);
    // as_str()[2] is the hundreds digit; OV215 gives '2', phase 2, which prints as "validation".
    EXPECT_EQ(static_cast<int>(code.phase()), code.as_str()[2] - '0') << code.as_str();
  }
  EXPECT_EQ(as_str(DiagnosticCode(DiagnosticCode::OV215).phase()), "validation");
  EXPECT_EQ(as_str(DiagnosticCode(DiagnosticCode::OV403).phase()), "backend");
  EXPECT_EQ(as_str(Severity::Warning), "warning");
  EXPECT_EQ(as_str(Severity::Error), "error");
}

TEST(CatalogueTest, Titles) {
  EXPECT_EQ(DiagnosticCode(DiagnosticCode::OV001).title(), "unexpected token");
  EXPECT_EQ(DiagnosticCode(DiagnosticCode::OV213).title(), "mutually exclusive properties both present");
  EXPECT_EQ(DiagnosticCode(DiagnosticCode::OV404).title(), "a backend series read outside what it recorded");
}

TEST(ParseCodeTest, AnyAsciiCaseFindsTheCode) {
  for (std::size_t i = 0; i < DiagnosticCode::count; ++i) {
    DiagnosticCode code = DiagnosticCode::from_index(i);
    std::string lower(code.as_str());
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Both the fully lowered text, such as "ov213", and the catalogue's own spelling must give
    // back the same code.
    EXPECT_EQ(DiagnosticCode::parse(lower), code);
    EXPECT_EQ(DiagnosticCode::parse(code.as_str()), code);
  }
  EXPECT_EQ(DiagnosticCode::parse("Ov213"), DiagnosticCode(DiagnosticCode::OV213));
  EXPECT_EQ(DiagnosticCode::parse("oV213"), DiagnosticCode(DiagnosticCode::OV213));
}

TEST(ParseCodeTest, OtherTextsFindNothing) {
  // OV203, OV206 and OV209 are numbers the catalogue skips. The rest have a wrong length, a space,
  // or the digit zero in place of the letter O.
  for (const char* text : {"OV203", "OV206", "OV209", "OV2130", "OV21", "", "OV0011", " OV01", "0V001", "OV001 "}) {
    EXPECT_FALSE(DiagnosticCode::parse(text).has_value()) << text;
  }
  // Only ASCII letters fold: a dotless or accented letter never matches.
  EXPECT_FALSE(DiagnosticCode::parse("\xC3\x96V01").has_value());
}

}  // namespace
}  // namespace ovm::diagnostics
