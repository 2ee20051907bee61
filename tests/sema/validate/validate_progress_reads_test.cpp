// What the run leaves unread under the model's progress is warned of where it is written: the
// forms a modeller may write each field in, beyond the one a table-driven test of lowering
// states for every field.
#include <gtest/gtest.h>

#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

const std::string step_label = "the model advances by extent, so the run does not read this `step`";
const std::string until_label =
    "the model advances by extent, so the run does not read this `until`: it ends after the last process";
const std::string kinetics_label = "the model advances by extent, so the run does not read this KINETICS block";
const std::string extent_label = "the model advances by time, so the run does not read this `extent`";

const std::string two_processes =
    "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 umol/kgw\n    Cr(III) 0 umol/kgw\n\n"
    "PROCESS Reduce\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    extent 0.5\n\n"
    "PROCESS Oxidise\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n    extent 0.1\n\n";

INSTANTIATE_TEST_SUITE_P(
    UnreadByProgress, ValidationCaseTest,
    ::testing::Values(
        // Keys are matched in any letter case, as lowering reads them.
        Case{"keys_in_another_letter_case",
             two_processes + "MODEL Run\n    progress extent\n    STEP 1 d\n    Until time > 2 d\n",
             {{"OV306", step_label, "STEP"}, {"OV306", until_label, "Until"}}},
        // Every KINETICS block, one warning at each header.
        Case{"kinetics_of_each_process",
             two_processes + "KINETICS Reduce\n    rate first_order\n    constant 1 1/d\n\n"
                             "KINETICS Oxidise\n    rate first_order\n    constant 1 1/d\n\n"
                             "MODEL Run\n    progress extent\n",
             {{"OV306", kinetics_label, "Reduce", 1}, {"OV306", kinetics_label, "Oxidise", 1}}},
        // By time no extent is read, whether the model lists its process or not.
        Case{"extent_of_a_process_the_model_does_not_list",
             two_processes + "MODEL Run\n    processes [Reduce]\n    step 1 d\n    until time > 2 d\n",
             {{"OV306", extent_label, "extent"}, {"OV306", extent_label, "extent", 1}}},
        // `progress time` said outright is the same as saying nothing.
        Case{"progress_time_stated",
             two_processes + "MODEL Run\n    progress time\n    step 1 d\n    until time > 2 d\n",
             {{"OV306", extent_label, "extent"}, {"OV306", extent_label, "extent", 1}}},
        // The model's progress holds for the OUTPUT block written before it.
        Case{"every_before_the_model",
             two_processes + "OUTPUT\n    variable Sea.Cr(VI)\n    every 1 d\n\nMODEL Run\n    progress extent\n",
             {{"OV306",
               "the model advances by extent, so the run does not read this `every`: it records a row after each process",
               "every"}}}),
    case_name);

}  // namespace
}  // namespace ovm::sema::testing
