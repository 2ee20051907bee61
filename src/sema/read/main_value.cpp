/*
 * Finds where a statement's main value sits by counting what stands in front of it. That is a
 * named number's name, and also the label's second word when the statement uses a two-word label
 * rather than the property's key.
 */
#include "sema/read/main_value.hpp"

#include <string_view>

#include "diagnostics/text_match.hpp"

namespace ovm::sema {
namespace {

// Counts runs of non-white-space characters. An empty text, or one of white space only, has no
// words.
std::size_t word_count(std::string_view text) {
  std::size_t count = 0;
  bool in_word = false;
  for (char c : text) {
    bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (!space && !in_word) ++count;
    in_word = !space;
  }
  return count;
}

}  // namespace

std::size_t main_value_index(const PropertySpec& property, std::string_view key) {
  std::size_t index = 0;
  if (property.shape == StatementShape::NamedNumber) ++index;
  bool labelled = property.label && word_count(*property.label) == 2;
  if (labelled && !diagnostics::equals_ascii_folded(key, property.key)) ++index;
  return index;
}

}  // namespace ovm::sema
