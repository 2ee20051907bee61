// Compile-time checks that the schema tables agree with each other and with the unit
// registry, so that a slip in one table cannot surface as a silent mismatch in a later phase.

#include <algorithm>

#include "diagnostics/text_match.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/schema/unread_by_progress.hpp"
#include "sema/schema/variant_table.hpp"

namespace ovm::sema {
namespace {

constexpr bool is_dimension(std::string_view name) {
  return std::any_of(dimension_table.begin(), dimension_table.end(),
                     [name](const DimensionDef& dimension) { return dimension.name == name; });
}

constexpr bool is_declared_kind(std::string_view name) {
  return std::any_of(block_table.begin(), block_table.end(),
                     [name](const BlockSpec& kind) { return kind.declares == name; });
}

constexpr bool has_key(const BlockSpec& kind, Key key) {
  return std::any_of(kind.properties.begin(), kind.properties.end(),
                     [key](const PropertySpec& property) { return property.id == key; });
}

// A key is one word: two enumerators of one text would match the same statements.
constexpr bool key_texts_distinct() {
  for (std::size_t i = 0; i < key_texts.size(); ++i) {
    for (std::size_t j = i + 1; j < key_texts.size(); ++j) {
      if (diagnostics::equals_ascii_folded(key_texts[i], key_texts[j])) return false;
    }
  }
  return true;
}

// Each record sits at its kind's place, so `spec_of` finds it without a search.
constexpr bool kinds_in_place() {
  for (std::size_t i = 0; i < block_table.size(); ++i) {
    if (static_cast<std::size_t>(block_table[i].kind) != i) return false;
  }
  return block_table.size() == block_kind_keywords.size();
}

constexpr bool keywords_distinct() {
  for (std::size_t i = 0; i < block_table.size(); ++i) {
    for (std::size_t j = i + 1; j < block_table.size(); ++j) {
      if (diagnostics::equals_ascii_folded(block_table[i].name, block_table[j].name)) return false;
    }
  }
  return true;
}

// Keys within a kind are distinct under folding, or the later one could never be found.
constexpr bool keys_distinct() {
  for (const BlockSpec& kind : block_table) {
    for (std::size_t i = 0; i < kind.properties.size(); ++i) {
      for (std::size_t j = i + 1; j < kind.properties.size(); ++j) {
        if (diagnostics::equals_ascii_folded(kind.properties[i].key, kind.properties[j].key)) return false;
      }
    }
  }
  return true;
}

constexpr bool dimensions_known() {
  for (const BlockSpec& kind : block_table) {
    for (const PropertySpec& property : kind.properties) {
      if (property.dimension && !is_dimension(*property.dimension)) return false;
      for (std::string_view dimension : property.admissible_dimensions) {
        if (!is_dimension(dimension)) return false;
      }
    }
  }
  return std::all_of(inline_law_targets.begin(), inline_law_targets.end(),
                     [](const InlineLawTarget& target) { return is_dimension(target.dimension); });
}

constexpr bool entity_kinds_known() {
  for (const BlockSpec& kind : block_table) {
    if (kind.names && !is_declared_kind(*kind.names)) return false;
    for (const PropertySpec& property : kind.properties) {
      if (!property.reference_kind) continue;
      std::string_view reference = *property.reference_kind;
      if (reference != "any" && reference != "Species" && !is_declared_kind(reference)) return false;
    }
  }
  return true;
}

// A label is two words: the key as written, then the first value.
constexpr bool labels_have_two_words() {
  for (const BlockSpec& kind : block_table) {
    for (const PropertySpec& property : kind.properties) {
      if (!property.label) continue;
      std::string_view label = *property.label;
      std::size_t space = label.find(' ');
      if (space == 0 || space == std::string_view::npos || space + 1 == label.size()) return false;
      if (label.find(' ', space + 1) != std::string_view::npos) return false;
    }
  }
  return true;
}

// The variant is chosen by the first discriminating statement: a second one must be refused.
constexpr bool discriminators_are_keys_written_once() {
  return std::all_of(block_table.begin(), block_table.end(), [](const BlockSpec& kind) {
    if (!kind.discriminator) return true;
    return std::any_of(kind.properties.begin(), kind.properties.end(), [&kind](const PropertySpec& property) {
      return property.id == *kind.discriminator && property.once;
    });
  });
}

constexpr bool variant_keys_exist(std::span<const VariantSpec> table, const BlockSpec& kind) {
  for (const VariantSpec& variant : table) {
    for (Key key : variant.required) {
      if (!has_key(kind, key)) return false;
    }
  }
  return true;
}

// The same names as the process type table, in an order of their own.
constexpr bool lists_the_process_types(std::span<const std::string_view> values) {
  if (values.size() != process_type_table.size()) return false;
  return std::all_of(process_type_table.begin(), process_type_table.end(), [values](const VariantSpec& type) {
    return std::count(values.begin(), values.end(), type.name) == 1;
  });
}

// A count is a plain number of no unit, judged by its own rule: no bounds of its own, and
// never evaluated by the run, which reads it once as written.
constexpr bool counts_are_plain_numbers() {
  return std::all_of(block_table.begin(), block_table.end(), [](const BlockSpec& kind) {
    return std::all_of(kind.properties.begin(), kind.properties.end(), [](const PropertySpec& property) {
      if (!property.count) return true;
      return property.value_type == PropertyType::Number && property.dimension == "dimensionless" && !property.min &&
             !property.max && !property.above && !property.evaluated;
    });
  });
}

constexpr bool reserved_kinds_are_empty() {
  return std::all_of(block_table.begin(), block_table.end(),
                     [](const BlockSpec& kind) { return kind.implemented || kind.properties.empty(); });
}

// The checks find an unread field by its kind and key: a key its kind does not have would find
// nothing to warn at.
constexpr bool unread_fields_have_their_keys() {
  return std::all_of(unread_by_progress.begin(), unread_by_progress.end(), [](const UnreadByProgress& row) {
    return !row.key || has_key(spec_of(row.kind), *row.key);
  });
}

static_assert(block_table.size() == 31);
static_assert(keywords_distinct());
static_assert(keys_distinct());
static_assert(dimensions_known());
static_assert(entity_kinds_known());
static_assert(labels_have_two_words());
static_assert(discriminators_are_keys_written_once());
static_assert(kinds_in_place());
static_assert(key_texts_distinct());
static_assert(variant_keys_exist(process_type_table, spec_of(BlockKind::Process)));
static_assert(variant_keys_exist(rate_law_table, spec_of(BlockKind::Kinetics)));
static_assert(lists_the_process_types(property_lists::process_type_values));
static_assert(lists_the_process_types(property_lists::identify_candidates));
static_assert(reserved_kinds_are_empty());
static_assert(unread_fields_have_their_keys());
static_assert(counts_are_plain_numbers());

}  // namespace
}  // namespace ovm::sema
