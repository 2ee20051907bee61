#include "sema/validate/process_places.hpp"

#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"

namespace ovm::sema {

using syntax::ValueKind;

ReservoirIndex index_reservoirs(const syntax::ParseOutput& tree, const Resolution& resolution) {
  ReservoirIndex index;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    const syntax::Block& block = tree.blocks[i];
    if (kind == nullptr || kind->kind != BlockKind::Reservoir || !block.name()) continue;
    ++index.named;
    index.blocks.emplace(block.name()->text, &block);
    index.sole = block.name()->text;
  }
  if (index.named != 1) index.sole.reset();
  return index;
}

const syntax::Block* find_reservoir(const ReservoirIndex& index, std::string_view name) {
  auto found = index.blocks.find(name);
  return found == index.blocks.end() ? nullptr : found->second;
}

std::optional<std::string_view> named_by(const syntax::Block& block, Key key) {
  const syntax::Value* value = counted_value(block, key);
  if (value == nullptr || value->kind == ValueKind::Unreadable) return std::nullopt;
  return value_text(*value);
}

ProcessPlaces process_places(const ReservoirIndex& index, const syntax::Block& process) {
  ProcessPlaces places;
  places.source = named_by(process, Key::From);
  if (!places.source) places.source = named_by(process, Key::Location);
  if (!places.source) places.source = index.sole;
  places.destination = named_by(process, Key::Into);
  if (!places.destination) places.destination = places.source;
  return places;
}

const VariantSpec* process_variant(const syntax::Block& process) {
  const VariantSpec* variant = nullptr;
  for (const syntax::Statement& statement : process.statements) {
    const syntax::Value* type = key_is(statement, Key::Type) ? first_value(statement) : nullptr;
    if (is_kind(type, ValueKind::Identifier)) variant = process_type_spec(value_text(*type));
  }
  return variant;
}

bool is_transfer(const syntax::Block& process) {
  const VariantSpec* variant = process_variant(process);
  return variant != nullptr && variant->required.data() == reactant_and_product.data();
}

}  // namespace ovm::sema
