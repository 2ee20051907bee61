#pragma once

#include <string_view>

namespace ovm::engine {

// The diagnostic catalogue holds errors and warnings of specific conditions only, so the notes
// and the factor warnings of a run carry code texts of their own, outside the catalogue: one
// for every informational note of the engine, and one of the execution phase for a database
// factor applied outside the range it was measured in.
inline constexpr std::string_view note_code = "OV000";
inline constexpr std::string_view factor_range_warning_code = "OV300";
// A pool's delta lost because matter of known and of unknown composition met in it.
inline constexpr std::string_view unknown_composition_warning_code = "OV307";

// The catalogue's warning for what the chosen progress leaves unread: an extent under time, a
// series under extent, a process a time-driven run never applies, or a whole run whose stop
// condition holds before the first step.
inline constexpr std::string_view unread_code = "OV306";

}  // namespace ovm::engine
