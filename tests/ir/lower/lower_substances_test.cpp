// Parameters, species, isotope systems, reservoirs and samples.
#include <gtest/gtest.h>

#include <variant>

#include "ir/graph/model_graph.hpp"
#include "ir/lower/lower_context.hpp"
#include "lower_test_support.hpp"

namespace ovm::ir {
namespace {

using testing::lower_checked;
using testing::lower_unchecked;

// One chromium system whose standard ratio is 0.113386: a delta of d permil becomes the ratio (d /
// 1000 + 1) * 0.113386.
constexpr const char* chromium = "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\n"
                                 "STANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n\n";

// Every name is declared before any value is lowered; the ids stay in statement order.
TEST(LowerParametersTest, AnExpressionSeesParametersWrittenBelowIt) {
  // a names b before b is declared and still gets b's id 1. The fifth field, the unit, stays empty
  // because no unit is written.
  ModelGraph forward = lower_checked("PARAMETERS\n    a = b * 2\n    b = 3\n");
  ASSERT_EQ(forward.parameters.size(), 2u);
  EXPECT_EQ(forward.parameters[0],
            (Parameter{ParameterId{0}, "a", std::nullopt,
                       binary_expr(BinaryOp::Multiply, parameter_expr(ParameterId{1}), constant_expr(2)), {}}));
  EXPECT_EQ(forward.parameters[1], (Parameter{ParameterId{1}, "b", std::nullopt, constant_expr(3), {}}));

  // Swapping the lines swaps the ids: b is 0, and a, now second, points at id 0.
  ModelGraph backward = lower_checked("PARAMETERS\n    b = 3\n    a = b * 2\n");
  EXPECT_EQ(backward.parameters.at(1),
            (Parameter{ParameterId{1}, "a", std::nullopt,
                       binary_expr(BinaryOp::Multiply, parameter_expr(ParameterId{0}), constant_expr(2)), {}}));
}

// A parameter written with a unit is held in its dimension's base unit, which its results
// column names; one without a unit, or an expression, is a plain number.
TEST(LowerParametersTest, AParameterWrittenWithAUnitNamesItsDimensionsBaseUnit) {
  ModelGraph graph = lower_checked(
      "PARAMETERS\n    k = 0.05 1/d\n    T0 = 15 C\n    c = 20 umol/kgw\n    t = 2 a\n    share = 0.5\n"
      "    ratio = k * 2\n    one = 3 1\n    p = 1 atm\n");
  ASSERT_EQ(graph.parameters.size(), 8u);
  const std::optional<std::string> none;
  const std::vector<std::optional<std::string>> expected = {"1/s", "K", "mol/kgw", "s", none, none, "1", "bar"};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The parameter name is streamed so a failure shows which entry differs.
    EXPECT_EQ(graph.parameters[i].unit, expected[i]) << graph.parameters[i].name;
  }
}

// A block's own parameter is seen from the parameter lines above it, before the model-wide
// one of the same name.
TEST(LowerParametersTest, LaterLocalsAreSeenBeforeModelWideOnes) {
  ModelGraph graph = lower_checked(
      "PARAMETERS\n    a = b * 2\n    b = 1\n    y = 5\n\n"
      "RESERVOIR Sea\n    volume 1 L\n    parameter x = y + a\n    parameter y = 2\n");
  ASSERT_EQ(graph.parameters.size(), 5u);
  EXPECT_EQ(graph.parameters[0].value,
            binary_expr(BinaryOp::Multiply, parameter_expr(ParameterId{1}), constant_expr(2)));
  EXPECT_EQ(graph.parameters[3],
            (Parameter{ParameterId{3}, "x", "Sea",
                       binary_expr(BinaryOp::Add, parameter_expr(ParameterId{4}), parameter_expr(ParameterId{0})), {}}));
  EXPECT_EQ(graph.parameters[4], (Parameter{ParameterId{4}, "y", "Sea", constant_expr(2), {}}));
  EXPECT_EQ(graph.reservoirs.at(0).parameters, (std::vector<ParameterId>{{3}, {4}}));
}

// A constant is converted as it is lowered; any other expression is scaled and shifted by the
// unit in the graph, so the run converts what it computes.
TEST(LowerParametersTest, AWrittenUnitConvertsTheValueWhateverTheExpression) {
  ModelGraph graph = lower_checked(
      "PARAMETERS\n    j = 1\n    k = 5 1/d\n    m = 2 * j 1/d\n    t = 25 C\n    u = 2 * j C\n    v = 2 * j K\n");
  Expr twice_j = binary_expr(BinaryOp::Multiply, constant_expr(2), parameter_expr(ParameterId{0}));
  EXPECT_EQ(graph.parameters.at(1).value, constant_expr(5 * (1.0 / 86400.0)));
  EXPECT_EQ(graph.parameters.at(2).value, binary_expr(BinaryOp::Multiply, Expr(twice_j), constant_expr(1.0 / 86400.0)));
  EXPECT_EQ(graph.parameters.at(3).value, constant_expr(298.15));
  EXPECT_EQ(graph.parameters.at(4).value, binary_expr(BinaryOp::Add, Expr(twice_j), constant_expr(273.15)));
  EXPECT_EQ(graph.parameters.at(5).value, twice_j);
}

// Fahrenheit has both a factor and an offset: a block's parameter line applies both in the
// graph, and a unitless constant named as a temperature takes the UNITS unit as a bare number.
TEST(LowerParametersTest, AUnitWithAnOffsetConvertsAfterAnExpressionAndAfterAName) {
  ModelGraph graph = lower_checked(
      "UNITS\n    temperature F\n\nPARAMETERS\n    T_lab = 50\n\n"
      "CONDITIONS\n    temperature T_lab\n\n"
      "RESERVOIR Sea\n    volume 1 L\n    parameter T_warm = T_lab + 18 F\n");
  EXPECT_DOUBLE_EQ(*graph.conditions.temperature_k, 283.15);  // (50 - 32) * 5/9 + 273.15
  Expr sum = binary_expr(BinaryOp::Add, parameter_expr(ParameterId{0}), constant_expr(18));
  // The Fahrenheit offset is folded into one constant, 273.15 - 32 * 5/9 (about 255.372), added
  // after the 5/9 factor.
  Expr expected = binary_expr(BinaryOp::Add, binary_expr(BinaryOp::Multiply, std::move(sum), constant_expr(5.0 / 9.0)),
                              constant_expr(273.15 - 32.0 * 5.0 / 9.0));
  EXPECT_EQ(graph.parameters.at(1).value, expected);
}

TEST(LowerParametersTest, ANegatedConstantTakesItsWrittenUnitToo) {
  // The sign is folded into the constant before conversion: -5 1/d gives -5 / 86400, and -10 C
  // gives 263.15 rather than -(10 + 273.15).
  ModelGraph graph = lower_checked("PARAMETERS\n    k = -5 1/d\n    T0 = -10 C\n    n = -5\n");
  EXPECT_EQ(graph.parameters.at(0).value, constant_expr(-5 * (1.0 / 86400.0)));
  EXPECT_EQ(graph.parameters.at(1).value, constant_expr(263.15));
  // Without a unit nothing converts it, and it stays as written.
  EXPECT_EQ(graph.parameters.at(2).value, unary_expr(UnaryOp::Negate, constant_expr(5)));
}

TEST(LowerParametersTest, ANumberWrittenAsAConstantParameterNameIsThatNumber) {
  // Each parameter named in a statement below is a constant, and its number is used as if written
  // there. T_plain 10 takes the C default as 283.15 K, and T_kelvin is 280 K as written. d0 = -1.5
  // gives the ratio 0.9985 * 0.113386, and eps = -3.4 permil becomes the constant alpha 0.9966.
  ModelGraph graph = lower_checked(std::string(chromium) +
                                   "UNITS\n    temperature C\n\nPARAMETERS\n    T_plain = 10\n    T_kelvin = 280 K\n"
                                   "    d0 = -1.5\n    eps = -3.4 permil\n\n"
                                   "CONDITIONS\n    temperature T_plain\n\nRESERVOIR A\n    volume 1 L\n    temperature T_kelvin\n"
                                   "    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n    delta53Cr d0\n\n"
                                   "PROCESS P\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n"
                                   "FRACTIONATION P\n    isotope 53Cr/52Cr\n    epsilon eps\n");
  // A plain number takes the statement's unit default; one written with a unit is that quantity.
  EXPECT_EQ(graph.conditions.temperature_k, 283.15);
  EXPECT_EQ(graph.reservoirs.at(0).temperature_k, 280.0);
  EXPECT_EQ(graph.reservoirs.at(0).pools.at(0).compositions,
            (std::vector<Composition>{{0, (-1.5 / 1000 + 1) * 0.113386}}));
  EXPECT_EQ(graph.processes.at(0).fractionations.at(0).factor,
            (FractionationFactor{FractionationFactor::Constant{-3.4 / 1000 + 1}}));
}

TEST(LowerParametersTest, ASecondDeclarationAppendsAndHidesTheFirst) {
  // The second k is appended as id 1 instead of replacing id 0, and x = k sees that newer one.
  ModelGraph graph = lower_unchecked("PARAMETERS\n    k = 1\n\nPARAMETERS\n    k = 2\n    x = k\n");
  ASSERT_EQ(graph.parameters.size(), 3u);
  EXPECT_EQ(graph.parameters[1].name, "k");
  EXPECT_EQ(graph.parameters[2].value, parameter_expr(ParameterId{1}));
}

// A name read just after the one declared before it still leads to its last declaration.
TEST(LowerParametersTest, ANameReadAfterTheOneBeforeItFindsItsLastDeclaration) {
  ModelGraph graph =
      lower_unchecked("PARAMETERS\n    a = 1\n    k = 1\n\nPARAMETERS\n    k = 2\n    x = a\n    y = k\n");
  ASSERT_EQ(graph.parameters.size(), 5u);
  EXPECT_EQ(graph.parameters[3].value, parameter_expr(ParameterId{0}));
  EXPECT_EQ(graph.parameters[4].value, parameter_expr(ParameterId{2}));
}

// Each assignment's value goes to the parameter its own statement declared, past statements
// of other forms and across blocks.
TEST(LowerParametersTest, EachValueGoesToTheParameterItsStatementDeclared) {
  // `note 5` is not an assignment and declares nothing. The second a is appended as id 3 with the
  // value 4, and the first a keeps its value 1.
  ModelGraph graph = lower_unchecked("PARAMETERS\n    a = 1\n    note 5\n    b = 2\n\nPARAMETERS\n    c = 3\n    a = 4\n");
  ASSERT_EQ(graph.parameters.size(), 4u);
  std::vector<std::pair<std::string, Expr>> expected = {
      {"a", constant_expr(1)}, {"b", constant_expr(2)}, {"c", constant_expr(3)}, {"a", constant_expr(4)}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(graph.parameters[i].name, expected[i].first) << i;
    EXPECT_EQ(graph.parameters[i].value, expected[i].second) << i;
  }
}

TEST(LowerSpeciesTest, EachFormulaOnceWithTheElementItStartsWith) {
  // Species get ids in first-seen order, and the repeated Cr(VI) is skipped. The element is the
  // leading symbol: H for H2O, Fe for Fe(OH)3, and none for 2Cr, which starts with a digit.
  ModelGraph graph = lower_unchecked(
      "SPECIES\n    species Cr(VI)\n    species H2O\n    species Cr(VI)\n    species \"2Cr\"\n    species Fe(OH)3\n");
  std::vector<Species> expected = {
      {0, "Cr(VI)", "Cr"}, {1, "H2O", "H"}, {2, "2Cr", std::nullopt}, {3, "Fe(OH)3", "Fe"}};
  EXPECT_EQ(graph.species, expected);
}

TEST(LowerIsotopesTest, EachBlockDecidesItsModeAndRelativeBlocksFallBackToTheUnitStandard) {
  // In the relative block a known standard is kept. An unknown one (SRM) or a bare `standard`
  // falls back to the ratio-1.0 standard named relative, and the absolute block gives no standard
  // at all. The seventh field is true for the relative block's systems and false for the absolute
  // one's.
  ModelGraph graph = lower_unchecked(
      "STANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n\n"
      "ISOTOPES\n    mode relative\n    ratio 53Cr/52Cr standard NIST979\n    ratio 50Cr/52Cr standard SRM\n"
      "    ratio 54Cr/52Cr standard\n\n"
      "ISOTOPES\n    mode absolute\n    ratio 56Fe/54Fe\n    ratio 57Fe/54Fe standard\n");
  Standard relative{"relative", 1.0, std::nullopt};
  std::vector<IsotopeSystem> expected = {
      {0, "53Cr/52Cr", "Cr", 53, 52, Standard{"NIST979", 0.113386, std::nullopt}, true, std::nullopt},
      {1, "50Cr/52Cr", "Cr", 50, 52, relative, true, std::nullopt},
      {2, "54Cr/52Cr", "Cr", 54, 52, relative, true, std::nullopt},
      {3, "56Fe/54Fe", "Fe", 56, 54, std::nullopt, false, std::nullopt},
      {4, "57Fe/54Fe", "Fe", 57, 54, std::nullopt, false, std::nullopt},
  };
  EXPECT_EQ(graph.isotopes, expected);
}

TEST(LowerIsotopesTest, ARatioOfTwoElementsIsSkipped) {
  // The mixed Cr/Fe ratio is dropped without using an id, so the valid system after it is id 0.
  ModelGraph graph = lower_unchecked("ISOTOPES\n    ratio 53Cr/54Fe\n    ratio 53Cr/52Cr\n");
  ASSERT_EQ(graph.isotopes.size(), 1u);
  EXPECT_EQ(graph.isotopes[0].id, 0u);
  EXPECT_EQ(graph.isotopes[0].notation, "53Cr/52Cr");
}

TEST(LowerReservoirTest, APoolWithoutUnitTakesTheConcentrationDefault) {
  // Under umol/kgw the unitless 0.5 becomes Molality 0.5e-6, with no compositions and no deltas.
  ModelGraph with_default = lower_checked("UNITS\n    concentration umol/kgw\n\nRESERVOIR A\n    Cr(VI) 0.5\n");
  EXPECT_EQ(with_default.reservoirs.at(0).pools,
            (std::vector<Pool>{{0, Amount{Amount::Molality{0.5e-6}}, {}, {}}}));

  // Without a default, the unitless amount gives no pool. Nor does 2 g, which is not a
  // concentration. Both species are still registered.
  ModelGraph without = lower_unchecked("RESERVOIR A\n    Cr(VI) 0.5\n    Cr(III) 2 g\n");
  EXPECT_TRUE(without.reservoirs.at(0).pools.empty());
  EXPECT_EQ(without.species, (std::vector<Species>{{0, "Cr(VI)", "Cr"}, {1, "Cr(III)", "Cr"}}));
}

TEST(LowerReservoirTest, LinesAreReadAsTheChecksReadThem) {
  // Leading plus signs are read: +20 umol/kgw gives 20e-6, and +1.0 permil gives the ratio 1.001 *
  // 0.113386.
  ModelGraph signed_values = lower_checked(std::string(chromium) +
                                           "RESERVOIR A\n    Cr(VI) +20 umol/kgw\n    delta53Cr +1.0\n");
  Composition composition{0, (1.0 / 1000 + 1) * 0.113386};
  EXPECT_EQ(signed_values.reservoirs.at(0).pools,
            (std::vector<Pool>{{0, Amount{Amount::Molality{20e-6}}, {composition}, {}}}));

  // A line the checks refuse gives nothing: not its first number in the UNITS default.
  ModelGraph refused = lower_unchecked(
      "UNITS\n    concentration umol/kgw\n\nRESERVOIR A\n    Cr(VI) 20 mmol kgw\n    Cr(III) 2,5\n"
      "    Fe+2 3 mmol/kgw,\n");
  // Neither the split unit, the decimal comma nor the trailing comma yields a pool.
  EXPECT_TRUE(refused.reservoirs.at(0).pools.empty());
}

TEST(LowerReservoirTest, ADeltaLineAppliesToEveryPoolOfItsElement) {
  // The delta line is written before the pools, yet it reaches both chromium pools with 0.9968 *
  // 0.113386 and skips the iron pool. 2 mg/L is held as 2.
  ModelGraph graph = lower_checked(std::string(chromium) +
                                   "RESERVOIR A\n    delta53Cr -3.2\n    Cr(VI) 1 umol/kgw\n    Fe(III) 2 mg/L\n"
                                   "    Cr(III) 3 umol/kgw\n");
  const Reservoir& reservoir = graph.reservoirs.at(0);
  Composition composition{0, (-3.2 / 1000 + 1) * 0.113386};
  std::vector<Pool> expected = {
      {0, Amount{Amount::Molality{1e-6}}, {composition}, {}},
      {1, Amount{Amount::MassConcentration{2}}, {}, {}},
      {2, Amount{Amount::Molality{3e-6}}, {composition}, {}},
  };
  EXPECT_EQ(reservoir.pools, expected);
}

TEST(LowerReservoirTest, DeltaLinesWithoutAStandardAreKeptAsDeltasAndWithoutASystemDropped) {
  // There are two 53Cr/52Cr systems, the first without a standard. delta56Fe has no iron system
  // and is dropped.
  ModelGraph graph = lower_unchecked(
      "ISOTOPES\n    ratio 53Cr/52Cr\n    ratio 53Cr/52Cr standard S\n\nSTANDARD\n    standard S 0.1 ratio 53Cr/52Cr\n\n"
      "RESERVOIR A\n    Cr(VI) 1 umol/kgw\n    delta53Cr -2.5\n    delta56Fe 1\n");
  // The first system of the element and mass has no standard: a database may give it one at
  // run time, so the delta is kept as written. Later systems are not tried.
  const Pool& pool = graph.reservoirs.at(0).pools.at(0);
  EXPECT_TRUE(pool.compositions.empty());
  EXPECT_EQ(pool.deltas, (std::vector<PoolDelta>{{0, -2.5}}));

  // A zero delta still converts: the ratio equals the standard 0.113386, and no delta is kept.
  ModelGraph zero = lower_checked(std::string(chromium) + "RESERVOIR A\n    Cr(VI) 1 umol/kgw\n    delta53Cr 0\n");
  EXPECT_EQ(zero.reservoirs.at(0).pools.at(0).compositions, (std::vector<Composition>{{0, 0.113386}}));
  EXPECT_TRUE(zero.reservoirs.at(0).pools.at(0).deltas.empty());
}

// Two systems of sulfur: a delta line names its heavy isotope, so delta33S belongs to the
// second system, not to the first of its element.
TEST(LowerReservoirTest, ADeltaLineGoesToTheSystemOfItsHeavyIsotope) {
  ModelGraph graph = lower_checked(
      "ISOTOPES\n    ratio 34S/32S standard VCDT34\n    ratio 33S/32S standard VCDT33\n\n"
      "STANDARD\n    standard VCDT34 0.0441626 ratio 34S/32S\n    standard VCDT33 0.0078772 ratio 33S/32S\n\n"
      "RESERVOIR Sea\n    SO4-2 28 mmol/kgw\n    delta33S 10\n");
  const std::vector<Composition>& compositions = graph.reservoirs.at(0).pools.at(0).compositions;
  ASSERT_EQ(compositions.size(), 1u);
  EXPECT_EQ(compositions[0].isotope, 1u);
  EXPECT_NEAR(compositions[0].ratio, 0.0079559720, 1e-15);  // 1.010 * 0.0078772
}

TEST(LowerReservoirTest, ADeltaLineReachesEveryPoolWhoseFormulaHoldsTheElement) {
  // A pool is matched when any symbol in its formula is the element, not just the first. HCO3-,
  // CaCO3(s) and CO2(aq) get the carbon delta, while Ca+2 and Cr(VI) do not.
  ModelGraph graph = lower_checked(
      "ISOTOPES\n    ratio 13C/12C standard VPDB\n\nSTANDARD\n    standard VPDB 0.0111802 ratio 13C/12C\n\n"
      "RESERVOIR Lake\n    HCO3- 2 mmol/kgw\n    CaCO3(s) 1 mmol/kgw\n    Ca+2 1 mmol/kgw\n    CO2(aq) 1 mmol/kgw\n"
      "    Cr(VI) 1 mmol/kgw\n    delta13C -8\n");
  std::vector<bool> carbon;
  for (const Pool& pool : graph.reservoirs.at(0).pools) carbon.push_back(!pool.compositions.empty());
  EXPECT_EQ(carbon, (std::vector<bool>{true, true, false, true, false}));
  // The species record keeps the element its formula starts with.
  EXPECT_EQ(graph.species.at(1).element, "Ca");
}

TEST(FormulaElementsTest, ElementSymbolsOfAFormula) {
  // Each case pairs a formula and a symbol with whether the formula holds that symbol.
  struct Case {
    std::string_view formula;
    std::string_view element;
    bool holds;
  };
  // Ca and NaCl do not hold C, because a capital with its lower-case letters is one symbol. The
  // Roman numerals of Cr(VI) and Cr(III) hold neither V nor I, yet the O of Fe(OH)3 counts. e-
  // holds no element e.
  for (const Case& c : std::vector<Case>{
           {"HCO3-", "C", true},     {"CaCO3(s)", "C", true}, {"H2O(l)", "O", true}, {"FeS2", "S", true},
           {"Ca", "C", false},       {"Cr(VI)", "C", false},  {"Cr(VI)", "Cr", true}, {"Cr(VI)", "V", false},
           {"Cr(III)", "I", false},  {"Fe(OH)3", "O", true},  {"CO2(g)", "C", true},  {"e-", "e", false},
           {"NaCl", "Cl", true},     {"NaCl", "C", false},
       }) {
    EXPECT_EQ(formula_has_element(c.formula, c.element), c.holds) << c.formula << " " << c.element;
  }
}

// The checks refuse both in one block; lowering keeps the first and never clears it.
TEST(LowerReservoirTest, MassAndVolumeSetOneExtentAndTheFirstStays) {
  // volume 2 L is held as 2, and the later mass is ignored.
  ModelGraph volume_first = lower_unchecked("RESERVOIR A\n    volume 2 L\n    mass 3 kg\n");
  EXPECT_EQ(volume_first.reservoirs.at(0).extent, (Extent{Extent::Volume{2}}));
  // `volume L` has no number, so the mass set before it stays.
  ModelGraph unreadable = lower_unchecked("RESERVOIR A\n    mass 3 kg\n    volume L\n");
  EXPECT_EQ(unreadable.reservoirs.at(0).extent, (Extent{Extent::Mass{3}}));
  // 300 m^3 is held as 300 * 1000 = 300000, on the same scale as the litres above.
  ModelGraph volume = lower_checked("RESERVOIR A\n    volume 300 m^3\n    temperature 25 C\n");
  EXPECT_EQ(volume.reservoirs.at(0).extent, (Extent{Extent::Volume{300 * 1000.0}}));
  EXPECT_EQ(volume.reservoirs.at(0).temperature_k, 298.15);
}

TEST(LowerReservoirTest, LocalParametersAreOwnedByTheReservoir) {
  // Sea's k = 2 1/h becomes 2 / 3600 with unit 1/s and owner Sea. j = k picks that local k (id 1)
  // over the model-wide one (id 0).
  ModelGraph graph = lower_unchecked("PARAMETERS\n    k = 1\n\nRESERVOIR Sea\n    parameter k = 2 1/h\n    parameter j = k\n\n"
                                   "RESERVOIR\n    volume 1 L\n");
  ASSERT_EQ(graph.reservoirs.size(), 1u);  // the block without a name is left out
  EXPECT_EQ(graph.reservoirs[0].parameters, (std::vector<ParameterId>{{1}, {2}}));
  EXPECT_EQ(graph.parameters.at(1), (Parameter{ParameterId{1}, "k", "Sea", constant_expr(2 * (1.0 / 3600.0)), "1/s"}));
  EXPECT_EQ(graph.parameters.at(2).value, parameter_expr(ParameterId{1}));
}

TEST(LowerSampleTest, ReadsCompositionsAndDescriptions) {
  // SAMPLE is read under the Identification profile. delta53Cr 2.4 becomes the ratio 1.0024 *
  // 0.113386, the bracketed series gives two values, and the uncertainty 0.05 is kept.
  ModelGraph graph = lower_checked(std::string(chromium) +
                                       "SAMPLE Well\n    element Cr\n    material groundwater\n    note \"n\"\n"
                                       "    delta53Cr 2.4\n    uncertainty 0.05\n    series [0.6, 1.1]\n",
                                   sema::Profile::Identification);
  Sample expected{0, "Well", "Cr", {{0, (2.4 / 1000 + 1) * 0.113386}}, {0.6, 1.1}, 0.05, "groundwater", "n"};
  EXPECT_EQ(graph.samples, (std::vector<Sample>{expected}));
}

TEST(LowerSampleTest, AnElementWithoutValueIsEmptyAndSeriesNeedsAList) {
  // element with no value gives an empty string, series without brackets gives no values, and the
  // unnamed second SAMPLE is left out.
  ModelGraph graph = lower_unchecked("SAMPLE S\n    element\n    series 0.6 1.1\n\nSAMPLE\n    element Cr\n",
                                     sema::Profile::Identification);
  ASSERT_EQ(graph.samples.size(), 1u);
  EXPECT_EQ(graph.samples[0].element, "");
  EXPECT_TRUE(graph.samples[0].series.empty());
  // With no uncertainty line, the uncertainty stays absent.
  EXPECT_FALSE(graph.samples[0].uncertainty_permil);
}

}  // namespace
}  // namespace ovm::ir
