/*
 * Turns model texts into Findings that the resolve tests compare as a whole. parse_model parses
 * the text and fails the test on any parse diagnostic. resolve_findings then resolves the tree
 * under a profile. findings reads each diagnostic's span back as a 1-based line and the source
 * text the span covers. ReportsExactly compares the complete ordered list, and operator<< lets
 * gtest print a Finding that does not match.
 */
#include "resolve_support.hpp"

#include <gtest/gtest.h>

#include "diagnostics/span.hpp"
#include "syntax/parser.hpp"

namespace ovm::sema::testing {

std::ostream& operator<<(std::ostream& out, const Finding& finding) {
  out << finding.code << " line " << finding.line << " at '" << finding.at << "' label '" << finding.label << "'";
  if (finding.help) out << " help '" << *finding.help << "'";
  // A missing note line prints as 0, which no real line has, since lines count from 1.
  if (finding.note_at) out << " note at line " << finding.note_line.value_or(0) << " '" << *finding.note_at << "'";
  return out;
}

syntax::ParseOutput parse_model(std::string_view text) {
  syntax::ParseOutput tree = syntax::parse_source(text, 0);
  EXPECT_TRUE(tree.diagnostics.empty()) << "the model does not parse cleanly:\n" << text;
  return tree;
}

std::vector<Finding> findings(std::string_view text, const diagnostics::Diagnostics& diagnostics) {
  diagnostics::SourceFile file("model.ovm", 0, std::string(text));
  // Cuts by byte offsets, so each span must lie within text; both the diagnostic and its note are
  // read through it.
  auto slice = [&](diagnostics::Span span) { return std::string(text.substr(span.start, span.end - span.start)); };
  std::vector<Finding> out;
  for (const diagnostics::Diagnostic& d : diagnostics) {
    Finding finding{std::string(d.code.as_str()), file.line_column(d.span.start).line, slice(d.span),
                    d.label.value_or("")};
    finding.help = d.help;
    if (!d.notes.empty()) {
      // A note other than a single "first declared here" fails the test, but the first note is
      // still recorded, so the mismatch also shows it.
      EXPECT_EQ(d.notes.size(), 1u);
      EXPECT_EQ(d.notes.front().message, "first declared here");
      finding.note_line = file.line_column(d.notes.front().span.start).line;
      finding.note_at = slice(d.notes.front().span);
    }
    out.push_back(std::move(finding));
  }
  return out;
}

std::vector<Finding> resolve_findings(std::string_view text, Profile profile) {
  return findings(text, resolve_model(parse_model(text), profile).diagnostics);
}

std::string model(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::string case_name(const ::testing::TestParamInfo<ResolveCase>& info) { return info.param.name; }

// The tests of the layers above use the helpers here without a table of their own.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ResolveFindingsTest);

TEST_P(ResolveFindingsTest, ReportsExactly) {
  const ResolveCase& c = GetParam();
  EXPECT_EQ(resolve_findings(c.text, c.profile), c.expected);
}

}  // namespace ovm::sema::testing
