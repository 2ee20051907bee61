/*
 * Finds blocks whose kind the schema knows but does not implement, upper-cases their keyword, and
 * turns those the profile admits into OV011 warnings in block order. reserved_block_notes takes
 * the list from collect_reserved_blocks and looks each kind up again by its upper-cased keyword,
 * which the case-folded lookup matches.
 */
#include "ir/lower/reserved_blocks.hpp"

#include "sema/schema/block_table.hpp"

namespace ovm::ir {

std::optional<ReservedBlock> is_reserved_block(const syntax::Block& block) {
  // The kind is found under case folding; the upper-case text is made only for a reserved one.
  const sema::BlockSpec* spec = sema::find_block_spec(block.keyword());
  // A keyword with no spec, or one whose kind is implemented, is not reserved.
  if (spec == nullptr || spec->implemented) return std::nullopt;
  std::string keyword(block.keyword());
  for (char& c : keyword) {
    // ASCII letters only: a keyword written `abc` becomes `ABC`, and any other byte stays as
    // written.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return ReservedBlock{std::move(keyword), block.keyword_span};
}

std::vector<ReservedBlock> collect_reserved_blocks(const std::vector<syntax::Block>& blocks) {
  std::vector<ReservedBlock> reserved;
  for (const syntax::Block& block : blocks) {
    if (auto entry = is_reserved_block(block)) reserved.push_back(std::move(*entry));
  }
  return reserved;
}

diagnostics::Diagnostics reserved_block_notes(const std::vector<syntax::Block>& blocks, sema::Profile profile) {
  diagnostics::Diagnostics notes;
  for (const ReservedBlock& entry : collect_reserved_blocks(blocks)) {
    const sema::BlockSpec* spec = sema::find_block_spec(entry.keyword);
    // A Core kind is noted under every profile; any other kind is noted only under the profile
    // asked for.
    if (spec->profile != sema::Profile::Core && spec->profile != profile) continue;
    notes.push_back(diagnostics::Diagnostic(diagnostics::DiagnosticCode::OV011, entry.keyword_span)
                        .with_label("`" + entry.keyword + "` is a reserved name whose statements are not specified yet")
                        .with_help("nothing inside it is checked, and nothing reads it"));
  }
  return notes;
}

}  // namespace ovm::ir
