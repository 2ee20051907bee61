// What the language names and the run cannot apply: rate laws it does not integrate, a factor
// read from a law file, a transfer without extent in a model that advances by extent.
#include <gtest/gtest.h>

#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string rate_help = "write `rate first_order` or `rate zero_order` with its `constant`";
const std::string law_file_label = "a fractionation factor read from a law file is not run by ovm";
const std::string law_file_help = "state the factor with `alpha`, `epsilon` or an inline `law`";
const std::string extent_label = "`PROCESS` requires `extent` when the model's progress is extent";
const std::string extent_help = "state the fraction of the reactant it turns into product, as in `extent 0.5`";

INSTANTIATE_TEST_SUITE_P(
    RateLaws, ValidationCaseTest,
    ::testing::Values(
        Case{"integrated_laws",
             "KINETICS A\n    rate zero_order\n    constant 1 1/s\n\nKINETICS B\n    rate first_order\n"
             "    constant 1 1/s\n",
             {}},
        Case{"laws_not_integrated",
             "KINETICS A\n    rate second_order\n    constant 1 1/s\n\nKINETICS B\n    rate monod\n"
             "    constant 1 1/s\n    half_saturation 5 umol/kgw\n",
             {{"OV201", "`second_order` kinetics are not run by ovm", "second_order", 0, rate_help},
              {"OV201", "`monod` kinetics are not run by ovm", "monod", 0, rate_help}}},
        // Another word is refused by the admissible values alone.
        Case{"unknown_law",
             "KINETICS A\n    rate third_order\n    constant 1 1/s\n",
             {{"OV202", "`third_order` is not an admissible rate", "third_order"},
              {"OV202", "`rate` is not admissible here", "third_order"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    LawFiles, ValidationCaseTest,
    ::testing::Values(
        Case{"inline_law",
             "FRACTIONATION A\n    isotope 53Cr/52Cr\n    law\n        alpha = 0.998\n" + ratio_declared_below, {}},
        // The two-word form in any letter case, and the one-word key.
        Case{"law_file_in_each_form",
             "FRACTIONATION A\n    isotope 53Cr/52Cr\n    Law File \"a.csv\"\n\nFRACTIONATION B\n"
             "    isotope 53Cr/52Cr\n    law_file \"b.csv\"\n" + ratio_declared_below,
             {{"OV201", law_file_label, "\"a.csv\"", 0, law_file_help},
              {"OV201", law_file_label, "\"b.csv\"", 0, law_file_help}}}),
    case_name);

const std::string sea = "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n    Cr(III) 0 mol/kgw\n\n"
                        "RESERVOIR River\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n    Cr(III) 0 mol/kgw\n\n";
const std::string reduce = "PROCESS Reduce\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n"
                           "    location Sea\n";
const std::string blend = "PROCESS Blend\n    type mixing\n    source Sea 0.5\n    source River 0.5\n    product Sea\n\n";

INSTANTIATE_TEST_SUITE_P(
    Extents, ValidationCaseTest,
    ::testing::Values(
        Case{"every_process_runs_without_a_list", sea + reduce + "\nMODEL Run\n    progress extent\n",
             {{"OV211", extent_label, "Reduce", 0, extent_help}}},
        Case{"listed_transfer", sea + blend + reduce + "\nMODEL Run\n    progress extent\n    processes [Blend, Reduce]\n",
             {{"OV211", extent_label, "Reduce", 0, extent_help}}},
        // A mixing acts by its fractions, and a process the model does not list never acts.
        Case{"mixing_or_unlisted_transfer", sea + blend + reduce + "\nMODEL Run\n    progress extent\n    processes [Blend]\n",
             {}},
        Case{"transfer_with_its_extent", sea + reduce + "    extent 0.5\n\nMODEL Run\n    progress extent\n", {}},
        // A second `progress` is refused; one saying extent still decides, as lowering reads it.
        Case{"extent_after_time", sea + reduce + "\nMODEL Run\n    progress time\n    progress extent\n",
             {{"OV213", "`progress` is already set above", "progress", 1},
              {"OV211", extent_label, "Reduce", 0, extent_help}}},
        Case{"time_driven_model", sea + reduce + "\nMODEL Run\n    step 1 s\n    until time >= 10 s\n", {}}),
    case_name);

const std::string place_label = "`PROCESS` requires `location` or `from` when the model holds several reservoirs";
const std::string transfer = "PROCESS Reduce\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n";

// Among several reservoirs a transfer must say where it draws from; with one, that one is meant.
INSTANTIATE_TEST_SUITE_P(
    Places, ValidationCaseTest,
    ::testing::Values(
        Case{"two_reservoirs_and_no_place", sea + transfer + "    into River\n",
             {{"OV211", place_label, "Reduce", 0, "name the reservoir it draws from, as in `location Aquifer`"}}},
        Case{"drawn_from_a_named_reservoir", sea + transfer + "    from Sea\n    into River\n\n" +
                 "PROCESS Oxidise\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n    location River\n",
             {}},
        Case{"one_reservoir", "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n    Cr(III) 0 mol/kgw\n\n" + transfer,
             {}},
        Case{"mixing_names_its_sources", sea + blend, {}}),
    case_name);

// Both rules fault one transfer at one place with one code, and the first found is the one
// shown: the model's rule comes first whether the MODEL block is written before the process or
// after it.
const std::string unplaced = sea + transfer + "    into River\n\n";
const std::string by_extent = "MODEL Run\n    progress extent\n\n";
INSTANTIATE_TEST_SUITE_P(
    PlaceAndExtent, ValidationCaseTest,
    ::testing::Values(Case{"model_after_the_process", unplaced + by_extent,
                           {{"OV211", extent_label, "Reduce", 0, extent_help}, {"OV211", place_label, "Reduce"}}},
                      Case{"model_before_the_process", by_extent + unplaced,
                           {{"OV211", extent_label, "Reduce", 0, extent_help}, {"OV211", place_label, "Reduce"}}}),
    case_name);

// A rate on a mixing has nothing to move; any other process may take one.
INSTANTIATE_TEST_SUITE_P(
    KineticMixing, ValidationCaseTest,
    ::testing::Values(
        Case{"rate_on_a_mixing", sea + blend + "KINETICS Blend\n    rate first_order\n    constant 1 1/s\n",
             {{"OV214", "`Blend` is a mixing process, which has no rate", "Blend", 1,
               "a mixing acts once, by its source fractions, in a model whose progress is extent"}}},
        Case{"rate_on_a_transfer", sea + reduce + "\nKINETICS Reduce\n    rate first_order\n    constant 1 1/s\n", {}}),
    case_name);

// A run by time reads its stop before the first step, when a pool that starts empty has no
// delta and no share that remains.
const std::string waters = "PARAMETERS\n    none = 0 umol/kgw\n\nRESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n"
                           "    Cr(III) 0 mol/kgw\n    Fe(II) none\n\nRESERVOIR River\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n\n";
const std::string empty_help = "stop on a pool that holds matter at the start, or on `time`";

INSTANTIATE_TEST_SUITE_P(
    StopsOnEmptyPools, ValidationCaseTest,
    ::testing::Values(
        Case{"delta_of_a_pool_at_zero", waters + "MODEL Run\n    step 1 d\n    until Sea.Cr(III).delta53Cr > 1\n" + ratio_declared_below,
             {{"OV214", "`Sea.Cr(III)` holds nothing at the start, so it has no delta to stop on", "Sea.Cr(III).delta53Cr", 0,
               empty_help}}},
        Case{"share_of_a_pool_named_by_a_parameter_of_none", waters + "MODEL Run\n    step 1 d\n    until Sea.Fe(II).reacted > 0.5\n",
             {{"OV214", "`Sea` holds no Fe(II) at the start, so no fraction of it can remain", "Sea.Fe(II).reacted", 0,
               empty_help}}},
        Case{"share_of_a_pool_the_reservoir_lacks", waters + "MODEL Run\n    step 1 d\n    until River.Cr(III).remaining < 0.5\n",
             {{"OV214", "`River` holds no Cr(III) at the start, so no fraction of it can remain", "River.Cr(III).remaining", 0,
               empty_help}}},
        Case{"pool_that_holds_matter", waters + "MODEL Run\n    step 1 d\n    until Sea.Cr(VI).remaining < 0.5\n", {}},
        // The amount of an empty pool is 0, a number the run knows.
        Case{"amount_of_an_empty_pool", waters + "MODEL Run\n    step 1 d\n    until River.Cr(III) > 1 umol/kgw\n", {}},
        // A run by extent does not read its stop: it is warned of as unread, not judged.
        Case{"model_by_extent", waters + "MODEL Run\n    progress extent\n    until Sea.Cr(III).remaining < 0.5\n",
             {{"OV306", "the model advances by extent, so the run does not read this `until`: it ends after the last process",
               "until"}}}),
    case_name);

// A transfer adds its reactant's matter to its product's pool; the run adds no amounts of
// unlike kinds.
const std::string kinds_help = "write the reactant's and the product's amounts in units of one kind: both molalities "
                               "(such as umol/kgw) or both mass concentrations (such as mg/L)";
std::string pools(const std::string& cr6, const std::string& cr3) {
  return "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) " + cr6 + "\n    Cr(III) " + cr3 + "\n\n";
}
const std::string into_river = "RESERVOIR River\n    volume 1 L\n    Cr(III) 0 mg/L\n\n"
                               "PROCESS Carry\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n"
                               "    from Sea\n    into River\n";

INSTANTIATE_TEST_SUITE_P(
    AmountKinds, ValidationCaseTest,
    ::testing::Values(
        Case{"molality_into_a_mass_concentration", pools("20 umol/kgw", "0 mg/L") + reduce,
             {{"OV214", "`Reduce` would add a molality (mol/kgw) to a mass concentration (mg/L) of `Cr(III)` in `Sea`",
               "Reduce", 0, kinds_help}}},
        Case{"mass_concentration_into_a_molality", pools("1 mg/L", "0 mmol/kgw") + reduce,
             {{"OV214", "`Reduce` would add a mass concentration (mg/L) to a molality (mol/kgw) of `Cr(III)` in `Sea`",
               "Reduce", 0, kinds_help}}},
        // The product's pool in the reservoir it is delivered into.
        Case{"carried_into_another_reservoir", pools("20 umol/kgw", "0 umol/kgw") + into_river,
             {{"OV214", "`Carry` would add a molality (mol/kgw) to a mass concentration (mg/L) of `Cr(III)` in `River`",
               "Carry", 0, kinds_help}}},
        // A line without a unit is of the kind its UNITS default gives.
        Case{"product_by_the_units_default", "UNITS\n    concentration mg/L\n\n" + pools("20 umol/kgw", "0") + reduce,
             {{"OV214", "`Reduce` would add a molality (mol/kgw) to a mass concentration (mg/L) of `Cr(III)` in `Sea`",
               "Reduce", 0, kinds_help}}},
        Case{"units_of_one_kind", pools("20 umol/kgw", "0 mol/kgw") + reduce, {}},
        // A pool the reservoir lacks takes the kind of what arrives; an empty reactant moves nothing.
        Case{"product_the_reservoir_lacks", "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 20 umol/kgw\n\n" + reduce, {}},
        Case{"reactant_that_starts_empty", pools("0 mg/L", "0 umol/kgw") + reduce, {}}),
    case_name);

// `T` is the temperature CONDITIONS states: a run cannot evaluate an expression that reads it
// without one.
const std::string no_temperature = "`T` is read but no temperature is declared";
const std::string temperature_help = "state the temperature in CONDITIONS, as in `temperature 25 C`";
const std::string temperature_law = "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n"
                                    "        1000ln_alpha = 2.78e6 / T^2 - 2.89\n" + ratio_declared_below;

INSTANTIATE_TEST_SUITE_P(
    TemperatureReads, ValidationCaseTest,
    ::testing::Values(
        // The third `T` of the text: FRACTIONATION holds two.
        Case{"law_without_a_temperature", temperature_law, {{"OV107", no_temperature, "T", 2, temperature_help}}},
        Case{"law_with_a_temperature", temperature_law + "\nCONDITIONS\n    temperature 25 C\n", {}},
        Case{"conditions_without_a_temperature", temperature_law + "\nCONDITIONS\n    pH 7\n",
             {{"OV107", no_temperature, "T", 2, temperature_help}}},
        // Each read is named, in parameters as in laws.
        Case{"parameters",
             "PARAMETERS\n    a = T - 273.15\n    b = exp(1 / T) + T\n",
             {{"OV107", no_temperature, "T", 1, temperature_help},
              {"OV107", no_temperature, "T", 2, temperature_help},
              {"OV107", no_temperature, "T", 3, temperature_help}}},
        // A block the run does not evaluate does not read it.
        Case{"law_block", "LAW Arrhenius\n    alpha = 1.0 + 0.01 / T\n", {}}),
    case_name);

// A transfer whose reactant its source reservoir holds no line of, and that nothing brings
// there, never reacts: the reactant is most often misspelled.
std::string never_reacts(const std::string& reservoir, const std::string& reactant, const std::string& process) {
  return "`" + reservoir + "` holds no `" + reactant + "` and no process brings it there, so `" + process +
         "` never reacts";
}
const std::string aquifer = "RESERVOIR Aquifer\n    volume 1 L\n    Cr(VI) 20 umol/kgw\n    Cr(III) 0 umol/kgw\n\n";
const std::string river = "RESERVOIR River\n    volume 1 L\n    Fe(II) 5 umol/kgw\n\n";
const std::string lake = "RESERVOIR Lake\n    volume 1 L\n\n";
const std::string dry = "RESERVOIR Dry\n    volume 1 L\n\n";
std::string reduction(const std::string& reactant, const std::string& place) {
  return "PROCESS Red\n    type reduction\n    reactant " + reactant + "\n    product Cr(III)\n" + place;
}
std::string mixing(const std::string& name, const std::string& source, const std::string& product) {
  return "PROCESS " + name + "\n    type mixing\n    source " + source + " 0.5\n    source Aquifer 0.5\n    product " +
         product + "\n\n";
}

INSTANTIATE_TEST_SUITE_P(
    ReactantSupply, ValidationCaseTest,
    ::testing::Values(
        // The sole reservoir is the one drawn from; the help offers the species it holds.
        Case{"misspelt_in_the_sole_reservoir", aquifer + reduction("Cr(V)", ""),
             {{"OV306", never_reacts("Aquifer", "Cr(V)", "Red"), "Cr(V)", 0, "did you mean `Cr(VI)`?"}}},
        Case{"held_at_the_start", aquifer + reduction("Cr(VI)", ""), {}},
        // A line of none is a pool the model means to fill or leave empty.
        Case{"held_at_zero", aquifer + "PROCESS Ox\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n", {}},
        Case{"nothing_close_among_what_it_holds", aquifer + reduction("Sulfate", ""),
             {{"OV306", never_reacts("Aquifer", "Sulfate", "Red"), "Sulfate", 0, "known: Cr(III), Cr(VI)"}}},
        // A reservoir without pools still checks, with a warning.
        Case{"reservoir_without_pools", lake + reduction("Cr(VI)", ""),
             {{"OV306", never_reacts("Lake", "Cr(VI)", "Red"), "Cr(VI)", 0,
               "give `Lake` a line of what it holds, as in `Cr(VI) 10 umol/kgw`"}}},
        // `from` is drawn from before `location`.
        Case{"drawn_from_the_reservoir_that_lacks_it",
             aquifer + river + reduction("Cr(VI)", "    location Aquifer\n    from River\n"),
             {{"OV306", never_reacts("River", "Cr(VI)", "Red"), "Cr(VI)", 1, "known: Fe(II)"}}},
        // Another process delivers it there, as its product or as the sorbent of an adsorption.
        Case{"made_there_by_another_process",
             aquifer + river + reduction("Cr(VI)", "    from River\n\n") +
                 "PROCESS Ox\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n    from Aquifer\n"
                 "    into River\n",
             {}},
        Case{"taken_up_there_by_an_adsorption",
             aquifer + river + reduction("Cr(VI)", "    from River\n\n") +
                 "PROCESS Sorb\n    type adsorption\n    reactant Cr(VI)\n    sorbent Cr(VI)\n    from Aquifer\n"
                 "    into River\n",
             {}},
        // Made elsewhere, it does not reach the reservoir drawn from.
        Case{"made_in_another_reservoir",
             aquifer + river + reduction("Cr(VI)", "    from River\n\n") +
                 "PROCESS Ox\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n    location Aquifer\n",
             {{"OV306", never_reacts("River", "Cr(VI)", "Red"), "Cr(VI)", 1}}},
        // A mixing brings what its sources hold, and what they receive in turn.
        Case{"mixed_in_from_a_source_that_holds_it",
             aquifer + river + mixing("Blend", "River", "River") + reduction("Cr(VI)", "    location River\n"), {}},
        Case{"mixed_in_through_two_mixings",
             aquifer + river + lake + dry + mixing("Fill", "River", "Lake") +
                 "PROCESS Drain\n    type mixing\n    source Lake 0.5\n    source Dry 0.5\n    product River\n\n" +
                 "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    location River\n",
             {}},
        Case{"mixed_in_from_a_source_a_process_feeds",
             aquifer + river + lake + dry +
                 "PROCESS Ox\n    type oxidation\n    reactant Fe(II)\n    product U(VI)\n    location River\n\n" +
                 "PROCESS Drain\n    type mixing\n    source Dry 0.5\n    source River 0.5\n    product Lake\n\n" +
                 "PROCESS Red\n    type reduction\n    reactant U(VI)\n    product U(IV)\n    location Lake\n",
             {}},
        // A mixing of sources that hold none of it brings none.
        Case{"mixed_in_from_sources_that_lack_it",
             aquifer + river + lake + mixing("Fill", "River", "Lake") +
                 "PROCESS Red\n    type reduction\n    reactant U(VI)\n    product U(IV)\n    location Lake\n",
             {{"OV306", never_reacts("Lake", "U(VI)", "Red"), "U(VI)", 0,
               "give `Lake` a line of what it holds, as in `U(VI) 10 umol/kgw`"}}},
        // A mixing out of the reservoir brings nothing into it.
        Case{"mixed_out_of_the_reservoir",
             aquifer + river + mixing("Blend", "River", "River") + reduction("Fe(II)", "    location Aquifer\n"),
             {{"OV306", never_reacts("Aquifer", "Fe(II)", "Red"), "Fe(II)", 1}}}),
    case_name);

// Each lacking species is followed once from where it is held through the mixings; the walks
// together take steps in proportion to the model, after which a species is taken to arrive. A
// chain of mixings that many held species would each walk whole ends the walks early: the
// transfers that draw those species from a reservoir the chain never reaches are warned of
// only until then, and every warning given is one a walk settled.
TEST(ReactantSupplyTest, WalksStopInStepsProportionalToTheModel) {
  constexpr int length = 60;
  std::string model = "RESERVOIR Well\n    volume 1 L\n\nRESERVOIR R0\n    volume 1 L\n";
  for (int i = 0; i < length; ++i) model += "    X" + std::to_string(i) + "(II) 1 umol/kgw\n";
  model += "\n" + dry;
  for (int i = 1; i < length; ++i) {
    std::string n = std::to_string(i);
    model += "RESERVOIR R" + n + "\n    volume 1 L\n\nPROCESS M" + n + "\n    type mixing\n    source R" +
             std::to_string(i - 1) + " 0.5\n    source Dry 0.5\n    product R" + n + "\n\n";
  }
  for (int i = 0; i < length; ++i) {
    std::string n = std::to_string(i);
    model += "PROCESS T" + n + "\n    type reduction\n    reactant X" + n + "(II)\n    product Cr(III)\n    location Well\n\n";
  }
  diagnostics::Diagnostics found = validation_of(model);
  ASSERT_FALSE(found.empty());
  EXPECT_LT(found.size(), static_cast<std::size_t>(length));
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].label, never_reacts("Well", "X" + std::to_string(i) + "(II)", "T" + std::to_string(i)));
  }

  // A species held nowhere ends its walk where it starts, however many transfers lack it.
  std::string nowhere = model;
  for (int i = 0; i < length; ++i) {
    std::string n = std::to_string(i);
    std::string from = "reactant X" + n + "(II)\n";
    nowhere.replace(nowhere.find(from), from.size(), "reactant Z" + n + "(II)\n");
  }
  EXPECT_EQ(validation_of(nowhere).size(), static_cast<std::size_t>(length));
}

}  // namespace
}  // namespace ovm::sema::testing
