// How each statement of a block is routed: the discriminating value, species and delta lines,
// the expression-only PARAMETERS block, unknown keys, two-word keys and exclusive groups.
#include <gtest/gtest.h>

#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string reduction_body = "    reactant Cr(VI)\n    product Cr(III)\n";

INSTANTIATE_TEST_SUITE_P(
    Discriminator, ValidationCaseTest,
    ::testing::Values(
        // The value names no process type, and is no admissible `type` either: two findings
        // at one span. Without a variant the table's required keys apply: only `type`.
        Case{"misspelt_process_type",
             "PROCESS Reduce\n    type reductio\n" + reduction_body,
             {{"OV202", "`reductio` is not an admissible type", "reductio", 0, "did you mean `reduction`?"},
              {"OV202", "`type` is not admissible here", "reductio", 0, "did you mean `reduction`?"}}},
        Case{"unknown_rate_law",
             "KINETICS Reduce\n    rate fast\n",
             {{"OV202", "`fast` is not an admissible rate", "fast", 0,
               "known: monod, first_order, zero_order, second_order"},
              {"OV202", "`rate` is not admissible here", "fast", 0,
               "known: monod, first_order, zero_order, second_order"}}},
        // The discriminating key is found under case folding: the variant then asks for its
        // own required keys.
        Case{"discriminator_key_in_any_case",
             "PROCESS Reduce\n    Type reduction\n    reactant Cr(VI)\n",
             {{"OV211", "`PROCESS` requires `product`", "Reduce"}}},
        // The first discriminating statement selects the variant; lowering would read the
        // last, so a second one is reported and nothing else about the block changes.
        Case{"second_type_statement_is_reported",
             "PROCESS Reduce\n    type reduction\n    type mixing\n" + reduction_body,
             {{"OV213", "`type` is already set above", "type", 1}}},
        // A value of another kind selects nothing and is reported by the value checks only.
        Case{"discriminator_that_is_no_name",
             "PROCESS Reduce\n    type \"reduction\"\n" + reduction_body,
             {{"OV202", "`type` is not admissible here", "\"reduction\"", 0,
               "known: mixing, uptake, exchange, diffusion, oxidation, reduction, adsorption, dissolution, "
               "evaporation, precipitation and 1 more"}}},
        // Process types are matched exactly.
        Case{"process_type_in_upper_case",
             "PROCESS Reduce\n    type Reduction\n" + reduction_body,
             {{"OV202", "`Reduction` is not an admissible type", "Reduction", 0, "did you mean `reduction`?"},
              {"OV202", "`type` is not admissible here", "Reduction", 0, "did you mean `reduction`?"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    LineKinds, ValidationCaseTest,
    ::testing::Values(
        Case{"species_line_where_none_is_taken",
             "PARAMETERS\n    Cr(VI) 5 mg/L\n",
             {{"OV210", "`PARAMETERS` does not take species lines", "Cr(VI)"}}},
        Case{"delta_line_where_none_is_taken",
             "PROCESS Reduce\n    type reduction\n" + reduction_body + "    delta53Cr 0.5\n",
             {{"OV210", "`PROCESS` does not take delta lines", "delta53Cr", 0,
               "delta lines have no effect in `PROCESS`: only `RESERVOIR` and `SAMPLE` read them"}}},
        Case{"species_line_needs_a_unit",
             "RESERVOIR Ocean\n    Cr(VI) 10\n",
             {{"OV205", "several units measure molality or mass_concentration, so one has to be written",
               "Cr(VI) 10\n"}}},
        Case{"species_line_with_a_unit_of_another_dimension",
             "RESERVOIR Ocean\n    Ca+2 2 mol\n",
             {{"OV204", "`mol` measures amount, not molality or mass_concentration", "mol"}}},
        Case{"negative_concentration",
             "RESERVOIR Ocean\n    Cr(VI) -1 umol/kgw\n",
             {{"OV201", "a concentration cannot be negative", "-1"}}},
        Case{"species_line_default_unit",
             "UNITS\n    concentration umol/kgw\n\nRESERVOIR Ocean\n    Cr(VI) 10\n    Cr(III) 0\n",
             {}},
        // Lowering reads a species or delta line's values only: another form is refused,
        // and nothing else is examined (no ratio is declared for the delta line).
        Case{"species_line_assignment",
             "RESERVOIR Ocean\n    Cr(VI) = 2\n",
             {{"OV202", "`Cr(VI)` takes its value after the key, not an assignment", "Cr(VI)", 0,
               "write the value right after the key, with no `=`, brackets or indented lines"}}},
        Case{"delta_line_assignment",
             "RESERVOIR Ocean\n    delta53Cr = 0.5\n",
             {{"OV202", "`delta53Cr` takes its value after the key, not an assignment", "delta53Cr"}}}),
    case_name);

const std::string chromium = "ISOTOPES\n    ratio 53Cr/52Cr standard NIST979\n\n"
                             "STANDARD\n    standard NIST979 0.11339 ratio 53Cr/52Cr\n\n";

// A line is read once, as lowering reads it: what it is refused for is reported alone.
INSTANTIATE_TEST_SUITE_P(
    LineValues, ValidationCaseTest,
    ::testing::Values(
        Case{"refused_line_gets_no_unit_check",
             "RESERVOIR Ocean\n    Cr(VI) 2,5\n",
             {{"OV202", "only a unit may follow the value", ",5", 0,
               "write one number or parameter name, then its unit, as in `Cr(VI) 20 umol/kgw`"}}},
        Case{"unit_word_in_front_of_the_number",
             chromium + "RESERVOIR Ocean\n    Cr(VI) mmol 20\n    delta53Cr permil 0.5\n",
             {{"OV204", "`mmol` measures amount, not molality or mass_concentration", "mmol"}}},
        Case{"unit_word_after_a_name",
             chromium + "PARAMETERS\n    c0 = 20\n    d0 = 0.5\n\nRESERVOIR Ocean\n    Cr(VI) c0 umol/kgw\n"
                        "    Cr(III) c0 ppm\n    delta53Cr d0 permil\n",
             {{"OV008", "`ppm` is not a known unit", "ppm"}}},
        Case{"signed_numbers",
             chromium + "RESERVOIR Ocean\n    Cr(VI) +20 umol/kgw\n    Cr(III) -1 umol/kgw\n    delta53Cr +1.0\n",
             {{"OV201", "a concentration cannot be negative", "-1"}}},
        // A stop condition on a pool is measured as the pool's line is read: here in the
        // unit its parameter is given in.
        Case{"stop_unit_of_a_pool_named_by_a_parameter",
             "PARAMETERS\n    c0 = 2 umol/kgw\n\nRESERVOIR Sea\n    volume 1 L\n    Cr(VI) c0\n\n"
             "MODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 1 mg/L\n",
             {{"OV204", "`mg/L` measures mass_concentration, not molality", "mg/L"}}},
        // A line without a unit takes the molality default before the mass concentration one,
        // and a stop on it is measured so.
        Case{"stop_unit_of_a_pool_by_the_molality_default",
             "UNITS\n    concentration mg/L\n    concentration umol/kgw\n\nRESERVOIR Sea\n    volume 1 L\n"
             "    Cr(VI) 2\n\nMODEL Run\n    step 1 d\n    until Sea.Cr(VI) < 1 mg/L\n",
             {{"OV204", "`mg/L` measures mass_concentration, not molality", "mg/L", 1}}},
        // The share of a pool reacted or remaining is a plain number.
        Case{"stop_on_the_remaining_share_in_an_amount_unit",
             "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 2 umol/kgw\n\nMODEL Run\n"
             "    step 1 d\n    until Sea.Cr(VI).remaining < 1 umol/kgw\n",
             {{"OV204", "`umol/kgw` measures molality, not dimensionless", "umol/kgw", 1}}},
        Case{"stop_on_the_reacted_share_in_an_amount_unit",
             "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 2 umol/kgw\n\nMODEL Run\n"
             "    step 1 d\n    until Sea.Cr(VI).reacted > 1 mg/L\n",
             {{"OV204", "`mg/L` measures mass_concentration, not dimensionless", "mg/L"}}},
        Case{"line_without_a_value",
             "UNITS\n    concentration umol/kgw\n\nRESERVOIR Ocean\n    Cr(VI)\n",
             {{"OV211", "`Cr(VI)` needs a value", "Cr(VI)"}}}),
    case_name);

// Ten lines of species, more than a block reads through one by one before it indexes them.
const std::string ten_species_lines =
    "    Cr(VI) 2 umol/kgw\n    Cr(III) 1 umol/kgw\n    Fe+2 1 umol/kgw\n    Fe+3 1 umol/kgw\n    Mn+2 1 umol/kgw\n"
    "    Ca+2 1 umol/kgw\n    Mg+2 1 umol/kgw\n    Na+ 1 umol/kgw\n    Cl- 1 umol/kgw\n    K+ 1 umol/kgw\n";

// A key that sets one value is refused when written again, as is a second line of one species
// or delta in a block: lowering keeps one value of each.
INSTANTIATE_TEST_SUITE_P(
    RepeatedKeys, ValidationCaseTest,
    ::testing::Values(
        Case{"second_reactant",
             "PROCESS Reduce\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    REACTANT Fe+2\n",
             {{"OV213", "`REACTANT` is already set above", "REACTANT"}}},
        Case{"second_rate",
             "KINETICS Reduce\n    rate first_order\n    constant 0.1 1/d\n    rate zero_order\n",
             {{"OV213", "`rate` is already set above", "rate", 1}}},
        Case{"second_volume", "RESERVOIR Ocean\n    volume 1 L\n    volume 2 L\n",
             {{"OV213", "`volume` is already set above", "volume", 1}}},
        Case{"species_line_repeated",
             "RESERVOIR Ocean\n    Cr(VI) 2 umol/kgw\n    Cr(III) 1 umol/kgw\n    Cr(VI) 3 umol/kgw\n",
             {{"OV213", "`Cr(VI)` is already set above", "Cr(VI)", 1}}},
        // A block of many lines finds them by an index: a line met before it is built and one
        // met after both count.
        Case{"species_lines_repeated_in_a_block_of_many",
             "RESERVOIR Ocean\n" + ten_species_lines + "    Cr(VI) 3 umol/kgw\n    Cl- 2 umol/kgw\n    K+ 2 umol/kgw\n",
             {{"OV213", "`Cr(VI)` is already set above", "Cr(VI)", 1}, {"OV213", "`Cl-` is already set above", "Cl-", 1},
              {"OV213", "`K+` is already set above", "K+", 1}}},
        Case{"delta_line_repeated_in_a_sample",
             chromium + "SAMPLE Ore\n    element Cr\n    delta53Cr 0.5\n    delta53Cr 0.6\n",
             {{"OV213", "`delta53Cr` is already set above", "delta53Cr", 1}}},
        Case{"one_line_in_each_block",
             chromium + "RESERVOIR Ocean\n    Cr(VI) 2 umol/kgw\n    delta53Cr 0.5\n\n"
                        "RESERVOIR Lake\n    Cr(VI) 2 umol/kgw\n    delta53Cr 0.5\n",
             {}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Parameters, ValidationCaseTest,
    ::testing::Values(
        Case{"values_statement",
             "PARAMETERS\n    k 5\n",
             {{"OV007", "this block takes `name = expression` only", "k 5\n"}}},
        Case{"literal_values",
             "PARAMETERS\n    s = \"text\"\n    r = 53Cr/52Cr\n    d = 2024-01-15\n    x = delta53Cr\n",
             {{"OV202", "a string has no arithmetic value", "\"text\""},
              {"OV202", "a isotope ratio has no arithmetic value", "53Cr/52Cr"},
              {"OV202", "a date has no arithmetic value", "2024-01-15"},
              {"OV202", "a delta symbol has no arithmetic value", "delta53Cr", 0}}},
        Case{"arithmetic_passes",
             "PARAMETERS\n    k = 2\n    j = 2 * k\n    m = -k\n",
             {}},
        // A property written as an assignment is refused for its form, whatever it assigns.
        Case{"property_written_as_an_assignment",
             "RESERVOIR Ocean\n    volume = \"two\" L\n    mass = 2 kg\n",
             {{"OV202", "`volume` takes its value after the key, not an assignment", "volume"},
              {"OV202", "`mass` takes its value after the key, not an assignment", "mass"}}},
        // A list is no expression either; a nested key is reported at its whole span.
        Case{"list_statement",
             "PARAMETERS\n    k [1, 2]\n",
             {{"OV007", "this block takes `name = expression` only", "k [1, 2]\n"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Keys, ValidationCaseTest,
    ::testing::Values(
        Case{"misspelt_key",
             "RESERVOIR Ocean\n    volum 2 L\n",
             {{"OV210", "`volum` is not a property of `RESERVOIR`", "volum", 0, "did you mean `volume`?"}}},
        // Properties with a two-word form are offered by it.
        Case{"two_word_form_is_offered",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    lawfile \"x.law\"\n" + ratio_declared_below,
             // Misspelt, the law file states no factor either.
             {{"OV210", "`lawfile` is not a property of `FRACTIONATION`", "lawfile", 0,
               "did you mean `law file`?"},
              {"OV211", "`FRACTIONATION` requires `alpha`, `epsilon` or `law` when the model names no DATABASE",
               "Reduce"}}},
        Case{"keys_fold_case",
             "RESERVOIR Ocean\n    VOLUME 2 L\n    Temperature 25 C\n",
             {}},
        // A `parameter` line binds a name to an expression; lowering reads no other form.
        Case{"parameter_line_in_a_kind_with_local_parameters",
             "RESERVOIR Ocean\n    parameter x = 2\n    parameter y\n    parameter = 3\n\nPROCESS Flow\n"
             "    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    parameter z 4\n",
             {{"OV202", "`parameter` takes a name, `=` and an expression, not values", "parameter", 1,
               "write `parameter name = expression`"},
              {"OV202", "`parameter` takes a name, `=` and an expression, not an assignment", "parameter", 2},
              {"OV202", "`parameter` takes a name, `=` and an expression, not values", "parameter", 3},
              {"OV306", "`Ocean` holds no `Cr(VI)` and no process brings it there, so `Flow` never reacts", "Cr(VI)"}}},
        Case{"parameter_line_elsewhere",
             "MODEL Run\n    progress extent\n    parameter x = 2\n",
             {{"OV210", "`parameter` is not a property of `MODEL`", "parameter", 0,
               "`parameter` lines have no effect in `MODEL`: only `RESERVOIR` and `PROCESS` read them"}}},
        // Nothing lowers a CONDITIONS `parameter` line or species line.
        Case{"lines_conditions_does_not_read",
             "CONDITIONS\n    temperature 25 C\n    parameter k = 1\n    Cr(VI) 5 mg/L\n",
             {{"OV210", "`parameter` is not a property of `CONDITIONS`", "parameter", 0,
               "`parameter` lines have no effect in `CONDITIONS`: only `RESERVOIR` and `PROCESS` read them"},
              {"OV210", "`CONDITIONS` does not take species lines", "Cr(VI)", 0,
               "species lines have no effect in `CONDITIONS`: only `RESERVOIR` reads them"}}},
        // The two-word form reaches `law_file`, whose main value is the path after the word.
        Case{"two_word_form_takes_the_value_after_the_word",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law file 7\n" + ratio_declared_below,
             {{"OV202", "expected path, found number", "7"}}},
        Case{"two_word_form_in_any_case",
             "PHREEQC Speciation\n    Input FILE \"run.pqi\"\n",
             {}},
        // The one-word key of such a property has its main value first, as lowering reads it.
        Case{"one_word_key_of_a_two_word_property",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law_file 7\n" + ratio_declared_below,
             {{"OV202", "expected path, found number", "7"}}}),
    case_name);

INSTANTIATE_TEST_SUITE_P(
    Groups, ValidationCaseTest,
    ::testing::Values(
        // The second member of a group is reported, and its value is still checked.
        Case{"alpha_then_epsilon",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    alpha 0.9984\n    EPSILON -1.6 kg\n" + ratio_declared_below,
             {{"OV213", "`EPSILON` cannot be combined with the property above", "EPSILON"},
              {"OV204", "`kg` measures mass, not delta", "kg"}}},
        Case{"each_later_member_is_reported",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    alpha 0.9984\n    alpha 0.9990\n"
             "    law file \"f.law\"\n" + ratio_declared_below,
             {{"OV213", "`alpha` is already set above", "alpha", 1},
              {"OV213", "`alpha` cannot be combined with the property above", "alpha", 1},
              {"OV213", "`law` cannot be combined with the property above", "law"},
              {"OV201", "a fractionation factor read from a law file is not run by ovm", "\"f.law\""}}},
        // A key repeated outside any group is reported as set twice; each statement is checked.
        Case{"repeated_key",
             "RESERVOIR Ocean\n    volume 2 L\n    volume -2 L\n",
             {{"OV213", "`volume` is already set above", "volume", 1}, {"OV201", "`volume` cannot be negative", "-2"}}}),
    case_name);

// Lowering reads each statement in one form; any other is refused at its key, and nothing in
// it is examined further (no finding about the names or values it holds).
const std::string values_help = "write the value right after the key, with no `=`, brackets or indented lines";

INSTANTIATE_TEST_SUITE_P(
    Forms, ValidationCaseTest,
    ::testing::Values(
        Case{"reference_list_where_one_is_read",
             "OUTPUT\n    variable [time, Sea.Cr(VI)]\n",
             {{"OV202", "`variable` takes its value after the key, not a list in brackets", "variable", 0, values_help}}},
        Case{"value_nested_under_its_key",
             "RESERVOIR Ocean\n    volume\n        size 1 L\n",
             {{"OV202", "`volume` takes its value after the key, not indented lines", "volume"}}},
        Case{"value_compared",
             "RESERVOIR Ocean\n    volume 1 > 2\n",
             {{"OV202", "`volume` takes its value after the key, not a comparison", "volume"}}},
        Case{"inline_law_left_empty",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n" + ratio_declared_below,
             {{"OV202", "`law` takes indented lines below it", "law", 0,
               "write one assignment on an indented line below, such as `epsilon = -3.0`"}}},
        // A table is named by the two-word form `law file`.
        Case{"law_given_a_path",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law \"r.csv\"\n" + ratio_declared_below,
             {{"OV202", "`law` takes indented lines below it, not values", "law"}}},
        Case{"law_line_without_equals_sign",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n        epsilon -3.0\n" + ratio_declared_below,
             {{"OV202", "`epsilon` takes `=` and an expression, not values", "epsilon", 0, "write `epsilon = expression`"}}},
        Case{"law_line_with_a_name",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n        alpha a = 1\n" + ratio_declared_below,
             {{"OV202", "`alpha` takes `=` and an expression, not a named assignment", "alpha"}}},
        Case{"law_assigning_twice",
             "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    law\n        alpha = 1\n        epsilon = undeclared\n" +
                 ratio_declared_below,
             {{"OV213", "a law assigns one quantity only", "epsilon"}}},
        // The UNITS line is read as lowering reads it: a written unit before a name before it.
        Case{"units_written_unit_is_looked_up",
             "UNITS\n    concentration umol/L\n    volume mol/kgw\n    time d\n    mass mg/L\n",
             {{"OV008", "`umol/L` is not a known unit", "umol/L", 0,
               "known: mg/L, ug/L, umol/kgw, g/L, mmol/kgw, mol/kgw, ng/L"},
              {"OV204", "`mol/kgw` measures molality, not volume", "mol/kgw"},
              {"OV204", "`mg/L` measures mass_concentration, not mass", "mg/L"}}},
        Case{"units_name_and_written_unit",
             "UNITS\n    volume mL m^3\n",
             {{"OV202", "`volume` names one unit", "mL", 0, "write the unit alone after the key: `volume m^3`"}}}),
    case_name);

TEST(ExclusiveGroupTest, PointsBackAtTheFirstMember) {
  std::string model = "ISOTOPES\n    ratio 53Cr/52Cr\n\n"
                      "FRACTIONATION Reduce\n    isotope 53Cr/52Cr\n    alpha 0.9984\n    epsilon -1.6\n"
                      "    law\n        alpha = 1\n";
  diagnostics::Diagnostics found = validation_of(model);
  ASSERT_EQ(found.size(), 2u);
  auto alpha = static_cast<std::uint32_t>(model.find("alpha"));
  for (const diagnostics::Diagnostic& d : found) {
    EXPECT_EQ(d.code, diagnostics::DiagnosticCode::OV213);
    ASSERT_EQ(d.notes.size(), 1u);
    EXPECT_EQ(d.notes[0].message, "already set here");
    EXPECT_EQ(d.notes[0].span, (diagnostics::Span{0, alpha, alpha + 5}));
  }
  EXPECT_EQ(found[0].span.start, model.find("epsilon"));
  EXPECT_EQ(found[1].span.start, model.find("law"));
}

}  // namespace
}  // namespace ovm::sema::testing
