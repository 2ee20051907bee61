// What lowering accounts for: every part of a model it was given either reaches the graph, or
// the table of parts left unread says why not, or it is reported.
#include "ir/lower/unread_parts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ir/lower/lower_model.hpp"
#include "sema/analysis/analysis.hpp"
#include "sema/schema/block_table.hpp"
#include "syntax/parser.hpp"

namespace ovm::ir {
namespace {

using Texts = std::vector<std::string>;

// What lowering leaves unread of a model, whatever the checks say of it.
Texts unread_of(const std::string& source, sema::Profile profile = sema::Profile::Extended) {
  syntax::ParseOutput tree = syntax::parse_source(source, 0);
  EXPECT_TRUE(tree.diagnostics.empty()) << source;
  sema::Analysis analysis = sema::analyze(tree, profile);
  LoweredModel lowered = lower_model(tree.blocks, source, analysis, Provenance{});
  diagnostics::SourceFile file("m.ovm", 0, source);
  Texts texts;
  for (const UnreadPart& part : lowered.unread) texts.push_back(unread_part_text(part, file));
  return texts;
}

constexpr std::string_view head =
    "ISOTOPES\n    mode relative\n    ratio 53Cr/52Cr\n\n"
    "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 20 umol/kgw\n    Cr(III) 0 umol/kgw\n    delta53Cr 0.5\n\n"
    "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n";

struct UnreadCase {
  const char* name;
  std::string tail;  // after `head`, from line 16
  Texts unread;
};

// Forms lowering does not read are reported part by part, however the checks judge them: a
// form they let through would otherwise be lost without a word.
TEST(UnreadPartsTest, FormsLoweringDoesNotReadAreReported) {
  const UnreadCase cases[] = {
      {"an epsilon written as an assignment", "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    epsilon = -3.0\n",
       {"line 17 column 5: statement `isotope 53Cr/52Cr`", "line 17 column 13: value `53Cr/52Cr`",
        "line 18 column 5: statement `epsilon = -3.0`"}},
      {"an epsilon written as a list", "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    epsilon [-3.0]\n",
       {"line 17 column 5: statement `isotope 53Cr/52Cr`", "line 17 column 13: value `53Cr/52Cr`",
        "line 18 column 5: statement `epsilon [-3.0]`", "line 18 column 14: value `-3.0`"}},
      {"an output variable written as a list", "OUTPUT\n    variable [time, Sea.Cr(VI)]\n",
       {"line 17 column 5: statement `variable [time, Sea.Cr(VI)]`", "line 17 column 15: value `time`",
        "line 17 column 21: value `Sea.Cr(VI)`"}},
      {"a volume written as an assignment", "RESERVOIR Lake\n    volume = 1 L\n",
       {"line 17 column 5: statement `volume = 1 L`", "line 17 column 16: unit `L`"}},
      {"a stop in a unit that names none", "MODEL Run\n    step 1 d\n    until time > 5 dd\n",
       {"line 18 column 5: statement `until time > 5 dd`", "line 18 column 20: unit `dd`"}},
      {"a model list naming no process", "MODEL Run\n    step 1 d\n    processes [Red, Nothing]\n    until time > 5 d\n",
       {"line 18 column 21: value `Nothing`"}},
      // Values the checks refuse and lowering leaves out rather than change.
      {"a half-saturation beside a first-order rate",
       "KINETICS Red\n    rate first_order\n    constant 1 1/d\n    half_saturation 5 umol/kgw\n",
       {"line 19 column 5: statement `half_saturation 5 umol/kgw`", "line 19 column 21: value `5`",
        "line 19 column 23: unit `umol/kgw`"}},
      {"a count that is not a whole number",
       "SAMPLE A\n    element Cr\n\nSAMPLE B\n    element Cr\n\n"
       "IDENTIFY I\n    source A\n    product B\n    mode chain\n    max_chain 2.5\n    top 3\n",
       {"line 26 column 5: statement `max_chain 2.5`", "line 26 column 15: value `2.5`"}},
      {"amounts too small to hold", "RESERVOIR Lake\n    volume 1e-310 L\n    Cr(VI) 1e-330 umol/kgw\n",
       {"line 17 column 5: statement `volume 1e-310 L`", "line 17 column 12: value `1e-310`",
        "line 17 column 19: unit `L`", "line 18 column 5: statement `Cr(VI) 1e-330 umol/kgw`",
        "line 18 column 12: value `1e-330`", "line 18 column 19: unit `umol/kgw`"}},
      {"numbers of a sample too large or too small to hold",
       "SAMPLE S\n    element Cr\n    series [1, 1e-330, 1e400]\n    uncertainty 2e-310\n",
       {"line 18 column 16: value `1e-330`", "line 18 column 24: value `1e400`",
        "line 19 column 5: statement `uncertainty 2e-310`", "line 19 column 17: value `2e-310`"}},
  };
  for (const UnreadCase& c : cases) {
    EXPECT_EQ(unread_of(std::string(head) + c.tail), c.unread) << c.name;
  }
}

// A kind no pass lowers, a modifier only the checks read and a title's second line are excused,
// each by its entry of the table.
TEST(UnreadPartsTest, WhatTheTableExcusesIsNotReported) {
  EXPECT_EQ(unread_of("TITLE\n    Rhine chromium\n    second line\n"), Texts{});
  EXPECT_EQ(unread_of("STANDARD\n    standard NIST 0.11 ratio 53Cr/52Cr\n"), Texts{});
  EXPECT_EQ(unread_of("LAW Arrhenius\n    alpha = 1 + 0.001 / T\n"), Texts{});
  EXPECT_EQ(unread_of(std::string(head)), Texts{});
}

// Every kind is lowered by a pass or excused whole by the table, never both; a kind added to
// the language without either fails here.
TEST(UnreadPartsTest, EveryKindIsLoweredOrExcusedWhole) {
  for (const sema::BlockSpec& kind : sema::block_table) {
    bool lowered = lowering_pass(kind.kind).has_value();
    bool excused = std::any_of(left_unread.begin(), left_unread.end(), [&](const LeftUnread& entry) {
      return entry.kind == kind.kind && !entry.key && !entry.after_the_first;
    });
    EXPECT_NE(lowered, excused) << kind.name;
  }
  for (const LeftUnread& entry : left_unread) {
    EXPECT_FALSE(entry.reason.empty()) << sema::keyword_of(entry.kind);
  }
}

}  // namespace
}  // namespace ovm::ir
