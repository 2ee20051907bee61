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
  met_.reserve(blocks_of_kinds(resolution, {BlockKind::Fractionation, BlockKind::Kinetics}));
}

void AttachedBlocks::meet_block(const BlockSpec& kind, const syntax::Block& block) {
  if (std::optional<Attachment> attachment = attachment_of(block, kind.kind)) {
    met_.push_back(Met{attachment_hash(*attachment), static_cast<std::uint32_t>(&block - tree_.blocks.data())});
  }
}

void AttachedBlocks::finish(ValidationContext& context) const {
  auto attachment_at = [&](std::uint32_t place) {
    return attachment_of(tree_.blocks[place], resolution_.blocks[place].spec->kind);
  };
  // Found by their attachment's hash; the blocks come in file order, so each second block is
  // reported in the order written.
  NameIndex by_attachment;  // positions in `met_` of the first block of each attachment
  by_attachment.reserve(met_.size());
  for (std::size_t i = 0; i < met_.size(); ++i) {
    const Met& met = met_[i];
    std::optional<Attachment> attachment;
    auto same = [&](std::size_t at) {
      if (!attachment) attachment = attachment_at(met.place);
      return attachment_at(met_[at].place) == attachment;
    };
    if (std::optional<std::size_t> first = by_attachment.find(met.hash, same)) {
      report_second(context, *attachment, tree_.blocks[met.place], tree_.blocks[met_[*first].place]);
      continue;
    }
    by_attachment.add(met.hash, i);
  }
}

}  // namespace ovm::sema
