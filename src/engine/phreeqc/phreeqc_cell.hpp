#pragma once

#include <optional>
#include <string_view>

namespace ovm::engine {

// A selected-output cell as a number when the whole cell is a number PHREEQC may write, after
// an optional sign:
// - a decimal floating-point number: digits with an optional point (digits on at least one side
//   of it) and an optional exponent;
// - inf or infinity in any letter case: an infinity;
// - nan in any letter case, alone or with a note in parentheses ("nan(ind)", as the Windows C
//   runtime writes it): not a number;
// - the forms of the older Windows C runtime, 1.# and capitals or digits with an optional
//   exponent ("1.#INF", "1.#QNAN", "-1.#IND", "1.#INFe+000", "1.#QNB"): an infinity when the
//   capitals start with INF, and not a number otherwise, since its rounding can make one look
//   like the other.
// Anything else (a phase name, a quoted text, a number with a unit) is no number.
std::optional<double> read_cell_number(std::string_view cell);

}  // namespace ovm::engine
