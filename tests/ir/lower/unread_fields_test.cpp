// Every field the run leaves unread under a progress, as `sema::unread_by_progress` names it:
// a model that states it lowers it into the graph, and the checks warn at its line. Each row
// of the table is tried, so a row added without its warning fails here.
#include "ir/lower/unread_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ir/lower/lower_model.hpp"
#include "sema/analysis/analysis.hpp"
#include "syntax/parser.hpp"

namespace ovm::ir {
namespace {

using sema::BlockKind;
using sema::Key;
using sema::UnreadByProgress;
using sema::UnreadUnder;

struct BlockText {
  BlockKind kind;
  std::string header;
  std::vector<std::string> lines;
};

using ModelText = std::vector<BlockText>;

// Two models that check clean and leave nothing unread: one advances by time and states each
// field only the time-driven run reads, the other by extent and states the extent it reads.
ModelText base_model(bool by_extent) {
  ModelText model = {
      {BlockKind::Isotopes, "ISOTOPES", {"ratio 53Cr/52Cr standard NIST979"}},
      {BlockKind::Standard, "STANDARD", {"standard NIST979 0.113386 ratio 53Cr/52Cr"}},
      {BlockKind::Reservoir,
       "RESERVOIR Aquifer",
       {"volume 1 L", "Cr(VI) 20 umol/kgw", "Cr(III) 0 umol/kgw", "delta53Cr 0.5"}},
      {BlockKind::Process, "PROCESS Reduction", {"type reduction", "reactant Cr(VI)", "product Cr(III)"}},
      {BlockKind::Fractionation, "FRACTIONATION Reduction", {"isotope 53Cr/52Cr", "epsilon -3.4 permil"}},
  };
  if (by_extent) {
    model[3].lines.push_back("extent 0.5");
    model.push_back({BlockKind::Model, "MODEL Run", {"progress extent"}});
    model.push_back({BlockKind::Output, "OUTPUT", {"variable Aquifer.Cr(VI)"}});
  } else {
    model.push_back({BlockKind::Kinetics, "KINETICS Reduction", {"rate first_order", "constant 0.05 1/d"}});
    model.push_back({BlockKind::Model, "MODEL Run", {"step 1 d", "until time >= 10 d"}});
    model.push_back({BlockKind::Output, "OUTPUT", {"variable Aquifer.Cr(VI)", "every 1 d"}});
  }
  return model;
}

// How a modeller states each field of the table: one statement of its key, or a whole block.
struct Stated {
  BlockKind kind;
  std::optional<Key> key;
  BlockText text;  // the block a keyless row adds; for a key, the line of the only entry
};

const std::vector<Stated>& stated_fields() {
  static const std::vector<Stated> fields = {
      {BlockKind::Process, Key::Extent, {BlockKind::Process, "", {"extent 0.5"}}},
      {BlockKind::Model, Key::Step, {BlockKind::Model, "", {"step 1 d"}}},
      {BlockKind::Model, Key::Until, {BlockKind::Model, "", {"until time >= 10 d"}}},
      {BlockKind::Output, Key::Every, {BlockKind::Output, "", {"every 1 d"}}},
      {BlockKind::Kinetics,
       std::nullopt,
       {BlockKind::Kinetics, "KINETICS Reduction", {"rate first_order", "constant 0.05 1/d"}}},
      {BlockKind::Fractionation, Key::Phase, {BlockKind::Fractionation, "", {"phase 5 permil"}}},
  };
  return fields;
}

const Stated* stated_field(const UnreadByProgress& row) {
  for (const Stated& stated : stated_fields()) {
    if (stated.kind == row.kind && stated.key == row.key) return &stated;
  }
  return nullptr;
}

// The model with the field stated, and the line (1-based) of the statement or header that
// states it; line 0 when the model has no block of the row's kind to state it in.
struct Written {
  std::string source;
  std::uint32_t line = 0;
};

Written write(ModelText model, const Stated& stated) {
  if (!stated.key) {
    model.push_back(stated.text);
  } else {
    for (BlockText& block : model) {
      if (block.kind == stated.kind) block.lines.push_back(stated.text.lines.front());
    }
  }
  Written written;
  std::uint32_t line = 0;
  for (const BlockText& block : model) {
    written.source += block.header + "\n";
    ++line;
    // A keyless row's block is the last one, and is named at its header.
    if (!stated.key && &block == &model.back()) written.line = line;
    for (const std::string& text : block.lines) {
      written.source += "    " + text + "\n";
      ++line;
      if (stated.key && block.kind == stated.kind && &text == &block.lines.back()) written.line = line;
    }
    written.source += "\n";
    ++line;
  }
  return written;
}

std::string write(const ModelText& model) {
  std::string source;
  for (const BlockText& block : model) {
    source += block.header + "\n";
    for (const std::string& text : block.lines) source += "    " + text + "\n";
    source += "\n";
  }
  return source;
}

struct Checked {
  std::vector<std::string> errors;
  std::vector<std::uint32_t> unread_lines;  // of the OV306 warnings
  std::vector<std::string> labels;          // of the same
  LoweredModel lowered;
};

Checked check_and_lower(const std::string& source) {
  syntax::ParseOutput tree = syntax::parse_source(source, 0);
  sema::Analysis analysis = sema::analyze(tree, sema::Profile::Core);
  diagnostics::SourceFile file("m.ovm", 0, source);
  Checked checked;
  diagnostics::Diagnostics all = tree.diagnostics;
  all.insert(all.end(), analysis.diagnostics.begin(), analysis.diagnostics.end());
  for (const diagnostics::Diagnostic& d : all) {
    if (d.is_error()) checked.errors.push_back(std::string(d.code.as_str()) + ": " + d.label.value_or(""));
    if (d.code != diagnostics::DiagnosticCode::OV306) continue;
    checked.unread_lines.push_back(file.line_column(d.span.start).line);
    checked.labels.push_back(d.label.value_or(""));
  }
  checked.lowered = lower_model(tree.blocks, source, analysis, Provenance{});
  return checked;
}

std::vector<bool> progresses_of(const UnreadByProgress& row) {
  if (row.progress == UnreadUnder::Any) return {false, true};
  return {row.progress == UnreadUnder::Extent};
}

TEST(UnreadFieldsTest, BaseModelsCheckCleanAndWarnOfNothing) {
  for (bool by_extent : {false, true}) {
    SCOPED_TRACE(by_extent ? "by extent" : "by time");
    Checked base = check_and_lower(write(base_model(by_extent)));
    EXPECT_EQ(base.errors, std::vector<std::string>{});
    EXPECT_EQ(base.unread_lines, std::vector<std::uint32_t>{});
    EXPECT_TRUE(base.lowered.unread.empty());
    EXPECT_EQ(runs_by_extent(base.lowered.graph), std::optional<bool>(by_extent));
  }
}

// Under the row's progress, the stated field reaches the graph and is warned of at its line.
TEST(UnreadFieldsTest, EachFieldTheRunLeavesUnreadIsWarnedOfAtItsLine) {
  for (const UnreadByProgress& row : sema::unread_by_progress) {
    SCOPED_TRACE(row.reason);
    const Stated* stated = stated_field(row);
    ASSERT_NE(stated, nullptr) << "the test states no model field for this row: give it one in stated_fields";
    for (bool by_extent : progresses_of(row)) {
      SCOPED_TRACE(by_extent ? "by extent" : "by time");
      const ModelText base = base_model(by_extent);
      ASSERT_FALSE(holds_field(check_and_lower(write(base)).lowered.graph, row.field));
      Written written = write(base, *stated);
      ASSERT_NE(written.line, 0u) << "the base model has no block to state the field in:\n" << written.source;
      Checked checked = check_and_lower(written.source);
      EXPECT_EQ(checked.errors, std::vector<std::string>{}) << written.source;
      EXPECT_TRUE(checked.lowered.unread.empty()) << written.source;
      EXPECT_TRUE(holds_field(checked.lowered.graph, row.field)) << written.source;
      EXPECT_EQ(runs_by_extent(checked.lowered.graph), std::optional<bool>(by_extent));
      EXPECT_EQ(checked.unread_lines, std::vector<std::uint32_t>{written.line}) << written.source;
      EXPECT_EQ(checked.labels, std::vector<std::string>{std::string(row.reason)});
    }
  }
}

// Under the other progress the run reads the field: the base model of that progress states it,
// and nothing is warned of (the test above shows those bases check without a warning).
TEST(UnreadFieldsTest, FieldsReadUnderTheOtherProgressAreStatedThereWithoutAWarning) {
  for (const UnreadByProgress& row : sema::unread_by_progress) {
    if (row.progress == UnreadUnder::Any) continue;
    SCOPED_TRACE(row.reason);
    bool read_by_extent = row.progress == UnreadUnder::Time;
    EXPECT_TRUE(holds_field(check_and_lower(write(base_model(read_by_extent))).lowered.graph, row.field));
  }
}

// A model without a MODEL block runs nothing, by time or by extent: only what no run reads is
// warned of.
TEST(UnreadFieldsTest, WithoutAModelBlockOnlyWhatNoRunReadsIsWarnedOf) {
  for (const UnreadByProgress& row : sema::unread_by_progress) {
    if (row.kind == BlockKind::Model) continue;
    SCOPED_TRACE(row.reason);
    const Stated* stated = stated_field(row);
    ASSERT_NE(stated, nullptr);
    ModelText base = base_model(row.progress == UnreadUnder::Extent);
    std::erase_if(base, [](const BlockText& block) { return block.kind == BlockKind::Model; });
    Written written = write(base, *stated);
    Checked checked = check_and_lower(written.source);
    EXPECT_EQ(checked.errors, std::vector<std::string>{}) << written.source;
    EXPECT_FALSE(runs_by_extent(checked.lowered.graph).has_value());
    std::vector<std::uint32_t> expected;
    if (row.progress == UnreadUnder::Any) expected.push_back(written.line);
    EXPECT_EQ(checked.unread_lines, expected) << written.source;
  }
}

}  // namespace
}  // namespace ovm::ir
