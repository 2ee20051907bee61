#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "sema/names/name_index.hpp"
#include "sema/resolve/resolution.hpp"
#include "sema/schema/statement_key.hpp"
#include "sema/schema/variant_table.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The model's reservoirs by name, built once: a model may name many, and the checks follow
// each process to the reservoirs it draws from and delivers into.
struct ReservoirIndex {
  std::vector<const syntax::Block*> blocks;  // the first block of each name, in file order
  NameIndex by_name;                          // positions in `blocks`
  std::size_t named = 0;                      // named reservoir blocks
  std::optional<std::string_view> sole;       // the one of a model that names one
};

ReservoirIndex index_reservoirs(const syntax::ParseOutput& tree, const Resolution& resolution);

// The reservoir block of that name, or null.
const syntax::Block* find_reservoir(const ReservoirIndex& index, std::string_view name);

// Finds reservoirs as find_reservoir does, for a walk over the blocks in file order. A process is
// most often written after the reservoir it acts in, so the last reservoir met is compared
// first: in a large model the index is far larger than the caches, and that one is at hand.
class ReservoirsInWalk {
 public:
  explicit ReservoirsInWalk(const ReservoirIndex& index) : index_(index) {}
  // Each block of the walk, in file order.
  void meet(const syntax::Block& block);
  const syntax::Block* find(std::string_view name) const;

 private:
  const ReservoirIndex& index_;
  std::size_t next_ = 0;                     // the first of `index_.blocks` not met yet
  const syntax::Block* recent_ = nullptr;  // the last of them met
};

// The name a statement's first value gives (the last statement of the key, as lowering takes
// it), or nothing.
std::optional<std::string_view> named_by(const syntax::Block& block, Key key);

// The name a value gives: its text, unless there is no value or it reads as none.
std::optional<std::string_view> name_in(const syntax::Value* value);

// Where a process moves matter, as the run takes it: it draws from `from`, else `location`,
// else the model's sole reservoir, and delivers into `into`, else where it draws from.
struct ProcessPlaces {
  std::optional<std::string_view> source;
  std::optional<std::string_view> destination;
};

ProcessPlaces process_places(const ReservoirIndex& index, const syntax::Block& process);

// The type a PROCESS block states (the last `type`, as lowering takes it), or null.
const VariantSpec* process_variant(const syntax::Block& process);

// A transfer turns its reactant into its product.
bool is_transfer(const VariantSpec& variant);

// A process lowering makes (a named PROCESS block of a known type), with its type read once
// for the checks that follow each process. 16 bytes: a model may hold many.
struct ModelProcess {
  const syntax::Block* block = nullptr;
  const VariantSpec* variant = nullptr;
};

// A reservoir a process acts in, with the value that names it: null for the model's only
// reservoir, where a process that names none acts.
struct ProcessPlace {
  std::string_view reservoir;
  const syntax::Value* named_by = nullptr;
};

// The reservoirs a PROCESS of a known type acts in, as the run takes them: a mixing's source
// reservoirs and its product; any other process's `location`, `from` and `into` (the last
// statement of each), or the model's only reservoir when it names none. Of the names written,
// only the model's reservoirs count: lowering drops the others. A process of no known type is
// not lowered and acts nowhere.
std::vector<ProcessPlace> places_acted_in(const ReservoirIndex& index, const syntax::Block& process);

}  // namespace ovm::sema
