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

AttachedBlocks::AttachedBlocks(const syntax::ParseOutput& tree, const Resolution& resolution)
    : tree_(tree), resolution_(resolution) {
  // A model attaches a block or two to each of its processes: the index takes a few words a block.
  std::size_t count = 0;
  for (const BlockResolution& block : resolution.blocks) {
    count += block.spec != nullptr && (block.spec->kind == BlockKind::Fractionation || block.spec->kind == BlockKind::Kinetics);
  }
  attached_.reserve(count);
  by_attachment_.reserve(count);
}

void AttachedBlocks::check_block(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block) {
  std::optional<Attachment> attachment = attachment_of(block, kind.kind);
  if (!attachment) return;
  // The blocks met before, found by their attachment's hash; a second block is reported at its
  // header, in the order written.
  std::uint32_t hash = attachment_hash(*attachment);
  auto same = [&](std::size_t at) {
    std::uint32_t earlier = attached_[at];
    return attachment_of(tree_.blocks[earlier], resolution_.blocks[earlier].spec->kind) == attachment;
  };
  if (std::optional<std::size_t> first = by_attachment_.find(hash, same)) {
    return report_second(context, *attachment, block, tree_.blocks[attached_[*first]]);
  }
  by_attachment_.add(hash, attached_.size());
  attached_.push_back(static_cast<std::uint32_t>(&block - tree_.blocks.data()));
}

}  // namespace ovm::sema
