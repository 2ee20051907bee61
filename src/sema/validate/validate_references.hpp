#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "sema/resolve/resolution.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/validate/validate_context.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// What the parts after a reservoir may name, as lowering resolves them. Gathered at the first
// dotted reference, the delta names at the first that needs them: most models have few.
class ReferenceNames {
 public:
  ReferenceNames(const ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution);

  bool is_species(std::string_view text);
  const std::vector<std::string_view>& species();
  // The delta name of each declared ratio, once.
  const std::vector<std::string_view>& deltas();

 private:
  struct Species {
    std::vector<std::string_view> species;
    std::unordered_set<std::string_view> species_set;
  };

  Species& gathered();

  const ValidationContext& context_;
  const syntax::ParseOutput& tree_;
  const Resolution& resolution_;
  std::optional<Species> species_;
  std::deque<std::string> delta_texts_;  // a deque: the views into it stay valid as it grows
  std::optional<std::vector<std::string_view>> deltas_;
};

// Every reference lowering resolves by name must name something: the entity references of
// the schema (PROCESS `from`, MODEL `reservoirs`, ...), an OUTPUT `variable`, and the dotted
// references of OUTPUT and of the subject of MODEL `until`, whose parts after the reservoir
// must be a species or a delta of a declared ratio, then `reacted`, `remaining` or a delta.
// Checks the references of one block of a known kind; `found` holds resolution's properties of
// its statements (none when it found none).
void check_block_references(ValidationContext& context, ReferenceNames& names, const BlockSpec& kind,
                            const syntax::Block& block, std::span<const std::uint8_t> found);

}  // namespace ovm::sema
