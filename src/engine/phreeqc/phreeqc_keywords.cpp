/*
 * Tells whether a word is a PHREEQC keyword by comparing it, without regard to case through
 * diagnostics::equals_ascii_folded, against two fixed tables. One table holds the spellings of
 * SELECTED_OUTPUT and the other every other keyword with its synonyms. The input scanner asks this
 * of the first field of each line to find where a block starts. It also asks whether that block is
 * SELECTED_OUTPUT, whose `-file` option is the only one it reads.
 */
#include "engine/phreeqc/phreeqc_keywords.hpp"

#include <algorithm>
#include <array>

#include "diagnostics/text_match.hpp"

namespace ovm::engine {
namespace {

// Kept apart from the other keywords so that is_selected_output_keyword can test these alone,
// while is_phreeqc_keyword checks both tables.
constexpr std::array<std::string_view, 4> selected_output_names = {"select_out", "select_output", "selected_out",
                                                                   "selected_output"};

// Every other keyword, with its synonyms; a block runs until the next one.
constexpr std::array<std::string_view, 108> other_keywords = {
    "advection", "calculate_values", "comment", "copy", "database", "debug", "delete", "dump", "end", "eof",
    "equilibria", "equilibrium", "equilibrium_phase", "equilibrium_phase_mix", "equilibrium_phases",
    "equilibrium_phases_mix", "equilibrium_phases_modify", "equilibrium_phases_raw", "exchange",
    "exchange_master_species", "exchange_mix", "exchange_modify", "exchange_raw", "exchange_species",
    "gas_binary_parameters", "gas_phase", "gas_phase_mix", "gas_phase_modify", "gas_phase_raw", "incremental",
    "incremental_reactions", "inverse_modeling", "isotope_alphas", "isotope_ratios", "isotopes", "kinetics",
    "kinetics_mix", "kinetics_modify", "kinetics_raw", "knobs", "llnl_aqueous_model",
    "llnl_aqueous_model_parameters", "mean_gammas", "mix", "mix_equilibrium_phase", "mix_equilibrium_phases",
    "mix_exchange", "mix_gas_phase", "mix_kinetics", "mix_raw", "mix_solid_solution", "mix_solid_solutions",
    "mix_solution", "mix_surface", "named_analytical_expression", "named_analytical_expressions",
    "named_expressions", "named_log_k", "phases", "pitzer", "print", "pure", "pure_phases",
    "rate_parameters_hermanska", "rate_parameters_pk", "rate_parameters_svd", "rates", "reaction",
    "reaction_modify", "reaction_pressure", "reaction_pressure_modify", "reaction_pressure_raw",
    "reaction_pressures", "reaction_raw", "reaction_temperature", "reaction_temperature_modify",
    "reaction_temperature_raw", "run_cells", "save", "sit", "solid_solution", "solid_solution_mix",
    "solid_solution_modify", "solid_solutions", "solid_solutions_mix", "solid_solutions_modify",
    "solid_solutions_raw", "solution", "solution_master_species", "solution_mix", "solution_modify",
    "solution_raw", "solution_s", "solution_species", "solution_spread", "spread_solution", "surface",
    "surface_master_species", "surface_mix", "surface_modify", "surface_raw", "surface_species", "title",
    "transport", "use", "user_graph", "user_print", "user_punch"};

// `names` takes either array by value. any_of stops at the first match, so a word that is no
// keyword costs one comparison per table entry.
bool listed(std::string_view word, auto names) {
  return std::any_of(names.begin(), names.end(),
                     [&](std::string_view name) { return diagnostics::equals_ascii_folded(word, name); });
}

}  // namespace

// Either table matching makes the word start a block; the selected output names are tried first.
bool is_phreeqc_keyword(std::string_view word) {
  return listed(word, selected_output_names) || listed(word, other_keywords);
}

bool is_selected_output_keyword(std::string_view word) { return listed(word, selected_output_names); }

}  // namespace ovm::engine
