// The values of a statement: kinds, ranges, modifiers, units, lists and scalars used as
// entities.
#include <gtest/gtest.h>

#include <vector>

#include "sema/schema/block_table.hpp"
#include "sema/validate/validate_block.hpp"
#include "syntax/tree.hpp"
#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string language = "    language 0.5\n";
const char* const ratio_help = "ratios are written mass then symbol on both sides, as in `53Cr/52Cr`";
// The cases below that reduce Cr(VI) in a reservoir without pools are warned of it.
const std::string ocean_lacks_cr6 = "`Ocean` holds no `Cr(VI)` and no process brings it there, so `P` never reacts";
const std::string chromium = "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\n"
                             "STANDARD\n    standard NIST979 0.11339 ratio 53Cr/52Cr\n\n";

// An IDENTIFY block of samples A and B for each line, as a key is written once in a block.
std::string identify_each(std::initializer_list<const char*> lines) {
  std::string text;
  int i = 0;
  for (const char* line : lines) {
    text += "IDENTIFY I" + std::to_string(++i) + "\n    source A\n    product B\n    mode chain\n    " + line + "\n\n";
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ValidationCaseTest,
    ::testing::Values(
        Case{"text_string_date_version",
             "META\n" + language + "    author 5\n    description Hello\n    date 12\n    version \"1\"\n",
             {{"OV202", "expected text, found number", "5", 1},
              {"OV202", "expected string, found identifier", "Hello"},
              {"OV202", "expected date, found number", "12"},
              {"OV202", "expected version, found string", "\"1\""}}},
        Case{"text_accepts_names_species_and_strings",
             "META\n" + language + "    author Curie\n    license \"CC-BY\"\n    reference Cr(VI)\n"
             "    date 2024-01-15\n    version 1.2\n",
             {}},
        Case{"path_identifier_species",
             "DATABASE\n    file chromium\n\nSAMPLE Rock\n    element \"Cr\"\n\nSPECIES\n    species \"Cr\"\n"
             "    species Cr(VI)\n    species H2O\n",
             {{"OV202", "expected path, found identifier", "chromium"},
              {"OV202", "expected identifier, found string", "\"Cr\""},
              {"OV202", "expected species, found string", "\"Cr\"", 1}}},
        // Unlike the other kinds, an EXCHANGE `alpha` is free text: no number, and no range.
        Case{"exchange_alpha_is_text",
             "EXCHANGE Swap\n    phase_a Cr(VI)\n    phase_b CrO4-2\n    isotope 53Cr/52Cr\n    alpha 1.002\n"
             "    alpha \"-1\"\n",
             {{"OV202", "expected text, found number", "1.002"},
              {"OV213", "`alpha` cannot be combined with the property above", "alpha", 1}}},
        // A mismatch ends the statement's checks: no modifier or unit check follows.
        Case{"mismatch_skips_the_rest",
             "RESERVOIR Ocean\n    volume \"2\" extra\n",
             {{"OV202", "expected number, found string", "\"2\""}}},
        Case{"not_a_ratio",
             "FRACTIONATION Reduce\n    isotope Cr53\n    alpha 0.998\n",
             {{"OV103", "expected an isotope ratio", "Cr53", 0, ratio_help}}},
        // A ratio written in another shape reads as a name or number and an unreadable rest:
        // it is judged whole where a ratio is due, up to the blank that ends it.
        Case{"ratio_with_the_mass_after_the_symbol",
             "ISOTOPES\n    ratio Cr53/52 standard NIST979\n    ratio 53Cr/52\n\nSTANDARD\n"
             "    standard NIST979 0.113386 ratio 53Cr/52 uncertainty 0.001\n",
             {{"OV103", "expected an isotope ratio", "Cr53/52", 0, ratio_help},
              {"OV103", "expected an isotope ratio", "53Cr/52", 0, ratio_help},
              {"OV103", "`ratio` takes an isotope ratio", "53Cr/52", 1}}},
        // Symbol first on both sides it reads as the line's unit; with blanks round the slash,
        // as a value and an unreadable rest.
        Case{"ratio_written_symbol_first_or_with_blanks",
             "ISOTOPES\n    ratio Cr53/Cr52\n    ratio 53Cr / 52Cr standard NIST979\n\nSTANDARD\n"
             "    standard NIST979 0.113386 ratio Cr53/Cr52\n    standard SRM 0.1 ratio 53Cr / 52Cr\n",
             {{"OV103", "expected an isotope ratio", "Cr53/Cr52", 0, ratio_help},
              {"OV103", "expected an isotope ratio", "53Cr / 52Cr", 0, ratio_help},
              {"OV103", "`ratio` takes an isotope ratio", "Cr53/Cr52", 1},
              {"OV103", "`ratio` takes an isotope ratio", "53Cr / 52Cr", 1}}},
        Case{"ratio_of_two_elements",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Fe\n    alpha 0.998\n\nISOTOPES\n    ratio 56Fe/54Cr\n",
             {{"OV104", "`Cr` and `Fe` are different elements", "53Cr/52Fe"},
              {"OV104", "`Fe` and `Cr` are different elements", "56Fe/54Cr"}}},
        // The admissible-values check rejects the value, so the MODEL stop rule reads a
        // progress other than time and does not apply.
        Case{"enum_value_in_the_wrong_case",
             "MODEL Run\n    progress Time\n",
             {{"OV202", "`progress` is not admissible here", "Time", 0, "did you mean `time`?"}}},
        Case{"enum_value_of_another_kind",
             "EXPORT\n    format 5\n    file \"out.csv\"\n",
             {{"OV202", "`format` is not admissible here", "5", 0, "known: csv, isof, json"}}},
        // A name standing for a number read before the run is that number: a parameter
        // without a unit takes the statement's unit rules, one with a unit must measure what
        // the statement does and takes no second one.
        Case{"number_given_by_name",
             "PARAMETERS\n    m_total = 2\n\nRESERVOIR Ocean\n    mass m_total\n    volume -m_total\n",
             {{"OV205", "`m_total` has no unit, and several units measure mass", "m_total", 1,
               "write its unit after the value where `m_total` is set"},
              {"OV202", "expected number, found unreadable value", "-m_total"}}},
        Case{"number_given_by_name_with_units",
             "UNITS\n    mass g\n\nPARAMETERS\n    m_total = 2\n    v = 3 L\n    t = -4 C\n\nRESERVOIR Ocean\n"
             "    mass m_total\n    volume v\n    temperature t\n",
             {}},
        Case{"number_given_by_name_with_a_unit_that_does_not_fit",
             "PARAMETERS\n    v_day = 3 d\n\nRESERVOIR Ocean\n    volume v_day\n",
             {{"OV204", "`v_day` is given in `d`, which measures time, not volume", "v_day", 1,
               "give the parameter a unit of what this statement measures"}}},
        // A value read before the run cannot be computed; one the run evaluates (an extent)
        // may be.
        Case{"number_given_by_name_of_an_expression",
             "PARAMETERS\n    f_mix = 2 * 0.4\n\nRESERVOIR Ocean\n    volume 1 L\n\nPROCESS P\n    type reduction\n"
             "    reactant Cr(VI)\n    product Cr(III)\n    extent f_mix\n\nFRACTIONATION P\n"
             "    isotope 53Cr/52Cr\n    alpha f_mix\n" + ratio_declared_below,
             {{"OV202", "`f_mix` is set to an expression, and a number is needed here", "f_mix", 2,
               "this value is read once before the run, and no expression is worked out for it: set `f_mix` to the "
               "number the expression gives"},
              {"OV306", ocean_lacks_cr6, "Cr(VI)"}}},
        // One the run evaluates is read as the same value written there: a unitless constant
        // needs the unit a bare number would, a unit after the name converts a unitless
        // parameter and has no place after one with a unit of its own.
        Case{"evaluated_number_given_by_name",
             "UNITS\n    concentration umol/kgw\n\nPARAMETERS\n    k_bare = 0.1\n    k_day = 0.1 1/d\n"
             "    t_half = 10 d\n    k_expr = ln(2) / 10\n    K_s = 5\n\nRESERVOIR Ocean\n    volume 1 L\n\n"
             "PROCESS P\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n"
             "KINETICS P\n    rate monod\n    constant k_bare\n    constant k_bare 1/d\n    constant k_day 1/h\n"
             "    constant t_half\n    constant k_day\n    constant k_expr\n    constant k_expr 1/h\n"
             "    half_saturation K_s\n    half_saturation k_day\n",
             // Each form after the first is a second statement of its key as well.
             {{"OV205", "`k_bare` has no unit, and several units measure rate_constant", "k_bare", 1,
               "write its unit after the value where `k_bare` is set"},
              {"OV213", "`constant` is already set above", "constant", 1},
              {"OV213", "`constant` is already set above", "constant", 2},
              {"OV204", "`k_day` is given in `1/d` already", "1/h", 0,
               "write no unit after the name, or none after the parameter's value"},
              {"OV213", "`constant` is already set above", "constant", 3},
              {"OV204", "`t_half` is given in `d`, which measures time, not rate_constant", "t_half", 1},
              {"OV213", "`constant` is already set above", "constant", 4},
              {"OV213", "`constant` is already set above", "constant", 5},
              {"OV213", "`constant` is already set above", "constant", 6},
              {"OV213", "`half_saturation` is already set above", "half_saturation", 1},
              {"OV204", "`k_day` is given in `1/d`, which measures rate_constant, not molality", "k_day", 3},
              {"OV201", "`monod` kinetics are not run by ovm", "monod"},
              {"OV306", ocean_lacks_cr6, "Cr(VI)"}}},
        // The unit after an expression converts its value, so what the expression reads must
        // not carry a unit of its own, whichever statement assigns it.
        Case{"unit_after_an_expression_of_a_parameter_with_a_unit",
             "PARAMETERS\n    t_half = 10 d\n    k = ln(2) / t_half 1/d\n    j = ln(2) / 10 1/d\n    R_ok = R * 2 1/d\n\n"
             "RESERVOIR Ocean\n    volume 1 L\n    parameter m = 2 * (1 + t_half) 1/h\n\n"
             "PROCESS P\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n"
             "FRACTIONATION P\n    isotope 53Cr/52Cr\n    law\n        epsilon = -t_half / 86400 permil\n" +
                 ratio_declared_below,
             {{"OV204", "this unit would convert `t_half`, which is given in `d` already", "1/d", 0,
               "the expression is computed in base units: write no unit after it, or none after the value of `t_half`"},
              {"OV204", "this unit would convert `t_half`, which is given in `d` already", "1/h"},
              {"OV204", "this unit would convert `t_half`, which is given in `d` already", "permil"},
              {"OV306", ocean_lacks_cr6, "Cr(VI)"}}},
        // A parameter that reads one with a unit is in base units too, however long the chain;
        // a cycle ends the search.
        Case{"unit_after_an_expression_reading_a_unit_through_other_parameters",
             "PARAMETERS\n    a = 2 d\n    b = a * 2\n    c = b + 1\n    d0 = c 1/h\n"
             "    x = y + 1\n    y = x + 1\n    z = x 1/h\n",
             {{"OV204", "this unit would convert `c`, which reads `a`, given in `d` already", "1/h", 0,
               "the expression is computed in base units: write no unit after it, or none after the value of `a`"},
              {"OV107", "the value of `x` depends on itself", "x", 1}}},
        Case{"scalar_used_as_an_entity",
             "PARAMETERS\n    k_base = 1\n\nOUTPUT\n    variable k_base.value\n    variable Ocean.Cr(VI)\n",
             {{"OV109", "`k_base` is a scalar and has no properties", "k_base.value"},
              {"OV101", "no Reservoir named `Ocean`", "Ocean", 0, "nothing of that kind is declared"}}},
        // A backend value is a scalar too. Every value is examined, before the main value's
        // kind is: a wrong kind does not hide them.
        Case{"backend_value_used_as_an_entity",
             "PHREEQC Speciation\n    input file \"run.pqi\"\n    export \"SI\" to SI_calcite\n\n"
             "META\n" + language + "    author 5 SI_calcite.mol SI_calcite.log\n",
             {{"OV109", "`SI_calcite` is a scalar and has no properties", "SI_calcite.mol"},
              {"OV109", "`SI_calcite` is a scalar and has no properties", "SI_calcite.log"},
              {"OV202", "expected text, found number", "5", 1}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Ranges, ValidationCaseTest,
    ::testing::Values(
        Case{"extent_bounds",
             "RAYLEIGH Distil\n    reservoir Ocean\n    isotope 53Cr/52Cr\n    reactant Cr(VI)\n"
             "    product Cr(III)\n    extent 1.5\n    extent -0.1\n    extent 0\n    extent 1\n    extent 1e999\n",
             {{"OV201", "`extent` cannot exceed 1", "1.5"},
              {"OV201", "`extent` cannot be below 0", "-0.1"},
              {"OV201", "a number too large to hold", "1e999"}}},
        Case{"fractionation_factor",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    alpha 0\n\nFRACTIONATION Oxidise\n"
             "    isotope 53Cr/52Cr\n    alpha -0.2\n\nFRACTIONATION Adsorb\n    isotope 53Cr/52Cr\n"
             "    epsilon -0.2\n" + ratio_declared_below,
             {{"OV201", "`alpha` must be above 0", "0"},
              {"OV201", "`alpha` must be above 0", "-0.2"}}},
        Case{"quantities_of_matter",
             "RESERVOIR Ocean\n    volume -2 L\n    mass -0.5 kg\n    temperature -5 C\n\n"
             "KINETICS Reduce\n    rate monod\n    constant -1 1/s\n    half_saturation -3 umol/kgw\n",
             {{"OV201", "`volume` cannot be negative", "-2"},
              {"OV201", "`mass` cannot be negative", "-0.5"},
              {"OV201", "`constant` cannot be negative", "-1"},
              {"OV201", "`half_saturation` cannot be negative", "-3"},
              {"OV201", "`monod` kinetics are not run by ovm", "monod"}}},
        // None of a quantity of matter is no fault: a dry reservoir, a stopped rate.
        Case{"quantities_of_matter_at_zero",
             "RESERVOIR Ocean\n    volume 0 L\n    mass 0 kg\n\nRESERVOIR Pond\n    volume -0 L\n\n"
             "KINETICS Reduce\n    rate monod\n    constant 0 1/s\n    half_saturation 0 umol/kgw\n",
             // Only the law itself is refused, as one the run does not integrate.
             {{"OV201", "`monod` kinetics are not run by ovm", "monod"}}},
        Case{"signed_quantities",
             "CONDITIONS\n    temperature -5 C\n    pressure -1 bar\n    Eh -200 mV\n    pH -1\n",
             {}},
        // A temperature is judged in K, after its unit converts it: absolute zero is the bound.
        Case{"temperatures_around_absolute_zero",
             "RESERVOIR A\n    temperature -273.15 C\n\nRESERVOIR B\n    temperature -273.16 C\n\n"
             "RESERVOIR C\n    temperature 0 K\n\nRESERVOIR D\n    temperature -0.001 K\n\n"
             "RESERVOIR E\n    temperature -459.66 F\n\nRESERVOIR G\n    temperature -460 F\n\n"
             "CONDITIONS\n    temperature -300 C\n",
             {{"OV201", "`temperature` cannot be below 0 K", "-273.16"},
              {"OV201", "`temperature` cannot be below 0 K", "-0.001"},
              {"OV201", "`temperature` cannot be below 0 K", "-460"},
              {"OV201", "`temperature` cannot be below 0 K", "-300"}}},
        // The UNITS default converts an unwritten unit; a constant parameter stands for its
        // number, converted by its own unit or by the one after the name.
        Case{"temperatures_by_default_unit_and_by_name",
             "UNITS\n    temperature C\n\nPARAMETERS\n    T_cold = -300 C\n    T_bare = -280\n    T_warm = 25 C\n\n"
             "RESERVOIR A\n    temperature -274\n\nRESERVOIR B\n    temperature -273\n\n"
             "RESERVOIR C\n    temperature T_cold\n\nRESERVOIR D\n    temperature T_bare\n\n"
             "RESERVOIR E\n    temperature T_warm\n\nCONDITIONS\n    temperature T_cold\n",
             {{"OV201", "`temperature` cannot be below 0 K", "-274"},
              {"OV201", "`temperature` cannot be below 0 K", "T_cold", 1},
              {"OV201", "`temperature` cannot be below 0 K", "T_bare", 1},
              {"OV201", "`temperature` cannot be below 0 K", "T_cold", 2}}},
        // Without a UNITS temperature a bare number has no unit to be judged in, but a
        // parameter with a unit of its own stands for its number in that unit.
        Case{"temperature_named_below_absolute_zero_in_its_own_unit",
             "PARAMETERS\n    t0 = -300 C\n    t1 = 20 C\n\nCONDITIONS\n    temperature t0\n\n"
             "RESERVOIR A\n    temperature t0\n\nRESERVOIR B\n    temperature t1\n",
             {{"OV201", "`temperature` cannot be below 0 K", "t0", 1},
              {"OV201", "`temperature` cannot be below 0 K", "t0", 2}}},
        // A count is a whole number from 1 to what the lowered model's 32-bit field holds,
        // written or named; nothing else is rounded or clamped into one.
        Case{"identification_counts",
             "PARAMETERS\n    half_count = 2.5\n    whole_count = 3\n\nSAMPLE A\n    element Cr\n\n"
             "SAMPLE B\n    element Cr\n\n" +
                 identify_each({"max_chain 2.5", "max_chain 0", "max_chain -1", "max_chain 1e12",
                                "max_chain 4294967296", "max_chain half_count", "max_chain 1", "max_chain 4294967295",
                                "max_chain whole_count", "top 2.7", "top 3"}),
             {{"OV201", "`max_chain` must be a whole number from 1 to 4294967295", "2.5", 1},
              {"OV201", "`max_chain` must be a whole number from 1 to 4294967295", "0"},
              {"OV201", "`max_chain` must be a whole number from 1 to 4294967295", "-1"},
              {"OV201", "`max_chain` must be a whole number from 1 to 4294967295", "1e12"},
              {"OV201", "`max_chain` must be a whole number from 1 to 4294967295", "4294967296"},
              {"OV201", "`max_chain` must be a whole number from 1 to 4294967295", "half_count", 1},
              {"OV201", "`top` must be a whole number from 1 to 4294967295", "2.7"}}},
        // An epsilon of -1000 permil is an alpha of 0: the bound itself is refused.
        Case{"epsilon_at_and_around_the_floor",
             "FRACTIONATION A\n    isotope 53Cr/52Cr\n    epsilon -1000\n\nFRACTIONATION B\n    isotope 53Cr/52Cr\n"
             "    epsilon -999.999\n\nFRACTIONATION C\n    isotope 53Cr/52Cr\n    epsilon -3400 permil\n\n"
             "RAYLEIGH D\n    reservoir Ocean\n    isotope 53Cr/52Cr\n    reactant Cr(VI)\n    product Cr(III)\n"
             "    epsilon -1000.5\n" + ratio_declared_below,
             {{"OV201", "`epsilon` must be above -1000 permil", "-1000"},
              {"OV201", "`epsilon` must be above -1000 permil", "-3400"},
              {"OV201", "`epsilon` must be above -1000 permil", "-1000.5"}}},
        Case{"alpha_just_above_zero", "FRACTIONATION A\n    isotope 53Cr/52Cr\n    alpha 1e-9\n" + ratio_declared_below, {}},
        // A standard is a ratio of two amounts of isotopes: above 0, by name too.
        Case{"standard_ratio_at_and_around_zero",
             "PARAMETERS\n    r_none = 0\n\nSTANDARD\n    standard A 0 ratio 53Cr/52Cr\n    standard B -0.1 ratio 53Cr/52Cr\n"
             "    standard C 1e-12 ratio 53Cr/52Cr\n    standard D r_none ratio 53Cr/52Cr\n",
             {{"OV201", "`standard` must be above 0", "0", 1},
              {"OV201", "`standard` must be above 0", "-0.1"},
              {"OV201", "`standard` must be above 0", "r_none", 1}}},
        // A standard is the ratio of the pair it is declared for; a ratio measured against a
        // standard of another pair is refused where it names it.
        Case{"standard_of_another_isotope_pair",
             "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n    ratio 50Cr/52Cr standard NIST979\n\n"
             "STANDARD\n    standard NIST979 0.11339 ratio 53Cr/52Cr\n",
             {{"OV214", "`NIST979` is a standard of 53Cr/52Cr, not of 50Cr/52Cr", "NIST979", 1,
               "name a standard declared for this ratio"}}},
        // One name is one standard, the first statement that gives it: a ratio naming it is
        // judged against that statement alone, and the second statement is refused.
        Case{"one_standard_name_for_two_isotope_pairs",
             "ISOTOPES\n    ratio 18O/16O standard VSMOW\n    ratio 2H/1H standard VSMOW\n\n"
             "STANDARD\n    standard VSMOW 0.0020052 ratio 18O/16O\n    standard VSMOW 0.00015576 ratio 2H/1H\n",
             {{"OV214", "`VSMOW` is a standard of 18O/16O, not of 2H/1H", "VSMOW", 1,
               "name a standard declared for this ratio"},
              {"OV213", "the standard `VSMOW` is already given above", "VSMOW", 3,
               "a standard gives the ratio of one isotope pair: give each ratio's standard a name of its own",
               Notes{{"already given here", "VSMOW", 2}}}}},
        // A path is read up to its first NUL, so one holding a NUL names another file: refused
        // at each kind of path, as the lowered model would refuse it.
        Case{"paths_holding_a_nul",
             std::string("DATABASE\n    file \"cr\0.ovdb\"\n\nEXPORT\n    format csv\n    file \"out\0.csv\"\n", 72),
             {{"OV202", "a path cannot hold a NUL character", std::string("\"cr\0.ovdb\"", 10)},
              {"OV202", "a path cannot hold a NUL character", std::string("\"out\0.csv\"", 10)}}},
        // A delta of -1000 permil leaves nothing of the numerator isotope.
        Case{"delta_lines_at_and_around_the_floor",
             chromium + "PARAMETERS\n    d_low = -1200\n\nRESERVOIR A\n    delta53Cr -1000\n\n"
                        "RESERVOIR B\n    delta53Cr -999.99 permil\n\nRESERVOIR C\n    delta53Cr permil -1500\n\n"
                        "RESERVOIR D\n    delta53Cr d_low\n",
             {{"OV201", "a delta must be above -1000 permil", "-1000"},
              {"OV201", "a delta must be above -1000 permil", "-1500"},
              {"OV201", "a delta must be above -1000 permil", "d_low", 1}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Units, ValidationCaseTest,
    ::testing::Values(
        Case{"omitted_unit",
             "RESERVOIR Ocean\n    volume 2\n",
             {{"OV205", "several units measure volume, so one has to be written", "volume 2\n"}}},
        Case{"default_unit_from_units",
             "RESERVOIR Ocean\n    volume 2\n\nUNITS\n    volume mL\n",
             {}},
        Case{"unit_of_another_dimension",
             "RESERVOIR Ocean\n    volume 2 kg\n",
             {{"OV204", "`kg` measures mass, not volume", "kg"}}},
        // A unit on a value nothing converts would be dropped: a version, a word. A fraction
        // is a pure number: `1` is its one unit.
        Case{"unit_where_the_value_takes_none",
             "META\n" + language + "    version 0.1 d\n\nPROCESS Blend\n    type mixing mg/L\n    product Sea\n"
             "    source River 0.5 h\n    source Lake 0.5 1\n",
             {{"OV204", "`version` takes no unit", "d"},
              {"OV204", "`type` takes no unit", "mg/L"},
              {"OV204", "`h` measures time, not dimensionless", "h"}}},
        Case{"unknown_unit",
             "RESERVOIR Ocean\n    volume 2 litre\n",
             {{"OV008", "`litre` is not a known unit", "litre", 0, "known: L, mL, m^3"}}},
        Case{"unit_expression",
             "MODEL Run\n    step 2 mol/kgw\n    until time > 1 d\n",
             {{"OV204", "`mol/kgw` measures molality, not time", "mol/kgw"}}},
        Case{"single_unit_dimensions_need_none",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    alpha 0.998\n    phase 1.5\n" + ratio_declared_below,
             {{"OV306", "no run reads a FRACTIONATION `phase`, whatever the model's progress", "phase"}}},
        Case{"delta_line_units",
             chromium + "RESERVOIR Ocean\n    delta53Cr 0.5\n\nRESERVOIR Lake\n    delta53Cr 0.5 permil\n\n"
                        "RESERVOIR River\n    delta53Cr 0.5 mg\n",
             {{"OV204", "`mg` measures mass, not delta", "mg"}}},
        Case{"units_block_names",
             "UNITS\n    temperature X\n    mass kelvin\n    time kg\n    concentration mg/kg\n    concentration mol\n"
             "    delta permil\n",
             {{"OV008", "`X` is not a known unit", "X", 0, "known: C, F, K"},
              {"OV008", "`kelvin` is not a known unit", "kelvin", 0, "known: kg, g, mg, ug"},
              {"OV204", "`kg` measures mass, not time", "kg"},
              {"OV008", "`mg/kg` is not a known unit", "mg/kg"},
              {"OV204", "`mol` measures amount, not molality or mass_concentration", "mol"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Modifiers, ValidationCaseTest,
    ::testing::Values(
        Case{"required_modifier_missing",
             "STANDARD\n    standard NIST979 0.11339\n",
             {{"OV211", "`standard` requires the `ratio` modifier", "NIST979"}}},
        Case{"modifier_without_value",
             "ISOTOPES\n    ratio 53Cr/52Cr standard\n",
             {{"OV211", "`standard` needs a value", "standard"}}},
        // Lowering reads no value that reads as none, wherever it stands on the line.
        Case{"modifier_value_that_reads_as_none",
             "ISOTOPES\n    ratio 53Cr/52Cr standard -x y\n",
             {{"OV202", "`-x y` is not readable as a value", "-x y"}}},
        // A word left without its value ends the walk, but the required modifiers are still
        // looked for.
        Case{"last_word_without_value_then_required",
             "STANDARD\n    standard NIST979 0.11339 uncertainty u uncertainty\n",
             {{"OV211", "`uncertainty` needs a value", "uncertainty", 1},
              {"OV211", "`standard` requires the `ratio` modifier", "NIST979"}}},
        Case{"unknown_modifier_skips_the_requirement",
             "ISOTOPES\n    ratio 53Cr/52Cr std X\n\nSTANDARD\n    standard NIST979 0.1 ratios 53Cr/52Cr\n",
             {{"OV202", "`std` is not a modifier of `ratio`", "std", 0, "known: standard"},
              {"OV202", "`ratios` is not a modifier of `standard`", "ratios", 0, "did you mean `ratio`?"}}},
        Case{"value_in_word_position",
             "ISOTOPES\n    ratio 53Cr/52Cr 7\n\nPROCESS Reduce\n    type reduction\n    reactant Cr(VI)\n"
             "    product Cr(III) 9\n",
             {{"OV202", "`ratio` takes no further value here", "7"},
              {"OV202", "`product` takes no further value here", "9"}}},
        Case{"ratio_modifier_value",
             "STANDARD\n    standard A 0.1 ratio chromium\n    standard B 0.1 ratio 53Cr/52Fe\n",
             {{"OV103", "`ratio` takes an isotope ratio", "chromium"},
              {"OV104", "`Cr` and `Fe` are different elements", "53Cr/52Fe"}}},
        Case{"modifiers_fold_case_in_any_order",
             "STANDARD\n    standard A 0.1 UNCERTAINTY 0.001 Ratio 53Cr/52Cr\n\nPHREEQC Speciation\n"
             "    input file \"run.pqi\"\n    export \"SI\" To SI_calcite\n    export \"pH\"\n",
             {{"OV211", "`export` requires the `to` modifier", "\"pH\""}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Lists, ValidationCaseTest,
    ::testing::Values(
        Case{"number_list",
             "SAMPLE Rock\n    element Cr\n    series [1, x, \"2\", 3]\n",
             {{"OV202", "expected a number, found identifier", "x"},
              {"OV202", "expected a number, found string", "\"2\""}}},
        Case{"name_list",
             "SAMPLE A\n    element Cr\n\nSAMPLE B\n    element Cr\n\nIDENTIFY Gap\n    source A\n"
             "    product B\n    mode single\n    candidates [reduction, \"mixing\", reductio, 4]\n",
             {{"OV202", "expected a name, found string", "\"mixing\""},
              {"OV202", "`reductio` is not admissible here", "reductio", 1, "did you mean `reduction`?"},
              {"OV202", "expected a name, found number", "4"}}},
        // Names in a list of references are resolution's business; an item that is no name
        // names no reservoir.
        Case{"reference_list",
             "MODEL Run\n    progress extent\n    reservoirs [Ocean, 5, \"x\"]\n",
             {{"OV202", "expected a name, found number", "5"},
              {"OV202", "expected a name, found string", "\"x\""}}}),
    case_name);

// The parser ends a list at the first token that is no value, so only a tree built by hand
// holds an unreadable item. It is reported as such and nothing else; the next item is checked.
TEST(ListCheckTest, AnUnreadableItemIsReportedAndTheNextOneChecked) {
  using diagnostics::Span;
  using syntax::ValueKind;
  const std::vector<syntax::Value> element = {{std::string_view("Cr"), Span{0, 24, 26}, ValueKind::Identifier}};
  const std::vector<syntax::Value> items = {
      {std::string_view("- x"), Span{0, 39, 42}, ValueKind::Unreadable},
      {std::string_view("y"), Span{0, 44, 45}, ValueKind::Identifier},
      {2.0, Span{0, 47, 48}},
  };
  syntax::Arena arena;
  const std::vector<syntax::Statement> statements = {
      {{syntax::StatementKey::Kind::Word, "element"}, syntax::ValuesBody{element, nullptr}, Span{0, 16, 27}, arena},
      {{syntax::StatementKey::Kind::Word, "series"}, syntax::ListBody{items}, Span{0, 31, 50}, arena},
  };
  syntax::Block block{"SAMPLE", syntax::Name{"Rock", Span{0, 7, 11}}, statements, Span{0, 0, 6}};

  ValidationContext context;
  validate_block(context, block, *find_block_spec("SAMPLE"));
  ASSERT_EQ(context.diagnostics.size(), 2u);
  EXPECT_EQ(context.diagnostics[0].code, diagnostics::DiagnosticCode::OV202);
  EXPECT_EQ(context.diagnostics[0].label, "`- x` is not readable as a value");
  EXPECT_EQ(context.diagnostics[0].span, items[0].span);
  EXPECT_EQ(context.diagnostics[1].code, diagnostics::DiagnosticCode::OV202);
  EXPECT_EQ(context.diagnostics[1].label, "expected a number, found identifier");
  EXPECT_EQ(context.diagnostics[1].span, items[1].span);
}

// The lowered model holds finite numbers only: one past the float range, as written or once
// its unit converts it, is refused at the value wherever a line holds it.
INSTANTIATE_TEST_SUITE_P(
    LineTooLarge, ValidationCaseTest,
    ::testing::Values(
        Case{"written_beyond_the_float_range",
             chromium + "RESERVOIR Sea\n    volume 1 L\n    temperature 1e400 K\n    Cr(VI) 1e309 mol/kgw\n"
             "    delta53Cr 2e999\n\nSAMPLE Top\n    element Cr\n    series [1, 1e400]\n",
             {{"OV201", "a number too large to hold", "1e400"},
              {"OV201", "a number too large to hold", "1e309"},
              {"OV201", "a number too large to hold", "2e999"},
              {"OV201", "a number too large to hold", "1e400", 1}}},
        Case{"converted_beyond_the_float_range",
             "RESERVOIR Sea\n    volume 1e306 m^3\n    Cr(VI) 1e306 g/L\n\nMODEL Run\n    step 1e301 a\n"
             "    until time > 1 s\n",
             {{"OV201", "`volume` is too large to hold once in L", "1e306"},
              {"OV201", "a number too large to hold once in mg/L", "1e306", 1},
              {"OV201", "`step` is too large to hold once in s", "1e301"}}},
        // The largest numbers that still convert pass.
        Case{"converted_just_within_the_float_range",
             "RESERVOIR Sea\n    volume 1e305 m^3\n    Cr(VI) 1e305 g/L\n\nMODEL Run\n    step 1e300 a\n"
             "    until time > 1 s\n",
             {}}),
    case_name);

// Nor one other than zero below the smallest normal double: a text too small for any double
// would otherwise be a zero no one wrote, a subnormal one a number with digits lost.
INSTANTIATE_TEST_SUITE_P(
    LineTooSmall, ValidationCaseTest,
    ::testing::Values(
        Case{"written_below_the_smallest_double",
             chromium + "RESERVOIR Sea\n    volume 1e-310 L\n    temperature 1e-400 K\n    Cr(VI) 1e-330 umol/kgw\n"
             "    Cr(III) 5e-324 mol/kgw\n    delta53Cr -2e-320\n\nSAMPLE Top\n    element Cr\n    series [1, 1e-330]\n",
             {{"OV201", "a number too small to hold", "1e-310"},
              {"OV201", "a number too small to hold", "1e-400"},
              {"OV201", "a number too small to hold", "1e-330"},
              {"OV201", "a number too small to hold", "5e-324"},
              {"OV201", "a number too small to hold", "-2e-320"},
              {"OV201", "a number too small to hold", "1e-330", 1}}},
        Case{"converted_below_the_smallest_double",
             "UNITS\n    concentration ng/L\n\nRESERVOIR Sea\n    volume 1e-306 mL\n    mass 1e-300 ug\n"
             "    Cr(VI) 1e-303\n    Cr(III) 2e-303 ng/L\n",
             {{"OV201", "`volume` is too small to hold once in L", "1e-306"},
              {"OV201", "`mass` is too small to hold once in kg", "1e-300"},
              {"OV201", "a number too small to hold once in mg/L", "1e-303"},
              {"OV201", "a number too small to hold once in mg/L", "2e-303"}}},
        // Zero stays zero in every form, and numbers their units keep normal pass.
        Case{"zero_and_the_smallest_normal_numbers_pass",
             "RESERVOIR Sea\n    volume 2.2250738585072014e-308 L\n    mass 3e-299 ug\n    Cr(VI) 0 ng/L\n"
             "    Cr(III) 0e-400 mol/kgw\n    Cr(II) 3e-302 ng/L\n    temperature -273.15 C\n",
             {}}),
    case_name);

}  // namespace
}  // namespace ovm::sema::testing
