/*
 * Runs a model through parsing, resolution and validation, then checks validation's diagnostics
 * against expectations written as source text. expect_validation turns every found diagnostic and
 * every Expected into a Found, converting each expected text and occurrence into model offsets. It
 * then compares the two vectors whole, so count and order both matter. ValidationCaseTest hands
 * each table row to expect_validation.
 */
#include "validation_support.hpp"

#include "sema/analysis/analysis.hpp"
#include "sema/resolve/resolution.hpp"
#include "syntax/parser.hpp"

namespace ovm::sema::testing {
namespace {

// Where the expected text stands in the model; a text the model lacks fails the test.
std::uint32_t offset_of(std::string_view model, std::string_view text, int occurrence) {
  std::size_t at = model.find(text);
  // Each step searches from one past the last match, so matches may overlap: in "aaa", occurrence
  // 1 of "aa" is at offset 1.
  for (int i = 0; i < occurrence && at != std::string_view::npos; ++i) at = model.find(text, at + 1);
  EXPECT_NE(at, std::string_view::npos) << "the model holds no occurrence " << occurrence << " of \"" << text << "\"";
  // A missing text gives offset 0, so the full comparison still runs after the failure above.
  return at == std::string_view::npos ? 0 : static_cast<std::uint32_t>(at);
}

std::string note_text(std::string_view message, std::uint32_t start, std::uint32_t end) {
  return std::string(message) + " [" + std::to_string(start) + ", " + std::to_string(end) + ")";
}

std::string notes_of(const diagnostics::Diagnostic& d) {
  std::string text;
  for (const diagnostics::Note& note : d.notes) {
    if (!text.empty()) text += "; ";
    // Notes are joined in order with "; ", exactly as the expected side builds them; a note
    // without a message adds an empty one.
    text += note_text(note.message.value_or(""), note.span.start, note.span.end);
  }
  return text;
}

}  // namespace

void PrintTo(const Found& found, std::ostream* os) {
  *os << found.code << " [" << found.start << ", " << found.end << ") \"" << found.label << "\"";
  if (found.help) *os << " help \"" << *found.help << "\"";
  if (found.notes) *os << " notes \"" << *found.notes << "\"";
}

diagnostics::Diagnostics validation_of(std::string_view model, Profile profile) {
  syntax::ParseOutput tree = syntax::parse_source(model, 0);
  for (const diagnostics::Diagnostic& d : tree.diagnostics) {
    // Parse errors fail the test, but the tree still goes on to resolution and validation.
    ADD_FAILURE() << "the model does not parse: " << d.code.as_str() << " " << d.label.value_or("");
  }
  Resolution resolution = resolve_model(tree, profile);
  return validate_model(tree, resolution);
}

void expect_validation(std::string_view model, const std::vector<Expected>& expected, Profile profile) {
  diagnostics::Diagnostics diagnostics = validation_of(model, profile);
  std::vector<Found> found;
  std::vector<Found> wanted;
  for (std::size_t i = 0; i < diagnostics.size(); ++i) {
    const diagnostics::Diagnostic& d = diagnostics[i];
    // Help and notes are paired by index: the i-th diagnostic keeps them only if the i-th expected
    // entry gives them, and diagnostics past the expected ones keep neither.
    bool compare_help = i < expected.size() && expected[i].help.has_value();
    bool compare_notes = i < expected.size() && expected[i].notes.has_value();
    found.push_back(Found{std::string(d.code.as_str()), d.label.value_or(""), d.span.start, d.span.end,
                          compare_help ? d.help : std::nullopt,
                          compare_notes ? std::optional<std::string>(notes_of(d)) : std::nullopt});
  }
  for (const Expected& e : expected) {
    std::uint32_t start = offset_of(model, e.at, e.occurrence);
    std::optional<std::string> notes;
    if (e.notes) {
      notes.emplace();
      for (const ExpectedNote& note : *e.notes) {
        if (!notes->empty()) *notes += "; ";
        std::uint32_t note_start = offset_of(model, note.at, note.occurrence);
        *notes += note_text(note.message, note_start, note_start + static_cast<std::uint32_t>(note.at.size()));
      }
    }
    // Text "Gw" found at offset 10 gives the span [10, 12).
    wanted.push_back(Found{e.code, e.label, start, start + static_cast<std::uint32_t>(e.at.size()), e.help, notes});
  }
  EXPECT_EQ(found, wanted) << "model:\n" << model;
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// The tests of the layers above use the helpers here without a table of their own.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ValidationCaseTest);

TEST_P(ValidationCaseTest, ReportsExactly) { expect_validation(GetParam().model, GetParam().expected); }

}  // namespace ovm::sema::testing
