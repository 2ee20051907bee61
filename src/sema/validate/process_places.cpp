/*
 * Maps the model's named reservoirs by name and follows each process to the reservoirs it draws
 * from, delivers into or acts in. index_reservoirs builds a ReservoirIndex once, from the tree and
 * its resolution. find_reservoir and ReservoirsInWalk look names up in that index, and
 * ReservoirsInWalk expects its blocks to be met in file order. process_places and places_acted_in
 * read a PROCESS block's last place statements and fall back to the sole reservoir the index
 * records when the model names exactly one.
 */
#include "sema/validate/process_places.hpp"

#include <array>

#include "diagnostics/text_match.hpp"
#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"

namespace ovm::sema {

using syntax::ValueKind;

namespace {

// The keys through which a process other than a mixing names where it acts.
constexpr auto place_keys = std::to_array<Key>({Key::Location, Key::From, Key::Into});

// Keeps only identifiers that name an indexed reservoir; a name written under two keys is added
// once per key.
void add_place(const syntax::Value* value, const ReservoirIndex& index, std::vector<ProcessPlace>& places) {
  if (!is_kind(value, ValueKind::Identifier) || find_reservoir(index, value_text(*value)) == nullptr) return;
  places.push_back(ProcessPlace{value_text(*value), value});
}

}  // namespace

ReservoirIndex index_reservoirs(const syntax::ParseOutput& tree, const Resolution& resolution) {
  ReservoirIndex index;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    const syntax::Block& block = tree.blocks[i];
    if (kind == nullptr || kind->kind != BlockKind::Reservoir || !block.name()) continue;
    ++index.named;
    std::string_view name = block.name()->text;
    index.sole = name;
    // A repeated name still counts toward `named`, so two blocks both named `a` leave no sole
    // reservoir, yet only the first of them is indexed.
    if (find_reservoir(index, name) != nullptr) continue;
    index.by_name.add(NameIndex::hash(name), index.blocks.size());
    index.blocks.push_back(&block);
  }
  if (index.named != 1) index.sole.reset();
  return index;
}

const syntax::Block* find_reservoir(const ReservoirIndex& index, std::string_view name) {
  std::optional<std::size_t> found =
      index.by_name.find(NameIndex::hash(name), [&](std::size_t at) { return diagnostics::same_text(index.blocks[at]->name()->text, name); });
  return found ? index.blocks[*found] : nullptr;
}

void ReservoirsInWalk::meet(const syntax::Block& block) {
  // The index holds the first block of each name, in file order: the walk meets them so.
  if (next_ < index_.blocks.size() && index_.blocks[next_] == &block) recent_ = index_.blocks[next_++];
}

const syntax::Block* ReservoirsInWalk::find(std::string_view name) const {
  // Compares the last reservoir met before any hashing; on a miss it falls back to the full
  // lookup, so the result matches find_reservoir.
  if (recent_ != nullptr && diagnostics::same_text(recent_->name()->text, name)) return recent_;
  return find_reservoir(index_, name);
}

std::optional<std::string_view> name_in(const syntax::Value* value) {
  if (value == nullptr || value->kind == ValueKind::Unreadable) return std::nullopt;
  return value_text(*value);
}

std::optional<std::string_view> named_by(const syntax::Block& block, Key key) { return name_in(counted_value(block, key)); }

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
    // Each identifier `type` overrides the one before it, so the last wins; a later unknown
    // identifier resets the result to null, while a later non-identifier leaves it as it was.
    if (is_kind(type, ValueKind::Identifier)) variant = process_type_spec(value_text(*type));
  }
  return variant;
}

// Compares the address of the required-key list with reactant_and_product's, so only a variant
// sharing that very table counts, not one with equal contents.
bool is_transfer(const VariantSpec& variant) { return variant.required.data() == reactant_and_product.data(); }

std::vector<ProcessPlace> places_acted_in(const ReservoirIndex& index, const syntax::Block& process) {
  std::vector<ProcessPlace> places;
  const syntax::Value* type = counted_value(process, Key::Type);
  const VariantSpec* variant = is_kind(type, ValueKind::Identifier) ? process_type_spec(value_text(*type)) : nullptr;
  if (variant == nullptr) return places;
  // For a variant that counts sources, every `source` line counts, not only the last, followed by
  // the last `product`.
  if (variant->counts_sources) {
    for (const syntax::Statement& statement : process.statements) {
      if (key_is(statement, Key::Source)) add_place(first_value(statement), index, places);
    }
    add_place(counted_value(process, Key::Product), index, places);
    return places;
  }
  // The order is location, from, into: `from a` and `into b`, both reservoirs, give a then b.
  for (Key key : place_keys) add_place(counted_value(process, key), index, places);
  // Lowering places a process that names no reservoir in the model's only one.
  if (places.empty() && index.sole) places.push_back(ProcessPlace{*index.sole, nullptr});
  return places;
}

}  // namespace ovm::sema
