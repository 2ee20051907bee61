// The domain rules: delta compositions against declared ratios and standards, inline laws,
// required and recommended properties, the MODEL stop rule, self transfer and mixing.
#include <gtest/gtest.h>

#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string ratio_with_standard = "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\n";
const std::string nist979 = "STANDARD\n    standard NIST979 0.11339 ratio 53Cr/52Cr\n\n";
const std::string ocean_delta = "RESERVOIR Ocean\n    delta53Cr 0.5\n\n";
// The help names each way a delta gets its standard, or needs none.
const std::string no_standard_help =
    "a delta is meaningless without the standard it is measured against: declare it in a STANDARD block, name a "
    "DATABASE that carries it, or write `mode relative` in ISOTOPES for deltas without a standard";
const std::string undeclared_standard_help = "declare it in a STANDARD block, or name a DATABASE that carries it";

INSTANTIATE_TEST_SUITE_P(
    Deltas, ValidationCaseTest,
    ::testing::Values(
        Case{"resolving_standard", ratio_with_standard + nist979 + ocean_delta, {}},
        // Facts are gathered first: the order of the blocks does not matter.
        Case{"declarations_after_the_reservoir", ocean_delta + nist979 + ratio_with_standard, {}},
        // The name is refused where it is written, and the delta it leaves without a standard too.
        Case{"standard_not_declared",
             ratio_with_standard + ocean_delta,
             {{"OV106", "no STANDARD block declares `NIST979`", "NIST979", 0, undeclared_standard_help},
              {"OV106", "no reference standard resolves for 53Cr", "delta53Cr", 0, no_standard_help}}},
        Case{"ratio_without_standard",
             "ISOTOPES\n    ratio 53Cr/52Cr\n\n" + nist979 + ocean_delta,
             {{"OV106", "no reference standard resolves for 53Cr", "delta53Cr", 0, no_standard_help}}},
        Case{"database_may_supply_the_standard",
             ratio_with_standard + "DATABASE\n    file \"chromium.ovdb\"\n\n" + ocean_delta, {}},
        Case{"relative_values_need_no_standard",
             "ISOTOPES\n    ratio 53Cr/52Cr\n    mode relative\n\n" + ocean_delta, {}},
        // A dotted standard name is looked up as written, in relative mode too, where a
        // database cannot give it.
        Case{"dotted_standard_name_in_relative_mode",
             "ISOTOPES\n    mode relative\n    ratio 53Cr/52Cr standard SRM31.oa\n\nDATABASE\n    file \"cr.ovdb\"\n",
             {{"OV106", "no STANDARD block declares `SRM31.oa`", "SRM31.oa", 0,
               "a relative ratio needs no standard: write `ratio 53Cr/52Cr` without one, or declare `SRM31.oa` in a "
               "STANDARD block"}}},
        // The mass of the numerator decides; the denominator plays no part.
        Case{"no_ratio_for_the_isotope",
             ratio_with_standard + nist979 + "RESERVOIR Ocean\n    delta52Cr 1.0\n    delta53Cr 0.1\n\n"
             "SAMPLE Rock\n    element Cr\n    delta56Fe 0.2\n",
             {{"OV101", "no ratio for 52Cr is declared", "delta52Cr", 0,
               "declare it in ISOTOPES before giving a composition"},
              {"OV101", "no ratio for 56Fe is declared", "delta56Fe", 0,
               "declare it in ISOTOPES before giving a composition"}}},
        Case{"other_denominator",
             "ISOTOPES\n    ratio 53Cr/50Cr standard SRM\n\nSTANDARD\n    standard SRM 2.2 ratio 53Cr/50Cr\n\n" +
                 ocean_delta, {}},
        // A second declaration of a ratio is refused, and the first decides for the delta.
        Case{"first_declaration_decides",
             "ISOTOPES\n    ratio 53Cr/52Cr\n    ratio 53Cr/52Cr standard NIST979\n\n" + nist979 + ocean_delta,
             {{"OV103", "`53Cr/52Cr` is already declared", "53Cr/52Cr", 1,
               "a ratio is one isotope system: declare it once, with its standard"},
              {"OV106", "no reference standard resolves for 53Cr", "delta53Cr", 0, no_standard_help}}},
        // Standard names are compared exactly.
        Case{"standard_name_in_another_case",
             "ISOTOPES\n    ratio 53Cr/52Cr standard nist979\n\n" + nist979 + ocean_delta,
             {{"OV106", "no STANDARD block declares `nist979`", "nist979", 0, undeclared_standard_help},
              {"OV106", "no reference standard resolves for 53Cr", "delta53Cr", 0, no_standard_help}}}),
    case_name);

// Lowering makes an isotope system of each ratio declaration: a ratio is declared once.
INSTANTIATE_TEST_SUITE_P(
    RatioDeclarations, ValidationCaseTest,
    ::testing::Values(
        Case{"other_denominators_are_other_ratios", "ISOTOPES\n    ratio 53Cr/52Cr\n    ratio 53Cr/50Cr\n", {}},
        Case{"declared_twice",
             "ISOTOPES\n    ratio 53Cr/52Cr\n    ratio 53Cr/52Cr\n",
             {{"OV103", "`53Cr/52Cr` is already declared", "53Cr/52Cr", 1,
               "a ratio is one isotope system: declare it once, with its standard"}}},
        // The same ratio in another ISOTOPES block, and written with a leading zero.
        Case{"declared_again_in_another_block",
             "ISOTOPES\n    ratio 53Cr/52Cr\n\nISOTOPES\n    ratio 053Cr/52Cr\n    ratio 53Cr/52Cr\n",
             {{"OV103", "`053Cr/52Cr` is already declared", "053Cr/52Cr"},
              {"OV103", "`53Cr/52Cr` is already declared", "53Cr/52Cr", 2}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    InlineLaws, ValidationCaseTest,
    ::testing::Values(
        Case{"unknown_target",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n        alpha = 1.0 + 0.001 * T\n"
             "        beta = 2\n        Epsilon = 1\n        1000ln_alpha = 1.2\n        alpha 2\n" + ratio_declared_below +
                 "\nCONDITIONS\n    temperature 298.15 K\n",
             // Lowering reads one assignment: every further target is refused, whatever
             // its case or form.
             {{"OV210", "a law assigns alpha, epsilon or 1000ln_alpha", "beta", 0,
               "known: alpha, epsilon, 1000ln_alpha"},
              {"OV213", "a law assigns one quantity only", "Epsilon"},
              {"OV213", "a law assigns one quantity only", "1000ln_alpha"},
              {"OV213", "a law assigns one quantity only", "alpha", 2}}},
        Case{"close_to_a_target",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n        epsilom = 2\n" + ratio_declared_below,
             {{"OV210", "a law assigns alpha, epsilon or 1000ln_alpha", "epsilom", 0, "did you mean `epsilon`?"}}}),
    case_name);

const std::string no_factor_label =
    "`FRACTIONATION` requires `alpha`, `epsilon` or `law` when the model names no DATABASE";

const std::string law_file_label = "a fractionation factor read from a law file is not run by ovm";

// A fractionation that states no factor leaves it to the databases, so the model must name one.
INSTANTIATE_TEST_SUITE_P(
    FactorLeftToADatabase, ValidationCaseTest,
    ::testing::Values(
        Case{"no_factor_and_no_database",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    phase 0.2\n" + ratio_declared_below,
             {{"OV211", no_factor_label, "Reduce", 0,
               "or name a DATABASE that holds the factor of this process and isotope system"},
              {"OV306", "no run reads a FRACTIONATION `phase`, whatever the model's progress", "phase"}}},
        // The database may be named anywhere in the file.
        Case{"database_named_after_the_block",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n" + ratio_declared_below +
                 "\nDATABASE\n    file \"chromium.ovdb\"\n",
             {}},
        // Each way of stating the factor, in any letter case, the two-word law file among them: a
        // law file states it too, although the run cannot read one.
        Case{"every_stated_factor",
             "FRACTIONATION A\n    isotope 53Cr/52Cr\n    Alpha 0.998\n\nFRACTIONATION B\n    isotope 53Cr/52Cr\n"
             "    epsilon -1.5\n\nFRACTIONATION C\n    isotope 53Cr/52Cr\n    law\n        alpha = 0.998\n\n"
             "FRACTIONATION D\n    isotope 53Cr/52Cr\n    law file \"cr.law\"\n\nFRACTIONATION E\n"
             "    isotope 53Cr/52Cr\n    law_file \"cr.law\"\n" + ratio_declared_below,
             {{"OV201", law_file_label, "\"cr.law\"", 0}, {"OV201", law_file_label, "\"cr.law\"", 1}}},
        // Each block answers for itself.
        Case{"one_block_of_two",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    alpha 0.998\n\nFRACTIONATION Oxidise\n"
             "    isotope 53Cr/52Cr\n" + ratio_declared_below,
             {{"OV211", no_factor_label, "Oxidise"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Required, ValidationCaseTest,
    ::testing::Values(
        Case{"process_type_asks_for_its_keys",
             "PROCESS Dissolve\n    type dissolution\n    reactant Cr(VI)\n\nPROCESS Sorb\n    type adsorption\n",
             {{"OV211", "`PROCESS` requires `product`", "Dissolve"},
              {"OV211", "`PROCESS` requires `reactant`", "Sorb"},
              {"OV211", "`PROCESS` requires `sorbent`", "Sorb"}}},
        Case{"rate_law_asks_for_its_keys",
             "KINETICS Reduce\n    rate monod\n    constant 0.1 1/d\n\nKINETICS Oxidise\n    rate first_order\n",
             {{"OV211", "`KINETICS` requires `half_saturation`", "Reduce"},
              {"OV211", "`KINETICS` requires `constant`", "Oxidise"},
              {"OV201", "`monod` kinetics are not run by ovm", "monod"}}},
        // A term only another law reads would be dropped by lowering: refused at its key,
        // however it is written and wherever the rate line stands.
        Case{"rate_law_does_not_read_the_term",
             "KINETICS Reduce\n    rate first_order\n    constant 0.1 1/d\n    half_saturation 5 umol/kgw\n\n"
             "KINETICS Oxidise\n    HALF_SATURATION 5 umol/kgw\n    rate zero_order\n    constant 0.1 1/d\n\n"
             "KINETICS Sorb\n    rate second_order\n    constant 0.1 1/d\n    half_saturation 5 umol/kgw\n",
             {{"OV210", "`rate first_order` does not read `half_saturation`", "half_saturation", 0,
               "only `rate monod` reads `half_saturation`"},
              {"OV210", "`rate zero_order` does not read `HALF_SATURATION`", "HALF_SATURATION", 0,
               "only `rate monod` reads `half_saturation`"},
              {"OV210", "`rate second_order` does not read `half_saturation`", "half_saturation", 1},
              {"OV201", "`second_order` kinetics are not run by ovm", "second_order"}}},
        // The law that reads it is refused as one the run does not integrate, and a rate that
        // names no law as such: neither says more of the term.
        Case{"term_beside_the_law_that_reads_it_or_beside_no_law",
             "KINETICS Reduce\n    rate monod\n    constant 0.1 1/d\n    half_saturation 5 umol/kgw\n\n"
             "KINETICS Oxidise\n    rate fast\n    constant 0.1 1/d\n    half_saturation 5 umol/kgw\n",
             {{"OV202", "`fast` is not an admissible rate", "fast"},
              {"OV202", "`rate` is not admissible here", "fast"},
              {"OV201", "`monod` kinetics are not run by ovm", "monod"}}},
        // Without a variant the property table's required flags apply.
        Case{"table_keys_without_variant",
             "PROCESS Reduce\n    reactant Cr(VI)\n\nEXPORT\n    file \"out.csv\"\n\nIDENTIFY Gap\n    mode chain\n",
             {{"OV211", "`PROCESS` requires `type`", "Reduce"},
              {"OV211", "`EXPORT` requires `format`", "EXPORT"},
              {"OV211", "`IDENTIFY` requires `source`", "Gap"},
              {"OV211", "`IDENTIFY` requires `product`", "Gap"}}},
        // A key found through case folding counts as present.
        Case{"folded_key_is_present",
             "DATABASE\n    FILE \"chromium.ovdb\"\n\nSPECIES\n    Species Cr(VI)\n",
             {}},
        Case{"recommended_language",
             "META\n    author Curie\n",
             {{"OV212", "`language` is recommended for reproducibility", "META"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    ModelStop, ValidationCaseTest,
    ::testing::Values(
        Case{"time_needs_until",
             "MODEL Run\n    step 1 d\n",
             {{"OV211", "`MODEL` requires `until` when progress is time", "Run", 0,
               "or declare `progress extent` to apply the processes in order"}}},
        Case{"explicit_time_needs_until",
             "MODEL Run\n    progress time\n",
             {{"OV211", "`MODEL` requires `until` when progress is time", "Run", 0,
               "or declare `progress extent` to apply the processes in order"},
              {"OV211", "`MODEL` requires `step` when progress is time", "Run", 0,
               "state the time between two states, as in `step 1 d`"}}},
        // The clock moves by the step, which moves it forward.
        Case{"time_needs_a_step",
             "MODEL Run\n    until time > 1 d\n",
             {{"OV211", "`MODEL` requires `step` when progress is time", "Run", 0,
               "state the time between two states, as in `step 1 d`"}}},
        Case{"step_of_nothing", "MODEL Run\n    step 0 s\n    until time > 1 d\n",
             {{"OV201", "`step` must be above 0 s", "0"}}},
        Case{"extent_needs_none", "MODEL Run\n    PROGRESS extent\n", {}},
        // An `until` without a comparison is refused for its form, and the stop rule adds
        // nothing to that.
        Case{"until_in_another_form",
             "MODEL Run\n    step 1 d\n    Until 5\n",
             {{"OV202", "`Until` takes a comparison, not values", "Until", 0, "write `Until time >= 60 d`"}}},
        // A second `progress` is refused; the stop rule still reads the model as extent-driven
        // once any says so, and adds nothing.
        Case{"first_progress_decides", "MODEL Run\n    progress extent\n    progress time\n",
             {{"OV213", "`progress` is already set above", "progress", 1}}},
        Case{"later_extent_counts", "MODEL Run\n    progress time\n    progress extent\n",
             {{"OV213", "`progress` is already set above", "progress", 1}}},
        // A progress in another form is refused for it, and the stop rule does not guess
        // what it meant.
        Case{"progress_of_another_form",
             "MODEL Run\n    progress = extent\n",
             {{"OV202", "`progress` takes its value after the key, not an assignment", "progress"}}}),
    case_name);

const std::string two_waters = "RESERVOIR Upper\n    volume 1 L\n\nRESERVOIR Lower\n    volume 1 L\n\n";

INSTANTIATE_TEST_SUITE_P(
    SelfTransfer, ValidationCaseTest,
    ::testing::Values(
        Case{"product_is_the_reactant",
             "PROCESS Cycle\n    type oxidation\n    reactant Fe+3\n    product Fe+3\n",
             {{"OV214", "a process whose product is its own reactant transfers nothing", "Fe+3", 1,
               "a species is its own product only when `from` and `into` name two reservoirs"}}},
        // Drawn from one reservoir and delivered into another, a species may stay itself: a
        // diffusion. `location` stands in for `from`, as in the run.
        Case{"carried_between_two_reservoirs",
             two_waters + "PROCESS Leak\n    type diffusion\n    reactant Cr(VI)\n    product Cr(VI)\n"
                          "    from Upper\n    into Lower\n\nPROCESS Seep\n    type diffusion\n"
                          "    reactant Cr(VI)\n    product Cr(VI)\n    location Lower\n    into Upper\n",
             {}},
        // Everything else keeps it in one reservoir: into the one it came from, from one alone,
        // into one alone, `from` over `location`; a second `into` is refused and the last compared.
        Case{"kept_in_one_reservoir",
             two_waters + "PROCESS Same\n    type diffusion\n    reactant Cr(VI)\n    product Cr(VI)\n"
                          "    from Upper\n    into Upper\n\nPROCESS Out\n    type diffusion\n"
                          "    reactant Cr(VI)\n    product Cr(VI)\n    from Upper\n\nPROCESS In\n"
                          "    type diffusion\n    reactant Cr(VI)\n    product Cr(VI)\n    into Lower\n\n"
                          "PROCESS Here\n    type diffusion\n    reactant Cr(VI)\n    product Cr(VI)\n"
                          "    location Upper\n    from Lower\n    into Lower\n\nPROCESS Back\n"
                          "    type diffusion\n    reactant Cr(VI)\n    product Cr(VI)\n    from Upper\n"
                          "    into Lower\n    into Upper\n",
             {{"OV214", "a process whose product is its own reactant transfers nothing", "Cr(VI)", 1},
              {"OV214", "a process whose product is its own reactant transfers nothing", "Cr(VI)", 3},
              {"OV214", "a process whose product is its own reactant transfers nothing", "Cr(VI)", 5},
              {"OV214", "a process whose product is its own reactant transfers nothing", "Cr(VI)", 7},
              {"OV213", "`into` is already set above", "into", 4},
              {"OV214", "a process whose product is its own reactant transfers nothing", "Cr(VI)", 9},
              // Into another reservoir from none: the run has nowhere to draw from.
              {"OV211", "`PROCESS` requires `location` or `from` when the model holds several reservoirs", "In", 0,
               "name the reservoir it draws from, as in `location Aquifer`"}}},
        Case{"names_compare_exactly",
             "PROCESS Cycle\n    type oxidation\n    reactant Fe+3\n    product Fe+2\n\nPROCESS Names\n"
             "    type evaporation\n    reactant water\n    product Water\n",
             {}},
        // A second product is refused, and the last one, which lowering reads, is compared;
        // without a process type nothing is compared.
        Case{"second_product_refused_and_the_last_compared",
             "PROCESS Cycle\n    type oxidation\n    reactant Fe+3\n    product Fe+2\n    product Fe+3\n\n"
             "PROCESS Turn\n    type oxidation\n    reactant Fe+3\n    product Fe+3\n    product Fe+2\n\n"
             "PROCESS Unknown\n    type cycling\n    reactant Fe+3\n    product Fe+3\n",
             {{"OV213", "`product` is already set above", "product", 1},
              {"OV214", "a process whose product is its own reactant transfers nothing", "Fe+3", 1},
              {"OV213", "`product` is already set above", "product", 3},
              {"OV202", "`cycling` is not an admissible type", "cycling", 0,
               "known: mixing, exchange, reduction, uptake, diffusion, oxidation, adsorption, dissolution, "
               "evaporation, precipitation and 1 more"},
              {"OV202", "`type` is not admissible here", "cycling"}}},
        // Values that name no substance give an empty text, which never matches; they are
        // refused as endpoints instead.
        Case{"endpoints_that_name_nothing",
             "PROCESS Cycle\n    type oxidation\n    reactant \"Fe\"\n    product \"Fe\"\n",
             {{"OV202", "expected species, found string", "\"Fe\"", 0},
              {"OV202", "expected species, found string", "\"Fe\"", 1}}}),
    case_name);

const std::string two_samples = "SAMPLE Ore\n    element Cr\n\nSAMPLE Slag\n    element Cr\n\n";

// An identification compares two samples: a second `source` or `product` is refused, and the
// comparison reads the last.
INSTANTIATE_TEST_SUITE_P(
    IdentifiedSamples, ValidationCaseTest,
    ::testing::Values(
        Case{"two_samples", two_samples + "IDENTIFY Smelting\n    source Ore\n    product Slag\n    mode single\n", {}},
        Case{"product_is_the_source",
             two_samples + "IDENTIFY Smelting\n    source Ore\n    product Ore\n    mode single\n",
             {{"OV214", "an identification whose product is its own source compares a sample with itself", "Ore", 2,
               "name the sample the change ends in as the product"}}},
        Case{"last_product_is_the_source",
             two_samples + "IDENTIFY Smelting\n    source Ore\n    product Slag\n    product Ore\n    mode single\n",
             {{"OV213", "`product` is already set above", "product", 1},
              {"OV214", "an identification whose product is its own source compares a sample with itself", "Ore", 2}}},
        Case{"last_source_differs",
             two_samples + "IDENTIFY Smelting\n    source Slag\n    source Ore\n    product Slag\n    mode single\n",
             {{"OV213", "`source` is already set above", "source", 1}}}),
    case_name);

const std::string mixing = "PROCESS Blend\n    type mixing\n    product Estuary\n";

INSTANTIATE_TEST_SUITE_P(
    Mixing, ValidationCaseTest,
    ::testing::Values(
        Case{"one_source",
             mixing + "    source River 0.4\n",
             {{"OV211", "mixing needs at least 2 sources, found 1", "Blend"},
              {"OV215", "source fractions sum to 0.4, not 1", "source River 0.4\n"}}},
        Case{"no_source",
             mixing,
             {{"OV211", "`PROCESS` requires `source`", "Blend"},
              {"OV211", "mixing needs at least 2 sources, found 0", "Blend"}}},
        Case{"halves", mixing + "    source River 0.5\n    source Sea 0.5\n", {}},
        Case{"short_of_one",
             mixing + "    source River 0.3\n    source Sea 0.3\n",
             {{"OV215", "source fractions sum to 0.6, not 1", "source Sea 0.3\n"}}},
        // Rounding of the sum stays far below the tolerance.
        Case{"three_fractions", mixing + "    source A 0.1\n    source B 0.2\n    source C 0.7\n", {}},
        Case{"within_tolerance", mixing + "    source A 0.5\n    source B 0.5000005\n", {}},
        // The sum is printed as the float it is: the shortest text that reads back to it.
        Case{"beyond_tolerance",
             mixing + "    source A 0.5\n    source B 0.500002\n",
             {{"OV215", "source fractions sum to 1.0000019999999998, not 1", "source B 0.500002\n"}}},
        // A fraction named by a constant parameter is that number, in the range and in the
        // sum, by the parameter the process sees (its own first).
        Case{"fraction_by_name",
             "PARAMETERS\n    f = 0.3\n\n" + mixing + "    source River f\n    source Sea 0.7\n", {}},
        Case{"fractions_by_name_mixing_more_than_all",
             "PARAMETERS\n    f = 0.7\n\n" + mixing + "    source River f\n    source Sea f\n",
             {{"OV215", "source fractions sum to 1.4, not 1", "source Sea f\n"}}},
        Case{"fraction_by_a_local_name",
             "PARAMETERS\n    f = 0.7\n\n" + mixing + "    parameter f = 0.3\n    source River f\n    source Sea 0.7\n",
             {}},
        Case{"fraction_by_name_out_of_range",
             "PARAMETERS\n    f_big = 1.5\n    f_neg = -0.5\n\n" + mixing + "    source River f_big\n    source Sea f_neg\n",
             {{"OV201", "`source` cannot exceed 1", "f_big", 1},
              {"OV201", "`source` cannot be below 0", "f_neg", 1}}},
        // A fraction is a pure number: `1` is its one unit, on the number or on the parameter.
        Case{"fraction_units",
             "PARAMETERS\n    f_day = 0.5 d\n    f_one = 0.25 1\n\n" + mixing + "    source River f_day\n"
             "    source Sea 0.25 1\n    source Lake f_one\n",
             {{"OV204", "`f_day` is given in `d`, which measures time, not dimensionless", "f_day", 1}}},
        // An expression is not known before the run, and leaves the sum untested.
        Case{"fraction_by_an_expression",
             "PARAMETERS\n    f = 0.3 * 2\n\n" + mixing + "    source River f\n    source Sea 0.3\n",
             {{"OV202", "`f` is set to an expression, and a number is needed here", "f", 1}}},
        // A source without its fraction would mix nothing in.
        Case{"fraction_missing", mixing + "    source River\n    source Sea 0.3\n",
             {{"OV202", "`source` is written without its value", "source"}}},
        // Each fraction is a share between 0 and 1, whatever the sum.
        Case{"fractions_out_of_range",
             mixing + "    source River 1.5\n    source Sea -0.5\n",
             {{"OV201", "`source` cannot exceed 1", "1.5"},
              {"OV201", "`source` cannot be below 0", "-0.5"}}},
        // A `source` in another form is refused for it; it still counts as a source, and
        // the sum then goes untested.
        Case{"source_of_another_form",
             mixing + "    source = 1\n",
             {{"OV202", "`source` takes its value after the key, not an assignment", "source"},
              {"OV211", "mixing needs at least 2 sources, found 1", "Blend"}}},
        // The sum starts from negative zero, so zeros written as -0 sum to -0.
        Case{"negative_zero_fractions",
             mixing + "    source A -0\n    source B -0\n",
             {{"OV215", "source fractions sum to -0, not 1", "source B -0\n"}}},
        Case{"infinite_fraction",
             mixing + "    source A 1e999\n    source B 0\n",
             {{"OV201", "a number too large to hold", "1e999"},
              {"OV215", "source fractions sum to inf, not 1", "source B 0\n"}}},
        // Infinities of both signs sum to NaN, which is not reported.
        Case{"fractions_summing_to_nan",
             mixing + "    source A 1e999\n    source B -1e999\n",
             {{"OV201", "a number too large to hold", "1e999"},
              {"OV201", "a number too large to hold", "-1e999"}}},
        Case{"source_key_in_any_case",
             mixing + "    Source River 0.5\n    SOURCE Sea 0.25\n",
             {{"OV215", "source fractions sum to 0.75, not 1", "SOURCE Sea 0.25\n"}}}),
    case_name);

}  // namespace
}  // namespace ovm::sema::testing
