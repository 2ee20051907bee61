#include "sema/validate/validate_reactant_supply.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "sema/names/suggest.hpp"
#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/validate/validate_until.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::ValueKind;

using NamesByName = std::unordered_map<std::string_view, std::vector<std::string_view>>;

// What the search reads, gathered in one pass over the model.
struct Supply {
  NamesByName holders;     // by species, the reservoirs with a line of it
  NamesByName delivered;   // by species, the reservoirs a process other than a mixing delivers it into
  NamesByName mixed_into;  // by reservoir, the products of the mixings that draw on it
  std::size_t mixing_sources = 0;
};

bool is_species_line(const syntax::Statement& statement) {
  return statement.key().kind == syntax::StatementKey::Kind::Species;
}

// A species named as written, or nothing for a value of another kind.
std::optional<std::string_view> species_named(const syntax::Value* value) {
  if (!is_kind(value, ValueKind::Species) && !is_kind(value, ValueKind::Identifier)) return std::nullopt;
  return value_text(*value);
}

std::optional<std::string_view> species_named_by(const syntax::Block& block, Key key) {
  return species_named(counted_value(block, key));
}

void add_holdings(const ReservoirIndex& reservoirs, Supply& supply) {
  for (const syntax::Block* block : reservoirs.blocks) {
    for (const syntax::Statement& statement : block->statements) {
      if (is_species_line(statement)) supply.holders[statement.key().text()].push_back(block->name()->text);
    }
  }
}

void add_mixing(const syntax::Block& process, Supply& supply) {
  std::optional<std::string_view> product = named_by(process, Key::Product);
  if (!product) return;
  for (const syntax::Statement& statement : process.statements) {
    const syntax::Value* source = key_is(statement, Key::Source) ? first_value(statement) : nullptr;
    if (source == nullptr || source->kind == ValueKind::Unreadable) continue;
    supply.mixed_into[value_text(*source)].push_back(*product);
    ++supply.mixing_sources;
  }
}

// A process of another kind moves its first endpoint (the reactant or a phase) from its source
// into its second in its destination.
void add_process(const ReservoirIndex& reservoirs, const ModelProcess& process, Supply& supply) {
  const ProcessPlaces places = process_places(reservoirs, *process.block);
  std::optional<std::string_view> delivers = species_named_by(*process.block, process.variant->required[1]);
  if (delivers && places.destination) supply.delivered[*delivers].push_back(*places.destination);
}

Supply gather_supply(std::span<const ModelProcess> processes, const ReservoirIndex& reservoirs) {
  Supply supply;
  add_holdings(reservoirs, supply);
  for (const ModelProcess& process : processes) {
    if (process.variant->counts_sources) {
      add_mixing(*process.block, supply);
    } else {
      add_process(reservoirs, process, supply);
    }
  }
  return supply;
}

// How many full walks of the model's mixings the searches may take together.
constexpr std::size_t full_walks = 8;

const std::vector<std::string_view>& names_of(const NamesByName& names, std::string_view key) {
  static const std::vector<std::string_view> none;
  auto found = names.find(key);
  return found == names.end() ? none : found->second;
}

// Follows a species from the reservoirs that hold it or receive it from a process through the
// mixings that carry it on, once per species. A species its reactants lack is most often one
// the model holds nowhere, so most walks end where they start; the walks share a budget of
// steps proportional to the model, and a species whose walk runs out is taken to arrive
// anywhere.
struct ArrivalSearch {
  const Supply& supply;
  std::size_t budget;
  std::unordered_map<std::string_view, std::optional<std::unordered_set<std::string_view>>> reached;  // by species

  bool may_arrive(std::string_view species, std::string_view reservoir) {
    auto [entry, fresh] = reached.try_emplace(species);
    if (fresh) entry->second = walk(species);
    return !entry->second || entry->second->contains(reservoir);
  }

  std::optional<std::unordered_set<std::string_view>> walk(std::string_view species) {
    std::unordered_set<std::string_view> seen;
    std::vector<std::string_view> open;
    auto reach = [&](std::string_view reservoir) {
      if (seen.insert(reservoir).second) open.push_back(reservoir);
    };
    // Each species is walked once, so the starts add up to the model's lines at most.
    for (std::string_view reservoir : names_of(supply.holders, species)) reach(reservoir);
    for (std::string_view reservoir : names_of(supply.delivered, species)) reach(reservoir);
    while (!open.empty()) {
      std::string_view reservoir = open.back();
      open.pop_back();
      if (!spend()) return std::nullopt;
      for (std::string_view product : names_of(supply.mixed_into, reservoir)) {
        if (!spend()) return std::nullopt;
        reach(product);
      }
    }
    return seen;
  }

  bool spend() {
    if (budget == 0) return false;
    --budget;
    return true;
  }
};

// The species the reservoir holds, as the help offers them.
std::string held_help(const syntax::Block& reservoir, std::string_view reactant) {
  std::vector<std::string_view> species;
  for (const syntax::Statement& statement : reservoir.statements) {
    if (is_species_line(statement)) species.push_back(statement.key().text());
  }
  if (species.empty()) {
    return diagnostics::fill_message("give `{}` a line of what it holds, as in `{} 10 umol/kgw`",
                                     {reservoir.name()->text, reactant});
  }
  return unknown_name_help(reactant, species);
}

}  // namespace

std::optional<Starved> starved_transfer(const syntax::Block& process, const syntax::Value* reactant,
                                        const syntax::Block* source) {
  std::optional<std::string_view> drawn = species_named(reactant);
  // A source that is no reservoir is refused where names are resolved.
  if (!drawn || source == nullptr || pool_line(*source, *drawn) != nullptr) return std::nullopt;
  return Starved{&process, reactant, source};
}

void check_reactant_supply(ValidationContext& context, std::span<const Starved> starved_list,
                           std::span<const ModelProcess> processes, const ReservoirIndex& reservoirs) {
  // Most models starve no transfer, and need not gather where matter goes.
  if (starved_list.empty()) return;
  const Supply supply = gather_supply(processes, reservoirs);
  ArrivalSearch search{supply, full_walks * (reservoirs.blocks.size() + supply.mixing_sources + 1), {}};
  for (const Starved& starved : starved_list) {
    std::string_view reservoir = starved.source->name()->text;
    std::string_view reactant = value_text(*starved.reactant);
    if (search.may_arrive(reactant, reservoir)) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV306, starved.reactant->span)
                        .with_label(diagnostics::fill_message("`{}` holds no `{}` and no process brings it there, so `{}` never reacts",
                                                              {reservoir, reactant, starved.process->name()->text}))
                        .with_help(held_help(*starved.source, reactant)));
  }
}

}  // namespace ovm::sema
