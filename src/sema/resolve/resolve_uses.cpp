/*
 * Runs the last pass: resolves every statement of each block with a known kind and records which
 * of the kind's properties it matched. `statement_properties` gets one entry per such statement in
 * source order; blocks with unknown headers add none.
 */
#include <cstddef>
#include <optional>
#include <string_view>

#include "sema/resolve/resolve_block_statements.hpp"
#include "sema/resolve/resolve_passes.hpp"

namespace ovm::sema {

void resolve_uses(const syntax::ParseOutput& tree, Resolution& resolution) {
  resolution.statement_properties.reserve(statements_of_known_kinds(tree, resolution));
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockResolution& entry = resolution.blocks[i];
    if (!entry.spec) continue;
    // The scope is the block's name, so FRACTIONATION P sees the locals of PROCESS P.
    std::optional<std::string_view> scope;
    scope = entry.name(tree.blocks[i]);
    for (const syntax::Statement& statement : tree.blocks[i].statements) {
      const PropertySpec* property =
          resolve_block_statements(resolution.symbols, resolution.diagnostics, *entry.spec, scope, statement);
      resolution.statement_properties.push_back(
          property == nullptr ? no_property : static_cast<std::uint8_t>(property - entry.spec->properties.data()));
    }
  }
}

}  // namespace ovm::sema
