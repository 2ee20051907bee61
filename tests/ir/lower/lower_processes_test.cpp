// Processes and the fractionations and kinetics attached to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>

#include "ir/graph/model_graph.hpp"
#include "ir/lower/lower_context.hpp"
#include "lower_test_support.hpp"

namespace ovm::ir {
namespace {

using testing::lower_checked;
using testing::lower_unchecked;

constexpr const char* aquifer =
    "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n    ratio 50Cr/52Cr standard SRM50\n\n"
    "STANDARD\n    standard NIST979 0.113386 ratio 53Cr/52Cr\n    standard SRM50 0.051859 ratio 50Cr/52Cr\n\n"
    "RESERVOIR Aquifer\n    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n\n";

std::string reduction(std::string_view extra = "") {
  return std::string(aquifer) + "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n" +
         std::string(extra) + "\n";
}

TEST(LowerProcessTest, ATransferNamesItsSpeciesAndItsReservoirs) {
  ModelGraph graph = lower_checked(reduction("    from Aquifer\n    into Aquifer\n    context natural\n"
                                             "    regime kinetic\n    parameter f = 0.25\n    extent f\n"));
  ASSERT_EQ(graph.processes.size(), 1u);
  Process expected;
  expected.name = "Red";
  expected.kind.kind = ProcessKind::Transfer{0, 1, Mechanism::Reduction};
  expected.location = 0;  // the model's only reservoir
  expected.from = 0;
  expected.into = 0;
  expected.extent = parameter_expr(ParameterId{0});
  expected.context = Context::Natural;
  expected.regime = Regime::Kinetic;
  expected.parameters = {ParameterId{0}};
  EXPECT_EQ(graph.processes[0], expected);
  EXPECT_EQ(graph.parameters.at(0), (Parameter{ParameterId{0}, "f", "Red", constant_expr(0.25), {}}));
}

// The block's own f is declared before its statements are read, so the extent line above it
// reads it and not the model-wide f.
TEST(LowerProcessTest, AnExtentReadsTheBlocksParameterWrittenBelowIt) {
  ModelGraph graph = lower_checked("PARAMETERS\n    f = 0.9\n\n" + reduction("    extent f\n    parameter f = 0.25\n"));
  ASSERT_EQ(graph.processes.size(), 1u);
  EXPECT_EQ(graph.processes[0].extent, parameter_expr(ParameterId{1}));
  EXPECT_EQ(graph.processes[0].parameters, (std::vector<ParameterId>{{1}}));
  EXPECT_EQ(graph.parameters.at(1), (Parameter{ParameterId{1}, "f", "Red", constant_expr(0.25), {}}));
}

// The checks refuse a second reservoir of a name; lowering finds the last one, whether the name
// was looked up just before or another was.
TEST(LowerProcessTest, AReservoirNameLeadsToItsLastReservoir) {
  std::string reservoir = "    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n\n";
  std::string model = std::string(aquifer) + "RESERVOIR Lake\n" + reservoir + "RESERVOIR Aquifer\n" + reservoir;
  std::string transfer = "    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n";
  model += "PROCESS First\n" + transfer + "    from Aquifer\n    into Lake\n\n";
  model += "PROCESS Second\n" + transfer + "    from Lake\n    into Aquifer\n    location Aquifer\n\n";
  ModelGraph graph = lower_unchecked(model);
  ASSERT_EQ(graph.reservoirs.size(), 3u);
  ASSERT_EQ(graph.processes.size(), 2u);
  EXPECT_EQ(graph.processes[0].from, 2u);
  EXPECT_EQ(graph.processes[0].into, 1u);
  EXPECT_EQ(graph.processes[1].from, 1u);
  EXPECT_EQ(graph.processes[1].into, 2u);
  EXPECT_EQ(graph.processes[1].location, 2u);
}

// A name looked up just after the reservoir before its first one still leads to its last one,
// not to the reservoir that follows the one found last.
TEST(LowerProcessTest, AReservoirNameLooksPastTheFirstReservoirOfIt) {
  std::string reservoir = "    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n\n";
  std::string model = "RESERVOIR Pond\n" + reservoir + aquifer + "RESERVOIR Lake\n" + reservoir;
  model += "RESERVOIR Aquifer\n" + reservoir;
  model += "PROCESS First\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    from Pond\n"
           "    into Aquifer\n\n";
  ModelGraph graph = lower_unchecked(model);
  ASSERT_EQ(graph.reservoirs.size(), 4u);
  ASSERT_EQ(graph.processes.size(), 1u);
  EXPECT_EQ(graph.processes[0].from, 0u);
  EXPECT_EQ(graph.processes[0].into, 3u);
}

// The checks refuse a second process of a name; what is attached to the name goes to the first,
// though the second was lowered last.
TEST(LowerProcessTest, BlocksAttachedByNameGoToTheFirstProcessOfIt) {
  std::string model = reduction("    from Aquifer\n    into Aquifer\n") +
                      "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n" +
                      "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha 0.9965\n\n" +
                      "KINETICS Red\n    rate first_order\n    constant 1 1/s\n\n";
  ModelGraph graph = lower_unchecked(model);
  ASSERT_EQ(graph.processes.size(), 2u);
  EXPECT_EQ(graph.processes[0].fractionations.size(), 1u);
  EXPECT_TRUE(graph.processes[0].kinetics.has_value());
  EXPECT_TRUE(graph.processes[1].fractionations.empty());
  EXPECT_FALSE(graph.processes[1].kinetics.has_value());
}

// Names looked up in the order their records stand still lead to the last reservoir and the
// first process of a name when a name comes twice.
TEST(LowerProcessTest, NamesLookedUpInTheirOrderStillFindTheRecordOfTheName) {
  std::string reservoir = "    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n\n";
  std::string transfer = "    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n";
  std::string model = "RESERVOIR Lake\n" + reservoir + aquifer + "RESERVOIR Aquifer\n" + reservoir;
  model += "PROCESS Blue\n" + transfer + "    from Lake\n    into Aquifer\n\n";
  model += "PROCESS Red\n" + transfer + "    from Lake\n    into Lake\n\n";
  model += "PROCESS Blue\n" + transfer + "    from Lake\n    into Lake\n\n";
  model += "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha 0.9965\n\n";
  model += "KINETICS Blue\n    rate first_order\n    constant 1 1/s\n\n";
  ModelGraph graph = lower_unchecked(model);
  ASSERT_EQ(graph.reservoirs.size(), 3u);
  ASSERT_EQ(graph.processes.size(), 3u);
  EXPECT_EQ(graph.processes[0].from, 0u);
  EXPECT_EQ(graph.processes[0].into, 2u);
  EXPECT_EQ(graph.processes[1].fractionations.size(), 1u);
  EXPECT_TRUE(graph.processes[0].kinetics.has_value());
  EXPECT_FALSE(graph.processes[2].kinetics.has_value());
}

TEST(LowerProcessTest, WithTwoReservoirsNoLocationIsAssumed) {
  // The checks refuse a transfer that does not say where it acts among several reservoirs.
  ModelGraph graph = lower_unchecked(reduction() + "RESERVOIR Lake\n    volume 1 L\n");
  EXPECT_FALSE(graph.processes.at(0).location);
}

TEST(LowerProcessTest, AnExtentNumberIsTakenAsWritten) {
  EXPECT_EQ(lower_checked(reduction("    extent 0.4\n")).processes.at(0).extent, constant_expr(0.4));
  EXPECT_EQ(lower_unchecked(reduction("    extent 0.4 permil\n")).processes.at(0).extent, constant_expr(0.4));
}

TEST(LowerProcessTest, MixingKeepsItsUsableSourcesInStatementOrder) {
  ModelGraph graph = lower_unchecked(
      "RESERVOIR A\n    volume 1 L\n\nRESERVOIR B\n    volume 1 L\n\nRESERVOIR M\n    volume 2 L\n\n"
      "PROCESS Mix\n    type mixing\n    source A 0.3\n    source A\n    source Nowhere 0.1\n    source B 0.7\n"
      "    product M\n");
  ASSERT_EQ(graph.processes.size(), 1u);
  ProcessKind expected{ProcessKind::Mixing{{{0, 0.3}, {1, 0.7}}, 2}};
  EXPECT_EQ(graph.processes[0].kind, expected);
}

// `1` is the one unit a fraction takes: read, and the fraction kept as written; by name too.
TEST(LowerProcessTest, AMixingFractionWrittenInUnitOneIsThatFraction) {
  ModelGraph graph = lower_checked(
      "PARAMETERS\n    f = 0.6 1\n\nRESERVOIR A\n    volume 1 L\n\nRESERVOIR B\n    volume 1 L\n\n"
      "RESERVOIR M\n    volume 2 L\n\nPROCESS Mix\n    type mixing\n    source A 0.4 1\n    source B f\n"
      "    product M\n");
  ASSERT_EQ(graph.processes.size(), 1u);
  ProcessKind expected{ProcessKind::Mixing{{{0, 0.4}, {1, 0.6}}, 2}};
  EXPECT_EQ(graph.processes[0].kind, expected);
  // A unit of another dimension gives no fraction to mix.
  ModelGraph hours = lower_unchecked(
      "RESERVOIR A\n    volume 1 L\n\nRESERVOIR M\n    volume 1 L\n\nPROCESS Mix\n    type mixing\n"
      "    source A 0.4 h\n    source A 0.6\n    product M\n");
  ASSERT_EQ(hours.processes.size(), 1u);
  EXPECT_EQ(hours.processes[0].kind, (ProcessKind{ProcessKind::Mixing{{{0, 0.6}}, 1}}));
}

TEST(LowerProcessTest, AKindThatCannotBeBuiltLeavesNoProcessButKeepsWhatWasCreated) {
  ModelGraph no_product = lower_unchecked(
      "RESERVOIR A\n    volume 1 L\n\nPROCESS Mix\n    type mixing\n    source A 1\n    product Nowhere\n");
  EXPECT_TRUE(no_product.processes.empty());

  // The reactant is read before the missing product is noticed; the local parameter stays.
  ModelGraph half = lower_unchecked("PROCESS P\n    type adsorption\n    reactant Cr(VI)\n    parameter k = 1\n");
  EXPECT_TRUE(half.processes.empty());
  EXPECT_EQ(half.species, (std::vector<Species>{{0, "Cr(VI)", "Cr"}}));
  EXPECT_EQ(half.parameters, (std::vector<Parameter>{{ParameterId{0}, "k", "P", constant_expr(1), {}}}));

  ModelGraph unknown_type = lower_unchecked("PROCESS P\n    type melting\n    reactant Cr(VI)\n    product Cr(III)\n");
  EXPECT_TRUE(unknown_type.processes.empty());
  EXPECT_EQ(unknown_type.species.size(), 2u);
  EXPECT_TRUE(lower_unchecked("PROCESS\n    type reduction\n    reactant A\n    product B\n").processes.empty());
}

struct KindCase {
  const char* name;
  const char* statements;
  ProcessKind kind;
};

class LowerProcessKindTest : public ::testing::TestWithParam<KindCase> {};

// Endpoints become species in the order the kind names them, not the order written.
TEST_P(LowerProcessKindTest, EachTypeReadsItsOwnEndpoints) {
  ModelGraph graph = lower_unchecked(std::string("PROCESS P\n") + GetParam().statements);
  ASSERT_EQ(graph.processes.size(), 1u);
  EXPECT_EQ(graph.processes[0].kind, GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Types, LowerProcessKindTest,
    ::testing::Values(
        KindCase{"Uptake", "    type uptake\n    sorbent Biomass\n    reactant Cr(VI)\n",
                 ProcessKind{ProcessKind::Uptake{0, 1}}},
        KindCase{"Adsorption", "    type adsorption\n    reactant Cr(VI)\n    sorbent FeOOH\n",
                 ProcessKind{ProcessKind::Adsorption{0, 1}}},
        KindCase{"Exchange", "    type exchange\n    phase_b Cr(III)\n    phase_a Cr(VI)\n",
                 ProcessKind{ProcessKind::Exchange{0, 1}}},
        KindCase{"LigandExchange", "    type ligand_exchange\n    reactant Cr(VI)\n    product Cr(III)\n",
                 ProcessKind{ProcessKind::Transfer{0, 1, Mechanism::LigandExchange}}},
        KindCase{"Evaporation", "    type evaporation\n    reactant H2O\n    product Vapour\n",
                 ProcessKind{ProcessKind::Transfer{0, 1, Mechanism::Evaporation}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The checks refuse two of them in one block; lowering keeps the first.
TEST(LowerFractionationTest, EpsilonAlphaAndLawSetOneFactorAndTheFirstStays) {
  ModelGraph graph = lower_checked(reduction() + "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    epsilon -1.5\n"
                                                 "    phase 0.2\n");
  const std::vector<Fractionation>& list = graph.processes.at(0).fractionations;
  EXPECT_EQ(list, (std::vector<Fractionation>{
                      {0, FractionationFactor{FractionationFactor::Constant{-1.5 / 1000 + 1}}, 0.2}}));
  EXPECT_EQ(std::get<FractionationFactor::Constant>(list.at(0).factor.kind).alpha, 0.9985);

  ModelGraph kept = lower_unchecked(reduction() + "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    epsilon -1.5\n"
                                                  "    alpha 1.001\n");
  EXPECT_EQ(kept.processes.at(0).fractionations.at(0).factor,
            (FractionationFactor{FractionationFactor::Constant{0.9985}}));
}

TEST(LowerFractionationTest, ALawIsAnExpressionOrATablePath) {
  // The checks refuse a law file, which the run cannot read; lowering still records its path.
  ModelGraph table = lower_unchecked(reduction() + "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    law file \"cr.csv\"\n");
  EXPECT_EQ(table.processes.at(0).fractionations.at(0).factor,
            (FractionationFactor{FractionationFactor::Table{"cr.csv"}}));

  ModelGraph inline_law = lower_checked(reduction() + "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    law\n"
                                                      "        alpha = 1.0 + 0.001 * T\n\n"
                                                      "CONDITIONS\n    temperature 298.15 K\n");
  Expr alpha = binary_expr(BinaryOp::Add, constant_expr(1.0),
                           binary_expr(BinaryOp::Multiply, constant_expr(0.001), Expr(Expr::Temperature{})));
  EXPECT_EQ(inline_law.processes.at(0).fractionations.at(0).factor,
            (FractionationFactor{FractionationFactor::Law{alpha}}));
}

// A second block for one isotope system, which the checks refuse, never replaces the first.
TEST(LowerFractionationTest, OneFractionationPerIsotopeSystemInBlockOrder) {
  ModelGraph graph = lower_unchecked(reduction() +
                                     "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha 0.998\n\n"
                                     "FRACTIONATION Red\n    isotope 50Cr/52Cr\n    alpha 0.999\n\n"
                                     "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha 0.997\n");
  std::vector<Fractionation> expected = {
      {0, FractionationFactor{FractionationFactor::Constant{0.998}}, std::nullopt},
      {1, FractionationFactor{FractionationFactor::Constant{0.999}}, std::nullopt},
  };
  EXPECT_EQ(graph.processes.at(0).fractionations, expected);
}

TEST(LowerFractionationTest, WithoutIsotopeFactorOrProcessNothingChanges) {
  ModelGraph graph = lower_unchecked(reduction() + "FRACTIONATION Red\n    isotope 54Fe/56Fe\n    alpha 0.99\n\n"
                                                   "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha\n\n"
                                                   "FRACTIONATION Other\n    isotope 53Cr/52Cr\n    alpha 0.99\n");
  EXPECT_TRUE(graph.processes.at(0).fractionations.empty());
}

// A block that states no factor leaves it to the databases; one that states a factor it cannot
// read still changes nothing.
TEST(LowerFractionationTest, AFactorNotStatedIsLeftToTheDatabases) {
  const std::string database = "DATABASE\n    file \"cr.ovdb\"\n\n";
  ModelGraph graph =
      lower_checked(database + reduction() + "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    phase 0.2\n");
  EXPECT_EQ(graph.processes.at(0).fractionations,
            (std::vector<Fractionation>{{0, FractionationFactor{FractionationFactor::Database{}}, 0.2}}));

  ModelGraph unreadable = lower_unchecked(database + reduction() +
                                          "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    alpha 0.998\n\n"
                                          "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    epsilon\n");
  EXPECT_EQ(unreadable.processes.at(0).fractionations,
            (std::vector<Fractionation>{{0, FractionationFactor{FractionationFactor::Constant{0.998}}, std::nullopt}}));
}

// One species drawn from one reservoir into another is a transfer of that species onto itself.
TEST(LowerProcessTest, ADiffusionBetweenTwoReservoirsKeepsItsSpecies) {
  ModelGraph graph = lower_checked(std::string(aquifer) +
                                   "RESERVOIR River\n    volume 1 L\n\nPROCESS Leak\n    type diffusion\n"
                                   "    reactant Cr(VI)\n    product Cr(VI)\n    from Aquifer\n    into River\n");
  const Process& leak = graph.processes.at(0);
  EXPECT_EQ(leak.kind, (ProcessKind{ProcessKind::Transfer{0, 0, Mechanism::Diffusion}}));
  EXPECT_EQ(leak.from, std::optional<ReservoirId>(0));
  EXPECT_EQ(leak.into, std::optional<ReservoirId>(1));
}

TEST(LowerKineticsTest, TheRateConstantNeedsAUnitOrAParameter) {
  EXPECT_FALSE(lower_unchecked(reduction() + "KINETICS Red\n    rate first_order\n    constant 0.01\n")
                   .processes.at(0)
                   .kinetics);
  ModelGraph graph = lower_checked(reduction() + "KINETICS Red\n    rate first_order\n    constant 0.01 1/h\n");
  EXPECT_EQ(graph.processes.at(0).kinetics,
            (Kinetics{RateLaw{RateLaw::FirstOrder{constant_expr(0.01 * (1.0 / 3600.0))}}}));
  ModelGraph local = lower_checked(reduction("    parameter k = 2 1/s\n") +
                                   "KINETICS Red\n    rate zero_order\n    constant k\n");
  EXPECT_EQ(local.processes.at(0).kinetics, (Kinetics{RateLaw{RateLaw::ZeroOrder{parameter_expr(ParameterId{0})}}}));
}

Expr scaled(Expr value, double factor) { return binary_expr(BinaryOp::Multiply, std::move(value), constant_expr(factor)); }
// A unit below its base by a power of ten divides by that power, which is exact.
Expr divided(Expr value, double power) { return binary_expr(BinaryOp::Divide, std::move(value), constant_expr(power)); }

// A rate constant or half-saturation written as a parameter's name is the parameter's value
// as if written there: a unit after the name converts a unitless parameter in the graph, a
// unitless constant takes the unit a bare number would, and a parameter's own unit (already
// applied to its value) or a unitless expression stands as it is.
TEST(LowerKineticsTest, ANamedRateIsReadAsItsValueWrittenInItsPlace) {
  const Expr k = parameter_expr(ParameterId{0});
  struct Case {
    const char* parameters;
    const char* kinetics;
    Expr constant;
    Expr half_saturation;
  };
  const Case cases[] = {
      {"    k = 0.1\n", "    constant k 1/d\n", scaled(Expr(k), 1.0 / 86400.0), constant_expr(1e-6)},
      {"    k = 0.1\n", "    constant k 1/s\n", Expr(k), constant_expr(1e-6)},
      {"    k = 0.1 1/d\n", "    constant k\n", Expr(k), constant_expr(1e-6)},
      {"    k = ln(2) / 10\n", "    constant k 1/h\n", scaled(Expr(k), 1.0 / 3600.0), constant_expr(1e-6)},
      {"    k = ln(2) / 10\n", "    constant k\n", Expr(k), constant_expr(1e-6)},
      // Under UNITS a bare 5 is 5 umol/kgw, and so is a unitless 5 named there.
      {"    k = 1 1/s\n    K = 5\n", "    constant k\n    half_saturation K\n", Expr(k),
       divided(parameter_expr(ParameterId{1}), 1e6)},
      {"    k = 1 1/s\n    K = 5 mmol/kgw\n", "    constant k\n    half_saturation K\n", Expr(k),
       parameter_expr(ParameterId{1})},
      {"    k = 1 1/s\n    K = 5\n", "    constant k\n    half_saturation K mol/kgw\n", Expr(k),
       parameter_expr(ParameterId{1})},
  };
  for (const Case& test : cases) {
    std::string text = "UNITS\n    concentration umol/kgw\n\nPARAMETERS\n" + std::string(test.parameters) + "\n" +
                       reduction() + "KINETICS Red\n    rate monod\n" + test.kinetics;
    if (std::string_view(test.kinetics).find("half_saturation") == std::string_view::npos) {
      text += "    half_saturation 1\n";
    }
    ModelGraph graph = lower_unchecked(text);
    EXPECT_EQ(graph.processes.at(0).kinetics,
              (Kinetics{RateLaw{RateLaw::Monod{Expr(test.constant), Expr(test.half_saturation)}}}))
        << test.parameters << test.kinetics;
  }
  // The parameter a unit converts keeps its own value: the run converts it each time it reads it.
  ModelGraph graph = lower_checked("PARAMETERS\n    k = 0.1\n\n" + reduction() +
                                   "KINETICS Red\n    rate first_order\n    constant k 1/d\n");
  EXPECT_EQ(graph.parameters.at(0).value, constant_expr(0.1));
}

// A parameter without a unit of its own is in the base unit of the dimension a statement reads
// it in when its value is computed in base units (an expression, a backend value), and a plain
// number otherwise: a unit after its name converts it where it is read, not in its column.
TEST(LowerKineticsTest, AnExpressionReadAsARateConstantIsInItsBaseUnit) {
  struct Case {
    std::string parameters;
    std::string constant;
    std::optional<std::string> unit;
  };
  for (const Case& c : {Case{"    k_base = 0.35 1/d\n    k = k_base * 0.5\n", "k", "1/s"},
                        Case{"    k_base = 0.35 1/d\n    k = k_base * 0.5\n", "k_base", "1/s"},
                        Case{"    k = 0.1\n", "k 1/d", std::nullopt},
                        Case{"    k = 2 * 0.05\n", "k 1/d", std::nullopt}}) {
    ModelGraph graph = lower_checked("PARAMETERS\n" + c.parameters + "\n" + reduction() +
                                     "KINETICS Red\n    rate first_order\n    constant " + c.constant + "\n");
    std::string_view read = std::string_view(c.constant).substr(0, c.constant.find(' '));
    auto named = std::ranges::find(graph.parameters, read, &Parameter::name);
    ASSERT_NE(named, graph.parameters.end()) << c.constant;
    EXPECT_EQ(named->unit, c.unit) << c.parameters << c.constant;
  }
  // A parameter only an expression reads keeps no unit; the one the rate reads takes it.
  ModelGraph graph = lower_checked("PARAMETERS\n    share = 0.5\n    k = share * 1e-6\n\n" + reduction() +
                                   "KINETICS Red\n    rate first_order\n    constant k\n");
  EXPECT_EQ(graph.parameters.at(0).unit, std::nullopt);
  EXPECT_EQ(graph.parameters.at(1).unit, "1/s");
}

// A value a PHREEQC block exports has no definition in the model: it is computed in base units,
// so a unit written after its name converts it in the graph, as it would a unitless parameter.
TEST(LowerKineticsTest, ARateNamedByABackendExportIsConvertedByTheUnitAfterIt) {
  ModelGraph graph = lower_checked("PHREEQC Speciation\n    input file \"cr.pqi\"\n    export \"f_HCrO4\" to f_HCrO4\n\n" +
                                       reduction() + "KINETICS Red\n    rate first_order\n    constant f_HCrO4 1/d\n",
                                   sema::Profile::Extended);
  ASSERT_EQ(graph.parameters.size(), 1u);
  EXPECT_EQ(graph.parameters[0], (Parameter{ParameterId{0}, "f_HCrO4", std::nullopt, std::nullopt, {}}));
  EXPECT_EQ(graph.processes.at(0).kinetics,
            (Kinetics{RateLaw{RateLaw::FirstOrder{scaled(parameter_expr(ParameterId{0}), 1.0 / 86400.0)}}}));
}

TEST(LowerKineticsTest, MonodNeedsItsHalfSaturation) {
  EXPECT_FALSE(lower_unchecked(reduction() + "KINETICS Red\n    rate monod\n    constant 1 1/s\n")
                   .processes.at(0)
                   .kinetics);
  // The checks refuse a Monod law, which the run does not integrate; lowering still records it.
  ModelGraph graph = lower_unchecked(reduction() + "KINETICS Red\n    rate monod\n    constant 1 1/s\n"
                                                 "    half_saturation 5 umol/kgw\n");
  EXPECT_EQ(graph.processes.at(0).kinetics,
            (Kinetics{RateLaw{RateLaw::Monod{constant_expr(1), constant_expr(5e-6)}}}));
  // A second block, which the checks refuse, never replaces the first kinetics.
  ModelGraph second = lower_unchecked(reduction() + "KINETICS Red\n    rate second_order\n    constant 1 1/s\n\n"
                                                  "KINETICS Red\n    rate first_order\n    constant 2 1/s\n");
  EXPECT_EQ(second.processes.at(0).kinetics, (Kinetics{RateLaw{RateLaw::SecondOrder{constant_expr(1)}}}));
}

}  // namespace
}  // namespace ovm::ir
