#include "sema/validate/validate_attached_blocks.hpp"

#include <algorithm>
#include <compare>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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
  auto attachment_at = [&](std::size_t i) -> std::optional<Attachment> {
    const BlockSpec* kind = resolution.blocks[i].spec;
    return kind == nullptr ? std::nullopt : attachment_of(tree.blocks[i], kind->kind);
  };
  // Every attachment by a hash of it and its block's position: a model attaches a block or two
  // to each of its processes, and a list of these takes a fraction of the memory a table of the
  // attachments would. Blocks of one hash are compared whole.
  struct Hashed {
    std::size_t hash;
    std::size_t block;
    auto operator<=>(const Hashed&) const = default;
  };
  std::vector<Hashed> hashed;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    if (std::optional<Attachment> attachment = attachment_at(i)) hashed.push_back(Hashed{AttachmentHash{}(*attachment), i});
  }
  std::sort(hashed.begin(), hashed.end());
  std::vector<std::pair<std::size_t, std::size_t>> repeated;  // a later block and the first of its attachment
  for (std::size_t start = 0; start < hashed.size();) {
    std::size_t end = start + 1;
    while (end < hashed.size() && hashed[end].hash == hashed[start].hash) ++end;
    for (std::size_t later = start + 1; later < end; ++later) {
      std::optional<Attachment> attachment = attachment_at(hashed[later].block);
      for (std::size_t first = start; first < later; ++first) {
        if (attachment_at(hashed[first].block) != attachment) continue;
        repeated.emplace_back(hashed[later].block, hashed[first].block);
        break;
      }
    }
    start = end;
  }
  // Reported in the order the later blocks come.
  std::sort(repeated.begin(), repeated.end());
  for (const auto& [later, first] : repeated) {
    report_second(context, *attachment_at(later), tree.blocks[later], tree.blocks[first]);
  }
}

}  // namespace ovm::sema
