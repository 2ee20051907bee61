/*
 * Finds the model's progress mode once, at construction, and then checks each block against the
 * table of fields a run does not read. The mode comes from the first resolved block whose spec is
 * of kind Model, asked whether it advances by extent. check_block walks every table row of the
 * block's kind whose unread_when holds for that mode. A row with no key warns once at the block's
 * anchor. A keyed row warns at the key of each statement with that key, so repeated statements are
 * each warned of.
 */
#include "sema/validate/validate_progress_reads.hpp"

#include <optional>

#include "sema/read/tree_readers.hpp"
#include "sema/schema/unread_by_progress.hpp"
#include "sema/validate/validate_block_rules.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Whether the model advances by extent, or none when it has no MODEL block.
std::optional<bool> model_advances_by_extent(const syntax::ParseOutput& tree, const Resolution& resolution) {
  // resolution.blocks is indexed alongside tree.blocks. Only the first Model block decides the
  // mode; any later one is never read.
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (kind != nullptr && kind->kind == BlockKind::Model) return advances_by_extent(tree.blocks[i]);
  }
  return std::nullopt;
}

void warn_unread(ValidationContext& context, diagnostics::Span span, const UnreadByProgress& row) {
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV306, span).with_label(row.reason).with_help(row.help));
}

}  // namespace

ProgressReads::ProgressReads(const syntax::ParseOutput& tree, const Resolution& resolution)
    : by_extent_(model_advances_by_extent(tree, resolution)) {}

void ProgressReads::check_block(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block) const {
  for (const UnreadByProgress& row : unread_by_progress) {
    if (row.kind != kind.kind || !unread_when(row, by_extent_)) continue;
    if (!row.key) {
      warn_unread(context, anchor_span(block), row);
      continue;
    }
    for (const syntax::Statement& statement : block.statements) {
      if (key_is(statement, *row.key)) warn_unread(context, syntax::key_span(statement), row);
    }
  }
}

}  // namespace ovm::sema
