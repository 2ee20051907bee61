#include "sema/schema/block_table.hpp"

#include <cstddef>
#include <cstdint>

#include "diagnostics/text_match.hpp"
#include "sema/schema/size_index.hpp"

namespace ovm::sema {
namespace {

// Every header is looked up, by name resolution and again by the reserved-block notes: a
// lookup compares with the keywords of its size only.
constexpr auto keywords_by_size = index_by_size<15>(block_keywords);

}  // namespace

const BlockSpec* find_block_spec(std::string_view word) {
  for (std::uint8_t place : keywords_by_size.of_size(word.size())) {
    const BlockSpec& kind = block_table[place];
    if (diagnostics::equals_ascii_folded(kind.name, word)) return &kind;
  }
  return nullptr;
}

const PropertySpec* find_property_spec(const BlockSpec& kind, std::string_view key) {
  for (const PropertySpec& property : kind.properties) {
    if (diagnostics::equals_ascii_folded(property.key, key)) return &property;
  }
  return nullptr;
}

const PropertySpec* find_property_by_label(const BlockSpec& kind, std::string_view key, std::string_view first_word) {
  // Comparing the label piecewise is comparing it with the joined text, without building it.
  for (const PropertySpec& property : kind.properties) {
    if (!property.label) continue;
    std::string_view label = *property.label;
    if (label.size() != key.size() + 1 + first_word.size()) continue;
    if (label[key.size()] != ' ') continue;
    if (!diagnostics::equals_ascii_folded(label.substr(0, key.size()), key)) continue;
    if (diagnostics::equals_ascii_folded(label.substr(key.size() + 1), first_word)) return &property;
  }
  return nullptr;
}

}  // namespace ovm::sema
