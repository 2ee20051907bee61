// The run set-up: the simulation and its stop condition, identifications, outputs and exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ir/graph/model_graph.hpp"
#include "lower_test_support.hpp"

namespace ovm::ir {
namespace {

using testing::lower_checked;
using testing::lower_unchecked;

constexpr const char* sea =
    "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\nSTANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n\n"
    "PARAMETERS\n    k = 1\n\n"
    "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n    parameter j = 2\n\n"
    "RESERVOIR Lake\n    volume 1 L\n\n"
    "PROCESS Red\n    type reduction\n    location Sea\n    reactant Cr(VI)\n    product Cr(III)\n\n"
    "PROCESS Ox\n    type oxidation\n    location Sea\n    reactant Cr(III)\n    product Cr(VI)\n\n";

ModelGraph with_sea(std::string_view blocks, bool checked = true) {
  std::string text = std::string(sea) + std::string(blocks);
  return checked ? lower_checked(text) : lower_unchecked(text);
}

TEST(LowerModelBlockTest, TheStopValueTakesTheUnitWrittenAfterIt) {
  ModelGraph days = with_sea("MODEL Run\n    step 1 h\n    until time > 10 d\n");
  ASSERT_TRUE(days.simulation);
  Simulation expected{"Run", {0, 1}, {0, 1}, 3600.0, Progress::Time,
                      StopCondition{Subject{Subject::Time{}}, Comparison::Greater, 864000.0, std::nullopt}};
  EXPECT_EQ(*days.simulation, expected);
  EXPECT_EQ(with_sea("MODEL Run\n    step 1 h\n    until time > 10\n").simulation->stop->value, 10.0);
  EXPECT_EQ(with_sea("MODEL Run\n    step 1 h\n    until Sea.Cr(VI) <= 2 umol/kgw\n").simulation->stop,
            (StopCondition{Subject{Subject::Amount{0, 0}}, Comparison::LessEqual, 2e-6, std::nullopt}));
}

TEST(LowerModelBlockTest, AStopValueWithoutUnitTakesTheDefaultOfItsSubject) {
  // Time takes the UNITS time unit, an amount the default of its pool's dimension, a delta
  // its one unit; a negated number is the negative number.
  EXPECT_EQ(with_sea("UNITS\n    time d\n\nMODEL Run\n    step 1 h\n    until time >= 60\n").simulation->stop->value, 5184000.0);
  EXPECT_EQ(with_sea("UNITS\n    concentration umol/kgw\n\nMODEL Run\n    step 1 h\n    until Sea.Cr(VI) < 0.5\n").simulation->stop->value,
            0.5e-6);
  EXPECT_EQ(with_sea("UNITS\n    time d\n\nMODEL Run\n    step 1 h\n    until Sea.delta53Cr < -9\n").simulation->stop,
            (StopCondition{Subject{Subject::Composition{0, 0}}, Comparison::Less, -9.0, std::nullopt}));
  EXPECT_EQ(with_sea("MODEL Run\n    step 1 h\n    until time > -(-2) h\n").simulation->stop->value, 7200.0);
}

// Under a mass-concentration default a bare stop value on an amount is in that unit, and the
// graph holds it in mg/L: 2 is 2 ug/L, not 2 mg/L, on a pool held from the start or on one the
// run creates.
TEST(LowerModelBlockTest, AStopWithoutUnitUnderAMassConcentrationDefaultIsInThatUnit) {
  const std::string aquifer =
      "UNITS\n    concentration ug/L\n\nRESERVOIR Aquifer\n    volume 1 L\n    Cr(VI) 20\n    Cr(III) 0\n\n"
      "RESERVOIR Lake\n    volume 1 L\n\n"
      "PROCESS Red\n    type reduction\n    location Aquifer\n    reactant Cr(VI)\n    product Cr(III)\n\n";
  ModelGraph held = lower_checked(aquifer + "MODEL Run\n    step 1 d\n    until Aquifer.Cr(VI) < 2\n");
  ASSERT_TRUE(held.simulation);
  EXPECT_EQ(held.reservoirs.at(0).pools.at(0).amount, (Amount{Amount::MassConcentration{20e-3}}));
  EXPECT_EQ(held.simulation->stop,
            (StopCondition{Subject{Subject::Amount{0, 0}}, Comparison::Less, 2e-3, std::nullopt}));
  ModelGraph created = lower_checked(aquifer + "MODEL Run\n    step 1 d\n    until Lake.Cr(III) > 2\n");
  ASSERT_TRUE(created.simulation);
  EXPECT_EQ(created.simulation->stop, (StopCondition{Subject{Subject::Amount{1, 1}}, Comparison::Greater, 2e-3,
                                                     AmountKind::MassConcentration}));
}

// Lake holds no Cr(III) pool: the run creates it in the kind of what arrives, so the stop keeps
// the kind its value was written in. Sea's pool holds umol/kgw from the start: nothing to keep.
TEST(LowerModelBlockTest, AStopOnAPoolTheRunCreatesKeepsItsValueKind) {
  struct Case {
    std::string_view blocks;
    std::optional<AmountKind> kind;
  };
  for (const Case& c : std::vector<Case>{
           {"MODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5 umol/kgw\n", AmountKind::Molality},
           {"MODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5 ug/L\n", AmountKind::MassConcentration},
           {"UNITS\n    concentration mg/L\n\nMODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5\n",
            AmountKind::MassConcentration},
           {"MODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5\n", std::nullopt},
           {"MODEL Run\n    step 1 h\n    until Sea.Cr(III) > 5 mmol/kgw\n", std::nullopt},
           {"MODEL Run\n    step 1 h\n    until Sea.Cr(VI).remaining < 0.5\n", std::nullopt},
           // With a default for both kinds, a pool line without a unit is a molality: so is the
           // stop on a pool the reservoir does not hold, whichever default is written first.
           {"UNITS\n    concentration umol/kgw\n    concentration mg/L\n\nMODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5\n",
            AmountKind::Molality},
           {"UNITS\n    concentration mg/L\n    concentration umol/kgw\n\nMODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5\n",
            AmountKind::Molality},
       }) {
    ModelGraph graph = with_sea(c.blocks);
    ASSERT_TRUE(graph.simulation && graph.simulation->stop) << c.blocks;
    EXPECT_EQ(graph.simulation->stop->value_kind, c.kind) << c.blocks;
  }
  EXPECT_EQ(with_sea("MODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5 ug/L\n").simulation->stop,
            (StopCondition{Subject{Subject::Amount{1, 1}}, Comparison::Greater, 5e-3, AmountKind::MassConcentration}));
  EXPECT_EQ(with_sea("UNITS\n    concentration mg/L\n    concentration umol/kgw\n\nMODEL Run\n    step 1 h\n    until Lake.Cr(III) > 5\n")
                .simulation->stop->value,
            5e-6);  // umol/kgw, not the 5 mg/L of the other default
}

TEST(LowerModelBlockTest, OnlyATimeDrivenModelWithAStopIsStored) {
  // Sea's transfers state no extent, which the checks refuse; lowering reads the progress alone.
  ModelGraph extent = with_sea("MODEL Run\n    progress extent\n    progress time\n", false);
  ASSERT_TRUE(extent.simulation);
  EXPECT_EQ(extent.simulation->progress, Progress::Extent);
  EXPECT_FALSE(extent.simulation->stop);
  EXPECT_FALSE(with_sea("MODEL Run\n    step 1 d\n", false).simulation);
}

TEST(LowerModelBlockTest, AnUntilThatCannotBeUsedStoresNoStop) {
  // A second until, which the checks refuse, never replaces the first.
  EXPECT_EQ(with_sea("MODEL Run\n    until time > 5\n    until Nowhere.Cr(VI) < 1\n", false).simulation->stop->value, 5.0);
  // The right side is a product, not a constant.
  EXPECT_FALSE(with_sea("MODEL Run\n    until Sea.Cr(VI) < 2 * k\n", false).simulation);
}

TEST(LowerModelBlockTest, ListsKeepKnownNamesInOrderAndEmptyListsMeanEverything) {
  ModelGraph graph =
      with_sea("MODEL Run\n    processes [Ox, Unknown, Red]\n    reservoirs [Lake]\n    until time > 1\n", false);
  EXPECT_EQ(graph.simulation->processes, (std::vector<ProcessId>{1, 0}));
  EXPECT_EQ(graph.simulation->reservoirs, (std::vector<ReservoirId>{1}));
  ModelGraph unknown = with_sea("MODEL Run\n    processes [Unknown]\n    until time > 1\n", false);
  EXPECT_EQ(unknown.simulation->processes, (std::vector<ProcessId>{0, 1}));
}

struct OutputCase {
  const char* name;
  const char* variable;
  Variable expected;
};

class LowerOutputTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(LowerOutputTest, AVariableIsLabelledAsWritten) {
  ModelGraph graph = with_sea(std::string("OUTPUT\n    variable ") + GetParam().variable + "\n");
  EXPECT_EQ(graph.outputs, (std::vector<Output>{{GetParam().expected, GetParam().variable}}));
}

INSTANTIATE_TEST_SUITE_P(
    Variables, LowerOutputTest,
    ::testing::Values(OutputCase{"Time", "time", Variable{Variable::Time{}}},
                      OutputCase{"Amount", "Sea.Cr(III)", Variable{Variable::Amount{0, 1}}},
                      OutputCase{"Composition", "Sea.delta53Cr", Variable{Variable::Composition{0, 0}}},
                      OutputCase{"PoolComposition", "Sea.Cr(VI).delta53Cr", Variable{Variable::PoolComposition{0, 0, 0}}},
                      OutputCase{"Remaining", "Lake.Cr(VI).remaining", Variable{Variable::FractionRemaining{1, 0}}},
                      OutputCase{"Reacted", "Sea.Cr(VI).reacted", Variable{Variable::FractionReacted{0, 0}}},
                      OutputCase{"Parameter", "k", Variable{Variable::Parameter{ParameterId{0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LowerOutputTest, ReferencesThatDoNotResolveAreSkipped) {
  ModelGraph graph = with_sea(
      "OUTPUT\n    variable j\n    variable Sea.delta56Fe\n    variable Sea.Cr(VI).delta53Cr.x\n    variable Sea.Cr(VI).gone\n"
      "    variable time\n    every 2 h\n\nOUTPUT\n    every 1 min\n",
      false);
  EXPECT_EQ(graph.outputs, (std::vector<Output>{{Variable{Variable::Time{}}, "time"}}));
  // OUTPUT may appear once: a second block's interval never replaces the first's.
  EXPECT_EQ(graph.sampling_seconds, 7200.0);
}

constexpr const char* samples = "SAMPLE A\n    element Cr\n\nSAMPLE B\n    element Cr\n\n";

TEST(LowerIdentifyTest, ReadsTheSearchAndConvertsCounts) {
  ModelGraph graph = lower_checked(std::string(samples) +
                                       "IDENTIFY Plume\n    source A\n    product B\n    mode chain\n"
                                       "    candidates [reduction, mixing]\n    context natural\n    regime kinetic\n"
                                       "    max_chain 2\n    tolerance 0.1\n    top 3\n    extent 0.5\n",
                                   sema::Profile::Identification);
  Identification expected{"Plume", 0, 1, IdentificationMode::Chain, {"reduction", "mixing"}, "natural", "kinetic",
                          2,       0.1, 3, 0.5};
  EXPECT_EQ(graph.identifications, (std::vector<Identification>{expected}));
}

// The checks refuse a second sample of a name; lowering finds the last one, also just after the
// sample before the first one of the name was found.
TEST(LowerIdentifyTest, ASampleNameLeadsToItsLastSample) {
  ModelGraph graph = lower_unchecked("SAMPLE P\n    element Cr\n\n" + std::string(samples) +
                                         "SAMPLE A\n    element Cr\n\n"
                                         "IDENTIFY Plume\n    source P\n    product A\n    mode single\n",
                                     sema::Profile::Identification);
  ASSERT_EQ(graph.samples.size(), 4u);
  ASSERT_EQ(graph.identifications.size(), 1u);
  EXPECT_EQ(graph.identifications[0].source, 0u);
  EXPECT_EQ(graph.identifications[0].product, 3u);
}

TEST(LowerIdentifyTest, CandidateTextsWriteNumbersInTheDebugFormAndJoinQualifiedNames) {
  ModelGraph graph = lower_unchecked(std::string(samples) + "IDENTIFY I\n    source A\n    product B\n    mode single\n"
                                         "    candidates [2, 0.5, 0.00001, 1e16, 273.15, a.b.c, \"s t\"]\n",
                                     sema::Profile::Identification);
  EXPECT_EQ(graph.identifications.at(0).candidates,
            (std::vector<std::string>{"2.0", "0.5", "1e-5", "1e16", "273.15", "a.b.c", "s t"}));
}

// A count is held exactly as written. The checks refuse any other number; lowering, given one
// all the same, rounds and clamps none into a count but leaves it out (and its line unread).
TEST(LowerIdentifyTest, CountsAreHeldExactlyAndNoOtherNumberBecomesOne) {
  auto counts = [](std::string lines) {
    ModelGraph graph = lower_unchecked(std::string(samples) + "PARAMETERS\n    n = 7\n    h = 2.5\n\n"
                                           "IDENTIFY I\n    source A\n    product B\n    mode single\n" + lines,
                                       sema::Profile::Identification);
    const Identification& identification = graph.identifications.at(0);
    return std::pair{identification.max_chain, identification.top};
  };
  using Counts = std::pair<std::optional<std::uint32_t>, std::optional<std::uint32_t>>;
  EXPECT_EQ(counts("    max_chain 1\n    top 4294967295\n"), (Counts{1u, 4294967295u}));
  EXPECT_EQ(counts("    max_chain n\n    top 3 1\n"), (Counts{7u, 3u}));
  for (const char* refused : {"-3", "0", "2.7", "1e12", "4294967296", "h"}) {
    EXPECT_EQ(counts(std::string("    max_chain ") + refused + "\n    top " + refused + "\n"),
              (Counts{std::nullopt, std::nullopt}))
        << refused;
  }
  // A second line, which the checks refuse, does not replace the count above it.
  EXPECT_EQ(counts("    top 3\n    top 2.7\n"), (Counts{std::nullopt, 3u}));
}

TEST(LowerIdentifyTest, WithoutSourceProductOrModeNothingIsAdded) {
  for (const char* body : {"    source A\n    product B\n", "    source A\n    product C\n    mode single\n",
                           "    product B\n    mode single\n", "    source A\n    product B\n    mode Single\n"}) {
    ModelGraph graph = lower_unchecked(std::string(samples) + "IDENTIFY I\n" + body, sema::Profile::Identification);
    EXPECT_TRUE(graph.identifications.empty()) << body;
  }
}

TEST(LowerExportTest, EachCompleteBlockIsOneExportInSourceOrder) {
  ModelGraph graph = lower_unchecked(
      "EXPORT\n    format json\n    file \"a.json\"\n\nEXPORT\n    format xml\n    file \"b.xml\"\n\n"
      "EXPORT\n    file \"c.csv\"\n    format csv\n\nEXPORT\n    format isof\n");
  std::vector<Export> expected = {{ExportFormat::Json, "a.json"}, {ExportFormat::Csv, "c.csv"}};
  EXPECT_EQ(graph.exports, expected);
}

}  // namespace
}  // namespace ovm::ir
