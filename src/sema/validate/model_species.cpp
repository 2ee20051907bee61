/*
 * Gathers the model's species formulas, each once and in first-seen order, walking blocks in file
 * order. It draws on the first value of each SPECIES statement, the species-keyed statements of
 * named reservoirs, and the species endpoints of named processes. SpeciesList keeps the order in a
 * vector and turns away repeats through a set of the same views.
 */
#include "sema/validate/model_species.hpp"

#include <unordered_set>

#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/variant_table.hpp"

namespace ovm::sema {
namespace {

using syntax::ValueKind;

struct SpeciesList {
  std::vector<std::string_view> formulas;
  std::unordered_set<std::string_view> seen;

  void add(std::string_view formula) {
    // insert reports false for a formula already seen, so `Ca+2` written twice stays listed once,
    // at its first place.
    if (seen.insert(formula).second) formulas.push_back(formula);
  }
};

void add_process_endpoints(const syntax::Block& block, SpeciesList& species) {
  const syntax::Value* type = counted_value(block, Key::Type);
  const VariantSpec* variant = type == nullptr ? nullptr : process_type_spec(value_text(*type));
  if (variant == nullptr || variant->counts_sources) return;  // a mixing's endpoints are reservoirs
  // The required keys of every other type are its two endpoints.
  for (Key key : variant->required) {
    const syntax::Value* endpoint = counted_value(block, key);
    // Only endpoints parsed as species count; an endpoint written as a plain identifier adds
    // nothing.
    if (is_kind(endpoint, ValueKind::Species)) species.add(value_text(*endpoint));
  }
}

}  // namespace

std::vector<std::string_view> model_species(const syntax::ParseOutput& tree, const Resolution& resolution) {
  SpeciesList species;
  // Stops at the shorter of the two lists, so a block with no resolution entry is left out rather
  // than read past the end.
  for (std::size_t i = 0; i < tree.blocks.size() && i < resolution.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    const syntax::Block& block = tree.blocks[i];
    if (kind == nullptr) continue;
    if (kind->kind == BlockKind::Species) {
      for (const syntax::Statement& statement : block.statements) {
        const syntax::Value* first = first_value(statement);
        if (is_kind(first, ValueKind::Identifier) || is_kind(first, ValueKind::Species)) species.add(value_text(*first));
      }
    } else if (kind->kind == BlockKind::Reservoir && block.name()) {
      for (const syntax::Statement& statement : block.statements) {
        if (statement.key().kind == syntax::StatementKey::Kind::Species) species.add(statement.key().text());
      }
    } else if (kind->kind == BlockKind::Process && block.name()) {
      add_process_endpoints(block, species);
    }
  }
  return std::move(species.formulas);
}

}  // namespace ovm::sema
