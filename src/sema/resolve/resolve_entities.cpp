/*
 * Two passes over the blocks that have a known kind and a header name: the first declares each
 * declaring block's name as a global entity, and the second checks each naming block's name
 * against those entities. The second reads the table the first fills, so it runs after it.
 */
#include <cstddef>

#include "diagnostics/message_text.hpp"
#include "sema/resolve/resolution_messages.hpp"
#include "sema/resolve/resolve_passes.hpp"

namespace ovm::sema {

using diagnostics::Diagnostic;

void declare_entities(const syntax::ParseOutput& tree, Resolution& resolution) {
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const syntax::Block& block = tree.blocks[i];
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (!kind || !kind->declares || !block.name()) continue;
    Symbol symbol{SymbolKind{*kind}, block.name()->text, block.name()->span};
    // A name that is already taken is reported at this header, with a note at the earlier
    // declaration.
    if (auto earlier = declare_global(resolution.symbols, symbol)) {
      push_diagnostic(
          resolution.diagnostics,
          already_declared(block.name()->span, diagnostics::fill_message("`{}` is already declared", {block.name()->text}), *earlier));
    }
  }
}

void check_named_entities(const syntax::ParseOutput& tree, Resolution& resolution) {
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const syntax::Block& block = tree.blocks[i];
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (!kind || !kind->names || !block.name()) continue;
    // Only entities are declared yet, so a parameter of that name is not found here either.
    std::string_view wanted = *kind->names;
    const Symbol* found = lookup_global(resolution.symbols, block.name()->text);
    // An unknown name gets suggestions from the entities of the wanted kind, or from every global
    // name when the kind is `any`.
    if (!found) {
      push_diagnostic(resolution.diagnostics,
                      no_entity_named(resolution.symbols, block.name()->span, wanted, block.name()->text));
      continue;
    }
    if (is_entity_of(*found, wanted)) continue;
    push_diagnostic(resolution.diagnostics, not_of_kind(block.name()->span, *found, wanted));
  }
}

}  // namespace ovm::sema
