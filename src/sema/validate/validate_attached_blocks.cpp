#include "sema/validate/validate_attached_blocks.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "sema/names/name_index.hpp"
#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_table.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// What a block attaches to: the process it names and, for a fractionation, the isotope system
// as written (lowering finds the system by its notation); empty for kinetics.
struct Attachment {
  BlockKind kind;
  std::string_view process;
  std::string_view isotope;

  friend bool operator==(const Attachment&, const Attachment&) = default;
};

std::uint32_t attachment_hash(const Attachment& key) {
  return (NameIndex::hash(key.process) * 31u + NameIndex::hash(key.isotope)) ^ static_cast<std::uint32_t>(key.kind);
}

// The attachment of a FRACTIONATION or KINETICS block, when it has one to compare: a
// fractionation without an isotope ratio is refused for that and attaches nothing.
std::optional<Attachment> attachment_of(const syntax::Block& block, BlockKind kind) {
  if (!block.name()) return std::nullopt;
  if (kind == BlockKind::Kinetics) return Attachment{kind, block.name()->text, {}};
  if (kind != BlockKind::Fractionation) return std::nullopt;
  // The isotope lowering reads: the last `isotope` line's.
  const syntax::Value* isotope = counted_value(block, Key::Isotope);
  if (!is_kind(isotope, syntax::ValueKind::Ratio)) return std::nullopt;
  return Attachment{kind, block.name()->text, value_text(*isotope)};
}

void report_second(ValidationContext& context, const Attachment& attachment, const syntax::Block& second,
                   const syntax::Block& first) {
  bool kinetics = attachment.kind == BlockKind::Kinetics;
  std::string label = kinetics ? diagnostics::fill_message("`{}` already has a KINETICS block", {attachment.process})
                               : diagnostics::fill_message("`{}` already has a FRACTIONATION block for {}",
                                                           {attachment.process, attachment.isotope});
  std::string_view help = kinetics ? "a process follows one rate law: keep one of the two blocks"
                                   : "a process fractionates an isotope system by one factor: keep one of the two blocks";
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV105, second.keyword_span)
                                           .with_label(std::move(label))
                                           .with_note(first.keyword_span, "first given here")
                                           .with_help(help));
}

}  // namespace

void check_attached_blocks(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution) {
  auto attachment_at = [&](std::size_t i) -> std::optional<Attachment> {
    const BlockSpec* kind = resolution.blocks[i].spec;
    return kind == nullptr ? std::nullopt : attachment_of(tree.blocks[i], kind->kind);
  };
  // The blocks that attach to something, found by their attachment's hash: a model attaches a
  // block or two to each of its processes, so the index takes a few words a block. Blocks are
  // met in file order, so each second block is reported in the order written.
  std::size_t count = 0;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    count += kind != nullptr && (kind->kind == BlockKind::Fractionation || kind->kind == BlockKind::Kinetics) ? 1 : 0;
  }
  std::vector<std::size_t> attached;  // the blocks' places in the tree
  attached.reserve(count);
  NameIndex by_attachment;
  by_attachment.reserve(count);
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    std::optional<Attachment> attachment = attachment_at(i);
    if (!attachment) continue;
    std::uint32_t hash = attachment_hash(*attachment);
    std::optional<std::size_t> first =
        by_attachment.find(hash, [&](std::size_t at) { return attachment_at(attached[at]) == attachment; });
    if (first) {
      report_second(context, *attachment, tree.blocks[i], tree.blocks[attached[*first]]);
      continue;
    }
    by_attachment.add(hash, attached.size());
    attached.push_back(i);
  }
}

}  // namespace ovm::sema
