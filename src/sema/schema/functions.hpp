#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace ovm::sema {

// A function an expression may call, and the most arguments it reads: the run leaves out any
// further one without a word, so a call with more is refused.
struct FunctionSpec {
  std::string_view name;
  std::size_t arity = 0;
};

// In the order of the model graph's `Function`, which lowering asserts.
inline constexpr auto function_table = std::to_array<FunctionSpec>({
    {"exp", 1}, {"ln", 1}, {"log10", 1}, {"sqrt", 1}, {"abs", 1}, {"pow", 2}, {"min", 2}, {"max", 2},
});

inline constexpr auto function_names = [] {
  std::array<std::string_view, function_table.size()> names{};
  for (std::size_t i = 0; i < function_table.size(); ++i) names[i] = function_table[i].name;
  return names;
}();

// Byte for byte: `Exp` is no function. Null for a name no function has.
const FunctionSpec* find_function(std::string_view name);

}  // namespace ovm::sema
