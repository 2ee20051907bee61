/*
 * Builds model graphs for the lowering tests: the text is parsed, analysed under a profile and
 * lowered with an empty provenance. The checked form fails the test on each error-level diagnostic
 * from the parser or the analysis, and on each part that lowering left unread or carried otherwise
 * than written. The unchecked form lowers the same way but reports nothing. Example files are read
 * from the examples folder and go through the checked form.
 */
#include "lower_test_support.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "files/text_file.hpp"

#include "ir/lower/lower_model.hpp"
#include "sema/analysis/analysis.hpp"
#include "syntax/parser.hpp"

namespace ovm::ir::testing {

namespace {

ModelGraph lower(std::string_view text, sema::Profile profile, bool must_check) {
  std::string source(text);
  syntax::ParseOutput tree = syntax::parse_source(source, 0);
  sema::Analysis analysis = sema::analyze(tree, profile);
  if (must_check) {
    // Parser and analysis diagnostics are gathered into one list; warnings and other non-errors
    // are skipped below.
    diagnostics::Diagnostics all = tree.diagnostics;
    all.insert(all.end(), analysis.diagnostics.begin(), analysis.diagnostics.end());
    for (const diagnostics::Diagnostic& d : all) {
      if (!d.code.is_error()) continue;
      ADD_FAILURE() << d.code.as_str() << " at " << d.span.start << ": " << d.label.value_or("") << "\nin:\n" << text;
    }
  }
  // Lowering runs whatever was reported, so a checked test that has already failed still gets a
  // graph.
  LoweredModel lowered = lower_model(tree.blocks, source, analysis, Provenance{});
  // What the checks accept reaches the graph whole, once and as written.
  if (must_check) {
    diagnostics::SourceFile file("model.ovm", 0, source);
    for (const UnreadPart& part : lowered.unread) {
      ADD_FAILURE() << "lowering left unread: " << unread_part_text(part, file) << "\nin:\n" << text;
    }
    for (const LoweringDefect& defect : lowered.defects) {
      ADD_FAILURE() << "lowering did not carry as written: " << lowering_defect_text(defect, file) << "\nin:\n" << text;
    }
  }
  return std::move(lowered.graph);
}

}  // namespace

ModelGraph lower_checked(std::string_view text, sema::Profile profile) { return lower(text, profile, true); }

ModelGraph lower_unchecked(std::string_view text, sema::Profile profile) { return lower(text, profile, false); }

ModelGraph lower_example(const char* file, sema::Profile profile) {
  std::filesystem::path folder = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "examples";
  auto read = files::read_text_file((folder / file).string());
  if (!std::holds_alternative<std::string>(read)) {
    // When the file cannot be read, the test fails here and an empty graph is returned.
    ADD_FAILURE() << "cannot read " << file;
    return {};
  }
  return lower_checked(std::get<std::string>(read), profile);
}

}  // namespace ovm::ir::testing
