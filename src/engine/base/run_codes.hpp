#pragma once

#include <array>
#include <string_view>

#include "diagnostics/code.hpp"

// Every code text a run writes into its results, named once. The catalogue holds errors and
// warnings of specific conditions only, so the notes of a run, a database factor applied
// outside its range and a warning PHREEQC itself wrote carry code texts of their own, outside
// it; the others are catalogue codes, and a test holds them to the catalogue.

namespace ovm::engine {

// Outside the catalogue.
inline constexpr char note_code[] = "OV000";
// A folder or file the search for a database near the program would not read, or an entry or
// key of a database that the run does not read.
inline constexpr char database_passed_over_code[] = "OV111";
inline constexpr char factor_range_warning_code[] = "OV300";
inline constexpr char unknown_composition_warning_code[] = "OV307";  // known and unknown matter met
inline constexpr char step_dependence_warning_code[] = "OV308";  // time-driven rows that a smaller step would change
inline constexpr char backend_warning_code[] = "OV405";

// What `ovm explain` shows of a code outside the catalogue: its title, the severity word the
// results give it and its phase.
struct OwnCode {
  std::string_view code;
  std::string_view title;
  std::string_view severity;  // "note" or "warning"
  diagnostics::Phase phase;
};
inline constexpr auto own_codes = std::to_array<OwnCode>({
    {note_code, "where the run took a value from", "note", diagnostics::Phase::Execution},
    {database_passed_over_code, "a database or database entry left unread", "warning", diagnostics::Phase::Execution},
    {factor_range_warning_code, "a database factor applied outside its ranges", "warning", diagnostics::Phase::Execution},
    {unknown_composition_warning_code, "matter of known and unknown composition in one pool", "warning",
     diagnostics::Phase::Execution},
    {step_dependence_warning_code, "rows that depend on the step", "warning", diagnostics::Phase::Execution},
    {backend_warning_code, "a warning the backend wrote", "warning", diagnostics::Phase::Backend},
});

// The catalogue's.
inline constexpr char database_error_code[] = "OV105";
inline constexpr char step_limit_code[] = "OV301";
inline constexpr char non_finite_code[] = "OV302";
inline constexpr char division_by_zero_code[] = "OV303";
inline constexpr char negative_remainder_code[] = "OV304";
inline constexpr char extent_range_code[] = "OV305";
// What the chosen progress leaves unread: an extent under time, a series under extent, a
// process a time-driven run never applies, a whole run whose stop holds before the first step,
// or the processes that moved nothing in a run that ended by its stop.
inline constexpr char unread_code[] = "OV306";
inline constexpr char backend_unavailable_code[] = "OV401";
inline constexpr char backend_failure_code[] = "OV402";
inline constexpr char backend_timeout_code[] = "OV403";
inline constexpr char series_read_outside_code[] = "OV404";

}  // namespace ovm::engine
