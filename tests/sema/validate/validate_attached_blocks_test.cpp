// A process takes one FRACTIONATION block per isotope system and one KINETICS block.
#include <gtest/gtest.h>

#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string processes =
    "ISOTOPES\n    ratio 53Cr/52Cr\n    ratio 50Cr/52Cr\n\n"
    "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n    Cr(III) 0 mol/kgw\n\n"
    "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n\n"
    "PROCESS Ox\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n\n";

std::string fractionation(std::string_view process, std::string_view ratio) {
  return "FRACTIONATION " + std::string(process) + "\n    isotope " + std::string(ratio) + "\n    alpha 0.999\n\n";
}

std::string kinetics(std::string_view process) {
  return "KINETICS " + std::string(process) + "\n    rate first_order\n    constant 1 1/d\n\n";
}

const std::string fractionation_label = "`Red` already has a FRACTIONATION block for 53Cr/52Cr";
const std::string fractionation_help = "a process fractionates an isotope system by one factor: keep one of the two blocks";
const std::string kinetics_help = "a process follows one rate law: keep one of the two blocks";

INSTANTIATE_TEST_SUITE_P(
    AttachedOnce, ValidationCaseTest,
    ::testing::Values(
        Case{"one_of_each", processes + fractionation("Red", "53Cr/52Cr") + fractionation("Red", "50Cr/52Cr") +
                                fractionation("Ox", "53Cr/52Cr") + kinetics("Red") + kinetics("Ox"),
             {}},
        // Every later block points back at the first, whatever stands between them.
        Case{"fractionation_given_three_times",
             processes + fractionation("Red", "53Cr/52Cr") + fractionation("Red", "50Cr/52Cr") +
                 fractionation("Red", "53Cr/52Cr") + kinetics("Red") + fractionation("Red", "53Cr/52Cr"),
             {{"OV105", fractionation_label, "FRACTIONATION", 2, fractionation_help,
               Notes{{"first given here", "FRACTIONATION", 0}}},
              {"OV105", fractionation_label, "FRACTIONATION", 3, fractionation_help,
               Notes{{"first given here", "FRACTIONATION", 0}}}}},
        Case{"kinetics_given_twice", processes + kinetics("Red") + fractionation("Red", "53Cr/52Cr") + kinetics("Red"),
             {{"OV105", "`Red` already has a KINETICS block", "KINETICS", 1, kinetics_help,
               Notes{{"first given here", "KINETICS", 0}}}}},
        // The isotope compared is the last line's, the one lowering reads.
        // A second `isotope` line is refused where it stands; the block is still compared by it.
        Case{"second_isotope_line",
             processes + fractionation("Red", "50Cr/52Cr") +
                 "FRACTIONATION Red\n    isotope 53Cr/52Cr\n    isotope 50Cr/52Cr\n    alpha 0.998\n",
             {{"OV213", "`isotope` is already set above", "isotope", 2},
              {"OV105", "`Red` already has a FRACTIONATION block for 50Cr/52Cr", "FRACTIONATION", 1}}},
        // A block without an isotope ratio is refused for that, and attaches nothing.
        Case{"fractionation_without_its_isotope",
             processes + fractionation("Red", "53Cr/52Cr") + "FRACTIONATION Red\n    alpha 0.998\n",
             {{"OV211", "`FRACTIONATION` requires `isotope`", "Red", 2}}}),
    case_name);

}  // namespace
}  // namespace ovm::sema::testing
