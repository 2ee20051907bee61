#pragma once

#include <cstdint>
#include <optional>

namespace ovm::sema {

// The largest count the lowered model holds: its counts are unsigned 32-bit fields.
inline constexpr std::uint32_t largest_count = 4294967295u;

// The count a number stands for: a whole number from 1 to `largest_count`, converted exactly;
// nothing for any other number (a fraction, 0, a negative one, one past the field, NaN). The
// checks refuse what gives nothing, and lowering converts through it.
std::optional<std::uint32_t> count_value(double number);

}  // namespace ovm::sema
