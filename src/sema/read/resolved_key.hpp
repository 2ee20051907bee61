#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/schema/block_table.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// A block's statements with the properties resolution found for them (its entries of
// `Resolution::statement_properties`), so that a check asking for a statement of a key reads
// the key its property was found by instead of comparing the text again: no two keys are one
// word under case folding (a table invariant), so a key text names one key at most. A block
// given no entries (a resolution made by hand) compares the text.
struct ResolvedStatements {
  const BlockSpec& kind;
  std::span<const syntax::Statement> statements;
  std::span<const std::uint8_t> properties;  // one per statement, or none

  // The property resolution found for statement `at` by its key alone, or null: a labelled
  // property is found by more than the key, and a statement of none may still be written with
  // a key; its text then tells.
  const PropertySpec* resolved_property(std::size_t at) const {
    if (at >= properties.size() || properties[at] >= kind.properties.size()) return nullptr;
    const PropertySpec& property = kind.properties[properties[at]];
    return property.label ? nullptr : &property;
  }

  // The key of statement `at` when its property says it: a property found by its key alone has
  // a key the statement's text folds to, and that key is the only one.
  std::optional<Key> resolved_key(std::size_t at) const {
    const PropertySpec* property = resolved_property(at);
    if (property == nullptr) return std::nullopt;
    return property->id;
  }

  // The property of statement `at`'s key: resolution's when it found it by the key, else looked
  // up by the key's text.
  const PropertySpec* key_property(std::size_t at) const {
    const PropertySpec* property = resolved_property(at);
    return property != nullptr ? property : find_property_spec(kind, statements[at].key().text());
  }

  // Whether statement `at` is of `key`, as key_is tells it.
  bool key_is_at(std::size_t at, Key key) const {
    std::optional<Key> resolved = resolved_key(at);
    return resolved ? *resolved == key : key_is(statements[at], key);
  }

  // The last statement of the key, as counted_statement finds it; null when there is none.
  const syntax::Statement* counted(Key key) const {
    return last_statement_of(statements, [&](std::size_t at) { return key_is_at(at, key); });
  }

  // The first value of that statement, as counted_value reads it.
  const syntax::Value* counted_value(Key key) const { return first_value_of(counted(key)); }
};

}  // namespace ovm::sema
