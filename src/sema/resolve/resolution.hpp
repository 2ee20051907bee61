#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "diagnostics/diagnostic.hpp"
#include "sema/read/parameter_line.hpp"
#include "sema/resolve/symbol_table.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/schema/profile.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// 8 bytes, one per block: the name is read from the block itself, which the tree holds as long
// as any resolution of it lives.
struct BlockResolution {
  const BlockSpec* spec = nullptr;  // the kind the header word names; null when it names none

  // The header identifier of `block`, the block this entry resolves; absent without one or
  // without a kind.
  std::optional<std::string_view> name(const syntax::Block& block) const {
    if (spec == nullptr) return std::nullopt;
    std::optional<syntax::Name> written = block.name();
    if (!written) return std::nullopt;
    return written->text;
  }
};

inline constexpr std::uint8_t no_property = 0xFF;

struct Resolution {
  SymbolTable symbols;
  std::vector<BlockResolution> blocks;  // one per block of the tree, in order
  // The property each statement of a block of a known kind is a line of, as `place_of` finds it:
  // its place among the kind's properties, or `no_property`. The blocks' statements one after
  // another in tree order, the blocks of no kind left out. Nearly every statement is looked up
  // so: found once here and read again by the checks.
  std::vector<std::uint8_t> statement_properties;
  // Every statement that defines a parameter, in file order, as `parameter_line` finds them:
  // found where names are bound, and read by the checks and lowering instead of the tree, whose
  // blocks of many kinds may hold one.
  std::vector<ParameterLine> parameter_lines;
  diagnostics::Diagnostics diagnostics;
};

// The blocks of any of these kinds, counted from their entries alone: room for a list of them is
// made at this count, where one grown by doubling would hold up to twice it.
inline std::size_t blocks_of_kinds(const Resolution& resolution, std::initializer_list<BlockKind> kinds) {
  std::size_t count = 0;
  for (const BlockResolution& block : resolution.blocks) {
    if (block.spec != nullptr && std::find(kinds.begin(), kinds.end(), block.spec->kind) != kinds.end()) ++count;
  }
  return count;
}

// The statements of the blocks of a known kind, the ones `statement_properties` holds one entry for.
inline std::size_t statements_of_known_kinds(const syntax::ParseOutput& tree, const Resolution& resolution) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < tree.blocks.size() && i < resolution.blocks.size(); ++i) {
    if (resolution.blocks[i].spec != nullptr) count += tree.blocks[i].statements.size();
  }
  return count;
}

// Hands out the statements' properties block after block, to a pass that walks the tree in
// order: each block of a known kind takes the entries of its statements. A resolution made
// otherwise (by hand, in a test) holds other entries, and every block takes none: the pass looks
// its properties up.
class PropertyWalk {
 public:
  PropertyWalk(const syntax::ParseOutput& tree, const Resolution& resolution)
      : rest_(resolution.statement_properties),
        found_(rest_.size() == statements_of_known_kinds(tree, resolution)) {}

  // The entries of the next block of a known kind, which holds `count` statements.
  std::span<const std::uint8_t> take(std::size_t count) {
    if (!found_) return {};
    std::span<const std::uint8_t> taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }

 private:
  std::span<const std::uint8_t> rest_;
  bool found_;
};

// Matches headers to block kinds, declares every name and checks every use.
Resolution resolve_model(const syntax::ParseOutput& tree, Profile profile);

}  // namespace ovm::sema
