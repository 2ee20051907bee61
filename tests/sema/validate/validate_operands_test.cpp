// Operands without a number, and parameters whose values go round to themselves.
#include <gtest/gtest.h>

#include <string>

#include "diagnostics/file_nesting.hpp"
#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string sea = "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n\n";
const std::string operand_help = "an expression reads numbers, parameters, `time`, `T` and `R`";

INSTANTIATE_TEST_SUITE_P(
    Operands, ValidationCaseTest,
    ::testing::Values(
        Case{"numbers_parameters_and_built_in_names",
             sea + "PARAMETERS\n    k = 2 * R * T + time\n    j = max(k, 1)\n\nCONDITIONS\n    temperature 298.15 K\n", {}},
        Case{"entity_operand",
             sea + "PARAMETERS\n    k = Sea * 2\n    j = abs(Sea)\n",
             {{"OV107", "`Sea` is a Reservoir, not a number", "Sea", 1, operand_help},
              {"OV107", "`Sea` is a Reservoir, not a number", "Sea", 2, operand_help}}},
        Case{"dotted_operand",
             sea + "RESERVOIR Lake\n    parameter half = Sea.Cr(VI) / 2\n",
             {{"OV107", "an expression cannot read `Sea.Cr(VI)`", "Sea.Cr(VI)", 0,
               operand_help + "; OUTPUT `variable` and MODEL `until` read what a reservoir holds"}}},
        // The block checks refuse a literal that is the whole value; inside it, and in a
        // `parameter` line or a law, these checks do.
        Case{"literal_operands",
             sea + "PARAMETERS\n    k = 2 * \"two\"\n    s = \"whole\"\n\nRESERVOIR Lake\n    parameter d = 2024-01-15\n",
             {{"OV202", "a string has no arithmetic value", "\"whole\""},
              {"OV202", "a string has no arithmetic value", "\"two\""},
              {"OV202", "a date has no arithmetic value", "2024-01-15"}}},
        // The subject of `until` is not an operand; its right side is.
        Case{"condition_sides",
             sea + "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) < Sea\n",
             {{"OV107", "`Sea` is a Reservoir, not a number", "Sea", 2, operand_help}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Cycles, ValidationCaseTest,
    ::testing::Values(
        Case{"itself",
             "PARAMETERS\n    e = e\n",
             {{"OV107", "the value of `e` depends on itself", "e", 1, "e -> e: give it a value that does not name itself"}}},
        Case{"through_others",
             "PARAMETERS\n    a = b + 1\n    b = 2 * c\n    c = a\n    d = a\n",
             {{"OV107", "the value of `a` depends on itself", "a", 1,
               "a -> b -> c -> a: give one of them a value that does not lead back"}}},
        // A block's own parameter hides the model-wide one: k = k + 1 names itself.
        Case{"local_names_itself",
             "PARAMETERS\n    k = 1\n\nRESERVOIR Sea\n    parameter k = k + 1\n    parameter j = k\n",
             {{"OV107", "the value of `k` depends on itself", "k", 2,
               "k -> k: give it a value that does not name itself"}}},
        Case{"chains_and_locals_without_a_cycle",
             "PARAMETERS\n    a = b + c\n    b = c\n    c = 1\n\nRESERVOIR Sea\n    parameter a = a_top\n"
             "    parameter a_top = b\n",
             {}},
        // The first definition of a name is the one whose value counts; a later one is passed
        // over, whichever of them would go round.
        Case{"later_definition_closes_nothing",
             "PARAMETERS\n    a = 1\n    b = a\n    a = b\n",
             {}},
        Case{"first_definition_names_itself",
             "PARAMETERS\n    a = a\n    a = 1\n",
             {{"OV107", "the value of `a` depends on itself", "a", 1,
               "a -> a: give it a value that does not name itself"}}},
        // A long cycle names its first and last five.
        Case{"long_cycle",
             "PARAMETERS\n    n01 = n02\n    n02 = n03\n    n03 = n04\n    n04 = n05\n    n05 = n06\n"
             "    n06 = n07\n    n07 = n08\n    n08 = n09\n    n09 = n10\n    n10 = n11\n    n11 = n12\n"
             "    n12 = n01\n",
             {{"OV107", "the value of `n01` depends on itself", "n01", 1,
               "n01 -> n02 -> n03 -> n04 -> n05 -> 2 more -> n08 -> n09 -> n10 -> n11 -> n12 -> n01: give one of "
               "them a value that does not lead back"}}},
        Case{"cycle_of_ten_named_whole",
             "PARAMETERS\n    n01 = n02\n    n02 = n03\n    n03 = n04\n    n04 = n05\n    n05 = n06\n"
             "    n06 = n07\n    n07 = n08\n    n08 = n09\n    n09 = n10\n    n10 = n01\n",
             {{"OV107", "the value of `n01` depends on itself", "n01", 1,
               "n01 -> n02 -> n03 -> n04 -> n05 -> n06 -> n07 -> n08 -> n09 -> n10 -> n01: give one of "
               "them a value that does not lead back"}}},
        // Each block's locals are its own: only Lake's go round.
        Case{"cycle_in_one_of_two_blocks_with_the_same_locals",
             "RESERVOIR Sea\n    parameter k = 1\n    parameter j = k\n    parameter k = j\n\n"
             "RESERVOIR Lake\n    parameter k = j\n    parameter j = k\n",
             {{"OV107", "the value of `k` depends on itself", "k", 5,
               "k -> j -> k: give one of them a value that does not lead back"}}}),
    case_name);

// A sum of `terms` ones: the lowered file nests two levels more for each operator.
std::string sum_of(std::uint32_t terms) {
  std::string text = "1";
  for (std::uint32_t i = 1; i < terms; ++i) text += " + 1";
  return text;
}

// The most terms a sum may have at `depth` open levels of the file, with `wrapped` operators
// that lowering puts around it, by the reader's own counts.
std::uint32_t most_terms(std::uint32_t depth, std::uint32_t wrapped = 0) {
  using namespace diagnostics;
  return (file_nesting_limit - depth - leaf_nesting) / operator_nesting + 1 - wrapped;
}

std::string calls_of(std::uint32_t depth) {
  std::string text;
  for (std::uint32_t i = 0; i < depth; ++i) text += "abs(";
  text += "1";
  for (std::uint32_t i = 0; i < depth; ++i) text += ")";
  return text;
}

std::uint32_t most_calls(std::uint32_t depth) {
  using namespace diagnostics;
  return (file_nesting_limit - depth - leaf_nesting) / call_nesting;
}

const std::string too_deep = "this expression nests deeper than a lowered model holds";
const std::string split = "split it over parameters";

Case parameter_case(const char* name, std::uint32_t terms, const std::string& unit, bool refused) {
  std::string sum = sum_of(terms);
  std::string model = sea + "PARAMETERS\n    k = " + sum + unit + "\n";
  if (!refused) return Case{name, model, {}};
  return Case{name, model, {{"OV007", too_deep, sum, 0, split}}};
}

Case law_case(const char* name, const char* target, std::uint32_t terms, bool refused) {
  std::string sum = sum_of(terms);
  std::string model = "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\n"
                      "STANDARD\n    standard NIST979 0.11339 ratio 53Cr/52Cr\n\n" + sea +
                      "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n"
                      "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    law\n        " + target + " = " + sum + "\n";
  if (!refused) return Case{name, model, {}};
  return Case{name, model, {{"OV007", too_deep, sum, 0, split}}};
}

using diagnostics::fractionation_law_depth;
using diagnostics::parameter_value_depth;

// The deepest value the lowered model's reader takes, at each place, with what lowering wraps
// around it: a unit's factor and offset, and the alpha a law's epsilon or 1000ln_alpha becomes.
INSTANTIATE_TEST_SUITE_P(
    Nesting, ValidationCaseTest,
    ::testing::Values(
        parameter_case("parameter_at_the_limit", most_terms(parameter_value_depth), "", false),
        parameter_case("parameter_past_the_limit", most_terms(parameter_value_depth) + 1, "", true),
        parameter_case("factor_takes_a_level", most_terms(parameter_value_depth, 1), " m^3", false),
        parameter_case("factor_past_the_limit", most_terms(parameter_value_depth, 1) + 1, " m^3", true),
        parameter_case("factor_and_offset_take_two", most_terms(parameter_value_depth, 2), " F", false),
        parameter_case("factor_and_offset_past_the_limit", most_terms(parameter_value_depth, 2) + 1, " F", true),
        parameter_case("base_unit_takes_none", most_terms(parameter_value_depth), " K", false),
        law_case("alpha_at_the_limit", "alpha", most_terms(fractionation_law_depth), false),
        law_case("alpha_past_the_limit", "alpha", most_terms(fractionation_law_depth) + 1, true),
        law_case("epsilon_takes_two", "epsilon", most_terms(fractionation_law_depth, 2), false),
        law_case("epsilon_past_the_limit", "epsilon", most_terms(fractionation_law_depth, 2) + 1, true),
        // exp(x / 1000): an operator and a call, which fill two and a half operators' levels.
        law_case("ln_alpha_at_the_limit", "1000ln_alpha", most_terms(fractionation_law_depth, 3), false),
        law_case("ln_alpha_past_the_limit", "1000ln_alpha", most_terms(fractionation_law_depth, 3) + 1, true),
        // Calls open three levels each.
        Case{"calls_at_the_limit", sea + "PARAMETERS\n    k = " + calls_of(most_calls(parameter_value_depth)) + "\n", {}},
        Case{"calls_past_the_limit", sea + "PARAMETERS\n    k = " + calls_of(most_calls(parameter_value_depth) + 1) + "\n",
             {{"OV007", too_deep, calls_of(most_calls(parameter_value_depth) + 1), 0, split}}}),
    case_name);

// Numbers the lowered model cannot hold, in an expression and once a unit converts them.
INSTANTIATE_TEST_SUITE_P(
    OperandTooLarge, ValidationCaseTest,
    ::testing::Values(
        Case{"operand_beyond_the_float_range",
             sea + "PARAMETERS\n    k = 2 * 1e400\n",
             {{"OV201", "a number too large to hold", "1e400"}}},
        Case{"converted_beyond_the_float_range",
             sea + "PARAMETERS\n    k = -1e306 m^3\n\nRESERVOIR Lake\n    parameter j = 1e301 a\n",
             {{"OV201", "a number too large to hold once in L", "-1e306"},
              {"OV201", "a number too large to hold once in s", "1e301"}}},
        Case{"stop_value_converted_beyond_the_float_range",
             sea + "MODEL Run\n    step 1 d\n    until time > 1e301 a\n",
             {{"OV201", "a number too large to hold once in s", "1e301"}}},
        // Without a unit, the UNITS default of what it stops on converts it.
        Case{"stop_value_converted_by_the_default_unit",
             "UNITS\n    time a\n\n" + sea + "MODEL Run\n    step 1 d\n    until time > 1e301\n",
             {{"OV201", "a number too large to hold once in s", "1e301"}}},
        // Only a number is converted before the run; an expression is converted by it.
        Case{"expression_converted_by_the_run",
             sea + "PARAMETERS\n    k = 1e305 m^3\n    j = 2 * 1e306 m^3\n",
             {}}),
    case_name);

// Nor, other than zero, one below the smallest normal double: it has lost digits, or all of
// them. Zero written as such is a number like any other.
INSTANTIATE_TEST_SUITE_P(
    OperandTooSmall, ValidationCaseTest,
    ::testing::Values(
        Case{"operand_below_the_smallest_double",
             sea + "PARAMETERS\n    k = 2 * 1e-330\n    j = -3e-310\n    z = 0 * 0e-400\n",
             {{"OV201", "a number too small to hold", "1e-330"},
              {"OV201", "a number too small to hold", "3e-310"}}},
        Case{"converted_below_the_smallest_double",
             sea + "PARAMETERS\n    k = 1e-300 ug\n\nRESERVOIR Lake\n    parameter j = -2e-303 ng/L\n",
             {{"OV201", "a number too small to hold once in kg", "1e-300"},
              {"OV201", "a number too small to hold once in mg/L", "-2e-303"}}},
        Case{"stop_value_converted_below_the_smallest_double",
             sea + "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 1e-303 umol/kgw\n",
             {{"OV201", "a number too small to hold once in mol/kgw", "1e-303"}}},
        Case{"stop_value_converted_by_the_default_unit_below_the_smallest_double",
             "UNITS\n    concentration umol/kgw\n\n" + sea + "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 1e-303\n",
             {{"OV201", "a number too small to hold once in mol/kgw", "1e-303"}}},
        // The smallest normal double, and a number its unit keeps above it, are held.
        Case{"smallest_normal_double_is_held",
             sea + "PARAMETERS\n    k = 2.2250738585072014e-308\n    j = 3e-299 ug\n",
             {}}),
    case_name);

}  // namespace
}  // namespace ovm::sema::testing
