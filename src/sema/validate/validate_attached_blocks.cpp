#include "sema/validate/validate_attached_blocks.hpp"

#include <functional>
#include <string_view>
#include <unordered_map>

#include "diagnostics/message_text.hpp"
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

struct AttachmentHash {
  std::size_t operator()(const Attachment& key) const {
    std::hash<std::string_view> hash;
    return (hash(key.process) * 31 + hash(key.isotope)) ^ static_cast<std::size_t>(key.kind);
  }
};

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
  std::unordered_map<Attachment, const syntax::Block*, AttachmentHash> first;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (kind == nullptr) continue;
    const syntax::Block& block = tree.blocks[i];
    std::optional<Attachment> attachment = attachment_of(block, kind->kind);
    if (!attachment) continue;
    auto [earlier, added] = first.emplace(*attachment, &block);
    if (!added) report_second(context, *attachment, block, *earlier->second);
  }
}

}  // namespace ovm::sema
