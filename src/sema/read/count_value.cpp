#include "sema/read/count_value.hpp"

#include <cmath>

namespace ovm::sema {

std::optional<std::uint32_t> count_value(double number) {
  // Written so that NaN fails every test.
  if (!(number >= 1 && number <= largest_count && std::trunc(number) == number)) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

}  // namespace ovm::sema
