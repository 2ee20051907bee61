/*
 * Matches each block header of a parsed model to its record in the block table. For each header it
 * reports an unknown keyword, a kind outside the chosen profile, a repeat of a kind that may
 * appear once, and a header identifier that is missing, unwanted or lower-case. `resolve_headers`
 * fills `resolution.blocks` with exactly one entry per tree block, in source order, so later
 * passes can read a block and its entry at the same position. An unknown keyword that is some
 * kind's statement key gets OV004 instead of OV003 with block-name suggestions.
 */
#include <array>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/names/suggest.hpp"
#include "sema/resolve/resolve_passes.hpp"
#include "sema/schema/block_table.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// A statement key written at column 0 reads as a header; saying so helps more than a
// suggestion of block names.
bool is_any_statement_key(std::string_view word) {
  // Every property of every kind is scanned under ASCII case folding, so a key belonging to any
  // kind counts, not only a key of the block above.
  for (const BlockSpec& kind : block_table) {
    for (const PropertySpec& property : kind.properties) {
      if (diagnostics::equals_ascii_folded(property.key, word)) return true;
    }
  }
  return false;
}

void report_unknown_header(const syntax::Block& block, diagnostics::Diagnostics& out) {
  if (is_any_statement_key(block.keyword())) {
    push_diagnostic(out, Diagnostic(DiagnosticCode::OV004, block.keyword_span)
                             .with_label("this is a statement key, not a block header")
                             .with_help("indent it to attach it to the block above"));
    // Returning here keeps each unknown header to a single diagnostic.
    return;
  }
  push_diagnostic(out, Diagnostic(DiagnosticCode::OV003, block.keyword_span)
                           .with_label("unknown block")
                           .with_help(unknown_name_help(block.keyword(), block_keywords)));
}

// An empty name is false; only ASCII a to z counts, so a name starting with a digit, an underscore
// or a non-ASCII byte passes.
bool starts_lower_ascii(std::string_view name) { return !name.empty() && name.front() >= 'a' && name.front() <= 'z'; }

void check_identifier(const syntax::Block& block, const BlockSpec& kind, diagnostics::Diagnostics& out) {
  // A missing name is reported only for kinds that take one (OV009); the return keeps the
  // capitalisation check from reading an absent name.
  if (!block.name()) {
    if (kind.takes_identifier) {
      push_diagnostic(out, Diagnostic(DiagnosticCode::OV009, block.keyword_span)
                               .with_label(diagnostics::fill_message("`{}` needs a name on its header line", {kind.name})));
    }
    return;
  }
  // A name on a kind that takes none gets OV001 at the name's span, and its capitalisation goes
  // unchecked.
  if (!kind.takes_identifier) {
    push_diagnostic(out, Diagnostic(DiagnosticCode::OV001, block.name()->span)
                             .with_label(diagnostics::fill_message("`{}` takes no identifier", {kind.name})));
    return;
  }
  if (starts_lower_ascii(block.name()->text)) {
    push_diagnostic(out, Diagnostic(DiagnosticCode::OV010, block.name()->span)
                             .with_label("entity names are capitalised, keywords are not"));
  }
}

}  // namespace

void resolve_headers(const syntax::ParseOutput& tree, Profile profile, Resolution& resolution) {
  diagnostics::Diagnostics& out = resolution.diagnostics;
  // Value-initialised to all false; a kind's flag sits at its record's place, found by pointer
  // difference below.
  std::array<bool, block_table.size()> seen{};  // by place in the block table
  resolution.blocks.reserve(tree.blocks.size());
  for (const syntax::Block& block : tree.blocks) {
    const BlockSpec* kind = find_block_spec(block.keyword());
    if (!kind) {
      report_unknown_header(block, out);
      // An empty entry keeps block and entry positions aligned; later passes skip entries with no
      // spec.
      resolution.blocks.push_back(BlockResolution{});
      continue;
    }
    // An equality test: the extended profile does not admit the identification kinds.
    if (!admits(profile, kind->profile)) {
      // A profile mismatch is reported but not skipped: the block is still checked for uniqueness
      // and identifier and gets its entry.
      push_diagnostic(
          out, Diagnostic(DiagnosticCode::OV005, block.keyword_span)
                   .with_label(diagnostics::fill_message("`{}` belongs to the {} profile", {kind->name, as_str(kind->profile)}))
                   .with_help(diagnostics::fill_message("admit it with `--profile {}`", {option_name(kind->profile)})));
    }
    // The record's offset in the table is its place, e.g. RESERVOIR's record at index 7 uses
    // `seen[7]`.
    bool& kind_seen = seen[static_cast<std::size_t>(kind - block_table.data())];
    // The first block of a kind only sets the flag; each later block of a non-repeatable kind gets
    // OV105, e.g. a second MODEL.
    if (!kind->repeatable && kind_seen) {
      push_diagnostic(out, Diagnostic(DiagnosticCode::OV105, block.keyword_span)
                               .with_label(diagnostics::fill_message("`{}` may appear only once", {kind->name})));
    }
    kind_seen = true;
    check_identifier(block, *kind, out);
    // The name is kept even where the kind takes none.
    resolution.blocks.push_back(BlockResolution{kind});
  }
}

}  // namespace ovm::sema
