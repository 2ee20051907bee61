/*
 * Finds the model's declared reservoirs and the reservoirs each process acts in, pairing
 * parse-tree blocks with their resolved kinds by index. A place counts only when its value is an
 * identifier in the given reservoir set, and it keeps that value so a report can point at it.
 */
#include "sema/validate/model_places.hpp"

#include <array>

#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/variant_table.hpp"

namespace ovm::sema {
namespace {

// The keys through which a process other than a mixing names where it acts.
constexpr auto place_keys = std::to_array<Key>({Key::Location, Key::From, Key::Into});

void add_place(const syntax::Value* value, const std::unordered_set<std::string_view>& reservoirs,
               std::vector<ProcessPlace>& places) {
  // Both checks come before the push, so an `into` naming a species or an undeclared reservoir
  // adds nothing.
  if (!is_kind(value, syntax::ValueKind::Identifier) || !reservoirs.contains(value_text(*value))) return;
  places.push_back(ProcessPlace{value_text(*value), value});
}

}  // namespace

// resolution.blocks is indexed in step with tree.blocks, so it needs an entry for each block;
// blocks of unresolved kind and unnamed reservoirs are skipped.
std::vector<std::string_view> named_reservoirs(const syntax::ParseOutput& tree, const Resolution& resolution) {
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (kind != nullptr && kind->kind == BlockKind::Reservoir && tree.blocks[i].name()) {
      names.push_back(tree.blocks[i].name()->text);
    }
  }
  return names;
}

std::vector<ProcessPlace> process_places(const syntax::Block& process,
                                         const std::unordered_set<std::string_view>& reservoirs) {
  std::vector<ProcessPlace> places;
  const syntax::Value* type = counted_value(process, Key::Type);
  const VariantSpec* variant = is_kind(type, syntax::ValueKind::Identifier) ? process_type_spec(value_text(*type)) : nullptr;
  if (variant == nullptr) return places;
  // A mixing acts in each `source` reservoir, in statement order, then in its `product`, and never
  // falls back to the only reservoir.
  if (variant->counts_sources) {
    for (const syntax::Statement& statement : process.statements) {
      if (key_is(statement, Key::Source)) add_place(first_value(statement), reservoirs, places);
    }
    add_place(counted_value(process, Key::Product), reservoirs, places);
    return places;
  }
  // Repeats are kept: a `from` and an `into` naming one reservoir give two places.
  for (Key key : place_keys) add_place(counted_value(process, key), reservoirs, places);
  // Lowering places a process that names no reservoir in the model's only one.
  if (places.empty() && reservoirs.size() == 1) places.push_back(ProcessPlace{*reservoirs.begin(), nullptr});
  return places;
}

}  // namespace ovm::sema
