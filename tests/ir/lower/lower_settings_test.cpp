// Settings blocks: unit defaults, title and meta data, databases, conditions, standards and
// backends.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ir/graph/model_graph.hpp"
#include "lower_test_support.hpp"

namespace ovm::ir {
namespace {

using testing::lower_checked;
using testing::lower_unchecked;

// Returns the optional as the graph holds it, so an EXPECT_EQ against a number fails both when the
// field is absent and when it differs.
std::optional<double> ionic_strength(const ModelGraph& graph) { return graph.conditions.ionic_strength; }

// Molality and mass concentration are separate dimensions, and each keeps its own default. Under
// umol/kgw the ionic strength 2 is held as 2e-6 and the pool 3 as Molality 3e-6, while mg/L stays
// the default for mass values.
TEST(LowerUnitsTest, ConcentrationKeepsOneDefaultPerDimension) {
  // umol/kgw, then mg/L: both stand; a later molality unit replaces the first.
  ModelGraph both = lower_checked(
      "UNITS\n    concentration umol/kgw\n    concentration mg/L\n\n"
      "CONDITIONS\n    ionic_strength 2\n\nRESERVOIR A\n    Cr(VI) 3\n");
  EXPECT_EQ(ionic_strength(both), 2e-6);
  EXPECT_EQ(both.reservoirs.at(0).pools.at(0).amount, (Amount{Amount::Molality{3e-6}}));

  ModelGraph replaced = lower_checked(
      "UNITS\n    concentration umol/kgw\n    concentration mg/L\n    concentration mmol/kgw\n\n"
      "CONDITIONS\n    ionic_strength 2\n");
  // mmol/kgw is the later molality default, so 2 becomes 2e-3 rather than 2e-6.
  EXPECT_EQ(ionic_strength(replaced), 2e-3);

  // With only a mass default, 1.2 ug/L is scaled by 1e-3 and stored as a mass concentration, not a
  // molality.
  ModelGraph mass_only = lower_checked("UNITS\n    concentration ug/L\n\nRESERVOIR A\n    Cr(VI) 1.2\n");
  EXPECT_EQ(mass_only.reservoirs.at(0).pools.at(0).amount, (Amount{Amount::MassConcentration{1.2e-3}}));
}

// kg is no time unit and fortnight is no unit at all, so neither sets a time default and the
// unitless step 1 gets no length. Under h, step 2 is 2 * 3600 = 7200 seconds.
TEST(LowerUnitsTest, AUnitOfAnotherDimensionOrAnUnknownUnitSetsNoDefault) {
  EXPECT_FALSE(lower_unchecked("UNITS\n    time kg\n\nMODEL M\n    step 1\n    until time > 5\n").simulation->step_seconds);
  EXPECT_FALSE(lower_unchecked("UNITS\n    time fortnight\n\nMODEL M\n    step 1\n    until time > 5\n")
                   .simulation->step_seconds);
  EXPECT_EQ(lower_checked("UNITS\n    time h\n\nMODEL M\n    step 2\n    until time > 5\n").simulation->step_seconds,
            7200.0);
}

TEST(LowerUnitsTest, DefaultsReachBlocksAboveTheUnitsBlock) {
  // The UNITS block comes last yet still applies to the reservoir above it: temperature 20 under C
  // gives 293.15 K, and Cr(VI) 4 under umol/kgw gives 4e-6.
  ModelGraph graph = lower_checked("RESERVOIR A\n    temperature 20\n    Cr(VI) 4\n\nUNITS\n    temperature C\n"
                                   "    concentration umol/kgw\n");
  EXPECT_EQ(graph.reservoirs.at(0).temperature_k, 20 * 1.0 + 273.15);
  EXPECT_EQ(graph.reservoirs.at(0).pools.at(0).amount, (Amount{Amount::Molality{4e-6}}));
}

TEST(LowerTitleTest, TakesTheFirstLineTrimmed) {
  // Only the first line counts. Trailing spaces are trimmed but runs of spaces inside the title
  // stay.
  ModelGraph graph = lower_checked("TITLE\n    Chromium in the   Rhine   \n    second line\n\nMETA\n    author a\n");
  EXPECT_EQ(graph.meta.title, "Chromium in the   Rhine");
  // An empty TITLE block leaves the title absent rather than empty.
  EXPECT_FALSE(lower_unchecked("TITLE\n\nMETA\n    author a\n").meta.title);
  // A comment ends the title, even one that starts in the middle of the line.
  EXPECT_EQ(lower_checked("TITLE\n    Chromium in the Rhine   # first try\n").meta.title, "Chromium in the Rhine");
  // The `#` here starts a comment although it is part of the intended text, so the title is cut to
  // its first word.
  EXPECT_EQ(lower_checked("TITLE\n    Run #2 of the Rhine\n").meta.title, "Run");
}

// The checks refuse a key written twice; lowering keeps the first value and never clears it.
TEST(LowerMetaTest, TheFirstStatementOfAKeyStays) {
  // The second author is dropped, and every other key is copied as its text.
  ModelGraph graph = lower_unchecked(
      "META\n    author \"A. One\"\n    author \"B. Two\"\n    date 2024-05-01\n    version 1.0\n"
      "    language 0.5\n    description \"d\"\n    license MIT\n    reference doi\n");
  Meta expected;
  expected.author = "A. One";
  expected.date = "2024-05-01";
  expected.version = "1.0";
  expected.language = "0.5";  // a number keeps its digits as written
  expected.description = "d";
  expected.license = "MIT";
  expected.reference = "doi";
  EXPECT_EQ(graph.meta, expected);
  // A repeated key with no value does not clear the first value.
  EXPECT_EQ(lower_unchecked("META\n    author \"A. One\"\n    author\n").meta.author, "A. One");
  // Values are kept as written: 1.10 keeps its trailing zero and 00.50 its leading zeros, so
  // neither is read as a number and reformatted.
  EXPECT_EQ(lower_unchecked("META\n    version 1.10\n    language 00.50\n").meta.version, "1.10");
  EXPECT_EQ(lower_unchecked("META\n    language 00.50\n").meta.language, "00.50");
}

TEST(LowerDatabaseTest, EveryStatementWithATextIsOneReferenceInOrder) {
  // Duplicates are not merged. The file named twice gives two references, in the order written,
  // each with its two other fields empty.
  ModelGraph graph = lower_checked("DATABASE\n    file \"cr.ovdb\"\n    file \"cr.ovdb\"\n    file \"fe.ovdb\"\n");
  std::vector<DatabaseRef> expected = {{"cr.ovdb", std::nullopt, std::nullopt},
                                       {"cr.ovdb", std::nullopt, std::nullopt},
                                       {"fe.ovdb", std::nullopt, std::nullopt}};
  EXPECT_EQ(graph.provenance.databases, expected);
}

TEST(LowerConditionsTest, ConvertsEachQuantityToItsBaseUnit) {
  // Each value is scaled to its base: 25 C is 298.15 K, 2 atm is 2 * 1.01325 = 2.0265 bar, 0.1 V
  // is 100 mV and 5 mmol/kgw is 5e-3; the expected aggregate lists them in the order written.
  ModelGraph graph = lower_checked(
      "CONDITIONS\n    temperature 25 C\n    pressure 2 atm\n    pH 7.2\n    Eh 0.1 V\n"
      "    ionic_strength 5 mmol/kgw\n");
  Conditions expected{25 * 1.0 + 273.15, 2 * 1.01325, 7.2, 0.1 * 1000, 5e-3};
  EXPECT_EQ(graph.conditions, expected);
  EXPECT_EQ(graph.conditions.temperature_k, 298.15);
}

TEST(LowerConditionsTest, WithoutAUsableUnitTheFieldIsAbsent) {
  // Temperature has three units and no default here; pH takes no unit at all.
  ModelGraph graph = lower_unchecked("CONDITIONS\n    temperature 25\n    pH 7.2 mV\n");
  // With neither a written unit nor a UNITS default the temperature cannot be converted, so it is
  // left absent rather than guessed.
  EXPECT_FALSE(graph.conditions.temperature_k);
  // The stray mV does not stop pH from being read.
  EXPECT_EQ(graph.conditions.ph, 7.2);
  // A later statement (which the checks refuse) never replaces what an earlier one set.
  EXPECT_EQ(lower_unchecked("CONDITIONS\n    temperature 25 C\n    temperature 30\n").conditions.temperature_k, 298.15);
}

// The checks refuse a second statement of a name; lowering keeps the first.
TEST(LowerStandardTest, ALaterStatementOfTheSameNameLeavesTheFirstStandard) {
  // The first NIST979 statement wins even though only the second has an uncertainty; the expected
  // standard carries none of the second statement's values.
  ModelGraph graph = lower_unchecked(
      "STANDARD\n    standard NIST979 0.1 ratio 53Cr/52Cr\n"
      "    standard NIST979 0.113386 ratio 53Cr/52Cr uncertainty 0.000005\n\n"
      "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n");
  ASSERT_EQ(graph.isotopes.size(), 1u);
  EXPECT_EQ(graph.isotopes[0].standard, (Standard{"NIST979", 0.1, std::nullopt}));
}

TEST(LowerStandardTest, AStatementWithoutARatioNumberIsSkipped) {
  ModelGraph graph = lower_unchecked(
      "STANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n    standard NIST979 ratio 53Cr/52Cr\n"
      "    standard SRM uncertainty\n\n"
      "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n    ratio 50Cr/52Cr standard SRM\n");
  EXPECT_EQ(graph.isotopes.at(0).standard, (Standard{"NIST979", 0.113386, std::nullopt}));
  EXPECT_FALSE(graph.isotopes.at(1).standard);
}

TEST(LowerPhreeqcTest, ABlockWithAnInputPathAddsABackend) {
  // PHREEQC blocks are read only under the Extended profile. Each export pairs a results column
  // with a new parameter named after its target.
  ModelGraph graph = lower_checked(
      "PHREEQC Geo\n    input file \"run.pqi\"\n    database \"phreeqc.dat\"\n    mode series\n"
      "    export \"si\" to SI\n    export \"si_calcite\" to SI_cal\n\n"
      "PARAMETERS\n    k = 2\n",
      sema::Profile::Extended);
  ASSERT_EQ(graph.backends.size(), 1u);
  const Backend& backend = graph.backends[0];
  EXPECT_EQ(backend.name, "Geo");
  EXPECT_EQ(backend.input_path, "run.pqi");
  EXPECT_EQ(backend.database, "phreeqc.dat");
  EXPECT_EQ(backend.mode, BackendMode::Series);
  std::vector<BackendExport> exports = {{"si", ParameterId{0}}, {"si_calcite", ParameterId{1}}};
  EXPECT_EQ(backend.exports, exports);
  // The export targets take the first parameter ids, without owner and without value.
  ASSERT_EQ(graph.parameters.size(), 3u);
  EXPECT_EQ(graph.parameters[0], (Parameter{ParameterId{0}, "SI", std::nullopt, std::nullopt}));
  EXPECT_EQ(graph.parameters[1], (Parameter{ParameterId{1}, "SI_cal", std::nullopt, std::nullopt}));
  // The k of the PARAMETERS block, written after the exports, follows at id 2.
  EXPECT_EQ(graph.parameters[2].name, "k");
}

TEST(LowerPhreeqcTest, ModeIsOneshotUnlessExactlySeriesAndALoneIdentifierIsColumnAndTarget) {
  // The mode is compared case-sensitively, so Series falls back to Oneshot. With no database line
  // that field is absent, and `export SI` makes SI both the column and the parameter.
  ModelGraph graph = lower_unchecked("PHREEQC Geo\n    input file \"run.pqi\"\n    mode Series\n    export SI\n",
                                     sema::Profile::Extended);
  ASSERT_EQ(graph.backends.size(), 1u);
  EXPECT_EQ(graph.backends[0].mode, BackendMode::Oneshot);
  EXPECT_FALSE(graph.backends[0].database);
  EXPECT_EQ(graph.backends[0].exports, (std::vector<BackendExport>{{"SI", ParameterId{0}}}));
  EXPECT_EQ(graph.parameters.at(0).name, "SI");
}

TEST(LowerPhreeqcTest, WithoutInputOrNameThereIsNoBackendButExportsStillDeclareParameters) {
  // Without an input path no backend is built, yet the export still declares SI as parameter 0.
  ModelGraph no_input = lower_unchecked("PHREEQC Geo\n    export SI\n", sema::Profile::Extended);
  EXPECT_TRUE(no_input.backends.empty());
  EXPECT_EQ(no_input.parameters, (std::vector<Parameter>{{ParameterId{0}, "SI", std::nullopt, std::nullopt}}));
  // A block without a name gives neither a backend nor any parameter, so its exports are dropped
  // with it.
  ModelGraph no_name = lower_unchecked("PHREEQC\n    input file \"run.pqi\"\n    export SI\n", sema::Profile::Extended);
  EXPECT_TRUE(no_name.backends.empty());
  EXPECT_TRUE(no_name.parameters.empty());
}

TEST(LowerPhreeqcTest, TheOneWordInputKeyAlsoGivesTheBackend) {
  // input_file is accepted as the same key as `input file`.
  ModelGraph graph = lower_checked("PHREEQC Geo\n    input_file \"run.pqi\"\n", sema::Profile::Extended);
  ASSERT_EQ(graph.backends.size(), 1u);
  EXPECT_EQ(graph.backends[0].input_path, "run.pqi");
}

}  // namespace
}  // namespace ovm::ir
