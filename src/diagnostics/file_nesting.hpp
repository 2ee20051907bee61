#pragma once

#include <cstdint>

namespace ovm::diagnostics {

// How deeply the lowered-model file nests. The reader refuses the bracket that would open the
// budget's last level, and the checks refuse an expression that would lower deeper than that,
// so both count with these numbers and cannot drift apart.
inline constexpr std::uint32_t file_nesting_budget = 128;
inline constexpr std::uint32_t file_nesting_limit = file_nesting_budget - 1;  // open at once, at most

// What an expression opens in the file: its own object for a leaf, two more (the `of` of the
// operator and the operand's place) for each unary or binary level, three for a call's
// arguments (its `of`, the `args` list and the argument's place).
inline constexpr std::uint32_t leaf_nesting = 1;
inline constexpr std::uint32_t operator_nesting = 2;
inline constexpr std::uint32_t call_nesting = 3;

// How many arrays and objects stand open around an expression of each place in the file.
inline constexpr std::uint32_t parameter_value_depth = 3;    // the file, `parameters`, the parameter
inline constexpr std::uint32_t process_extent_depth = 3;     // the file, `processes`, the process
inline constexpr std::uint32_t rate_law_depth = 5;           // ... the process, `kinetics`, `rate`
inline constexpr std::uint32_t fractionation_law_depth = 6;  // ... `fractionations`, one, `factor`

}  // namespace ovm::diagnostics
