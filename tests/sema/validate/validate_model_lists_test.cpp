// The MODEL lists: each entity named once, at least one named, and every reservoir a process the
// model applies acts in among the reservoirs the model covers.
#include <gtest/gtest.h>

#include "validation_support.hpp"

namespace ovm::sema::testing {
namespace {

// Red acts in Sea, Ox in River, Leak from Sea into River; Blend mixes Sea and River into
// Estuary. The occurrences below count in this text: Sea is written in the RESERVOIR header, in
// Red, Leak, and Blend's first source, in that order; River in its header, in Ox, Leak and
// Blend; Red, Leak and Blend only in their headers.
const std::string waters =
    "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n    Cr(III) 0 mol/kgw\n\n"
    "RESERVOIR River\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n    Cr(III) 0 mol/kgw\n\n"
    "RESERVOIR Estuary\n    volume 1 L\n\n"
    "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    location Sea\n    extent 0.5\n\n"
    "PROCESS Ox\n    type oxidation\n    reactant Cr(III)\n    product Cr(VI)\n    location River\n    extent 0.5\n\n"
    "PROCESS Leak\n    type diffusion\n    reactant Cr(VI)\n    product Cr(VI)\n    from Sea\n    into River\n"
    "    extent 0.1\n\n"
    "PROCESS Blend\n    type mixing\n    source Sea 0.5\n    source River 0.5\n    product Estuary\n\n";

std::string run(std::string_view lists) { return waters + "MODEL Run\n    progress extent\n" + std::string(lists); }

INSTANTIATE_TEST_SUITE_P(
    NamesOnce, ValidationCaseTest,
    ::testing::Values(
        Case{"each_named_once", run("    processes [Red, Ox, Leak, Blend]\n    reservoirs [River, Sea, Estuary]\n"), {}},
        // Every later naming points back at the first.
        Case{"process_listed_twice", run("    processes [Red, Ox, Red]\n"),
             {{"OV213", "`Red` is already listed", "Red", 2, std::nullopt, Notes{{"listed here", "Red", 1}}}}},
        Case{"reservoir_listed_three_times", run("    reservoirs [Sea, River, Estuary, Sea, Sea]\n"),
             {{"OV213", "`Sea` is already listed", "Sea", 5, std::nullopt, Notes{{"listed here", "Sea", 4}}},
              {"OV213", "`Sea` is already listed", "Sea", 6, std::nullopt, Notes{{"listed here", "Sea", 4}}}}},
        // Lowering reads the names byte for byte: two spellings are two entities.
        Case{"names_differing_in_case", run("    processes [Red, red]\n"), {}}),
    case_name);

// An empty list would be lowered as no list: every entity.
INSTANTIATE_TEST_SUITE_P(
    NamesSome, ValidationCaseTest,
    ::testing::Values(
        Case{"no_process", run("    processes []\n"),
             {{"OV202", "`processes` lists no process", "processes", 0, "leave the line out to use every process"}}},
        // Nothing is left out of a list that is refused.
        Case{"no_reservoir", run("    reservoirs []\n    processes [Red]\n"),
             {{"OV202", "`reservoirs` lists no reservoir", "reservoirs", 0, "leave the line out to use every reservoir"}}}),
    case_name);

std::string drop_help(std::string_view reservoir, std::string_view process) {
  return "add `" + std::string(reservoir) + "` to `reservoirs`, or drop `" + std::string(process) + "` from `processes`";
}

std::string list_help(std::string_view reservoir, std::string_view process) {
  return "add `" + std::string(reservoir) + "` to `reservoirs`, or list the processes to apply in `processes`, without `" +
         std::string(process) + "`";
}

std::string left_out(std::string_view process, std::string_view reservoir) {
  return "`" + std::string(process) + "` acts in `" + std::string(reservoir) + "`, which `reservoirs` leaves out";
}

std::string names_it(std::string_view process) { return "`" + std::string(process) + "` names it here"; }

const std::string lone_sea = "RESERVOIR Sea\n    volume 1 L\n    Cr(VI) 1 mol/kgw\n\n"
                             "PROCESS Red\n    type reduction\n    reactant Cr(VI)\n    product Cr(III)\n    extent 0.5\n\n"
                             "MODEL Run\n    progress extent\n";

INSTANTIATE_TEST_SUITE_P(
    PlacesCovered, ValidationCaseTest,
    ::testing::Values(
        Case{"location_left_out", run("    processes [Ox, Red]\n    reservoirs [River]\n"),
             {{"OV214", left_out("Red", "Sea"), "reservoirs", 0, drop_help("Sea", "Red"), Notes{{names_it("Red"), "Sea", 1}}}}},
        // A process the model does not apply changes nothing, wherever it acts.
        Case{"unapplied_process_elsewhere", run("    processes [Ox]\n    reservoirs [River]\n"), {}},
        // Without a list the model applies every process, and the first in file order is named.
        Case{"every_process_applied", run("    reservoirs [River, Estuary]\n"),
             {{"OV214", left_out("Red", "Sea"), "reservoirs", 0, list_help("Sea", "Red"), Notes{{names_it("Red"), "Sea", 1}}}}},
        // A transfer acts where it draws from and where it delivers.
        Case{"into_left_out", run("    processes [Leak]\n    reservoirs [Sea]\n"),
             {{"OV214", left_out("Leak", "River"), "reservoirs", 0, drop_help("River", "Leak"),
               Notes{{names_it("Leak"), "River", 2}}}}},
        Case{"from_left_out", run("    processes [Leak]\n    reservoirs [River]\n"),
             {{"OV214", left_out("Leak", "Sea"), "reservoirs", 0, drop_help("Sea", "Leak"), Notes{{names_it("Leak"), "Sea", 2}}}}},
        // A mixing acts in its sources and in its product.
        Case{"mixing_source_left_out", run("    processes [Blend]\n    reservoirs [Sea, Estuary]\n"),
             {{"OV214", left_out("Blend", "River"), "reservoirs", 0, drop_help("River", "Blend"),
               Notes{{names_it("Blend"), "River", 3}}}}},
        Case{"mixing_product_left_out", run("    processes [Blend]\n    reservoirs [Sea, River]\n"),
             {{"OV214", left_out("Blend", "Estuary"), "reservoirs", 0, drop_help("Estuary", "Blend"),
               Notes{{names_it("Blend"), "Estuary", 1}}}}},
        // One finding for the list, the first process in file order: more at one place would
        // be printed as one.
        Case{"several_left_out", run("    processes [Blend, Red]\n    reservoirs [Estuary]\n"),
             {{"OV214", left_out("Red", "Sea"), "reservoirs", 0}}},
        // A second list of a key is refused where it stands; the list is still held to the
        // processes of the last one.
        Case{"second_lists_refused",
             run("    reservoirs [Sea]\n    processes [Ox]\n    reservoirs [River]\n    processes [Red]\n"),
             {{"OV213", "`reservoirs` is already set above", "reservoirs", 1},
              {"OV213", "`processes` is already set above", "processes", 1},
              {"OV214", left_out("Red", "Sea"), "reservoirs", 1}}},
        // A process that names no reservoir acts in the model's only one. The unknown name is
        // resolution's to report, and covers no reservoir.
        Case{"only_reservoir_left_out", lone_sea + "    reservoirs [Lake]\n",
             {{"OV214", left_out("Red", "Sea"), "reservoirs", 0, list_help("Sea", "Red"), Notes{}}}},
        Case{"only_reservoir_listed", lone_sea + "    reservoirs [Sea]\n", {}}),
    case_name);

}  // namespace
}  // namespace ovm::sema::testing
