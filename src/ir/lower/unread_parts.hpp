#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/span.hpp"
#include "ir/lower/read_ledger.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/schema/statement_key.hpp"
#include "syntax/tree.hpp"

namespace ovm::ir {

// What lowering deliberately leaves unread, each with its reason: a whole kind (no key), the
// statements of one key, one modifier word with the value after it, or every statement after
// a block's first. What lowering reads and the run then leaves unread under a progress is
// `sema::unread_by_progress`, held to the graph by unread_fields.hpp.
struct LeftUnread {
  sema::BlockKind kind;
  std::optional<sema::Key> key{};
  std::string_view modifier{};
  bool after_the_first = false;
  std::string_view reason{};
};

inline constexpr auto left_unread = std::to_array<LeftUnread>({
    {.kind = sema::BlockKind::Law, .reason = "no pass lowers it: the model requires the extended profile, which the run refuses"},
    {.kind = sema::BlockKind::Rayleigh, .reason = "no pass lowers it: the model requires the extended profile, which the run refuses"},
    {.kind = sema::BlockKind::Adsorption, .reason = "no pass lowers it: the model requires the extended profile, which the run refuses"},
    {.kind = sema::BlockKind::Exchange, .reason = "no pass lowers it: the model requires the extended profile, which the run refuses"},
    {.kind = sema::BlockKind::Solution, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Initial, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Dataset, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Fit, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::MonteCarlo, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Sensitivity, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Plot, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Report, .reason = "a reserved kind: its statements are not specified, and the run refuses it"},
    {.kind = sema::BlockKind::Title, .after_the_first = true,
     .reason = "the title is the block's first line; the lines under it are notes for the reader"},
    {.kind = sema::BlockKind::Process, .key = sema::Key::Law,
     .reason = "names a LAW block, which only the extended profile has and the run refuses"},
    {.kind = sema::BlockKind::Standard, .key = sema::Key::Standard, .modifier = "ratio",
     .reason = "the checks match it against the ratio that uses the standard; the standard itself is one number"},
});

// A part of the tree that lowering was given and made nothing of: a statement, one of its
// values or its unit.
struct UnreadPart {
  diagnostics::Span span;
  std::string_view part;  // "statement", "value" or "unit"
};

// Every part of the blocks that the ledger does not hold and `left_unread` does not excuse, in
// source order. `kinds` holds each block's kind, null where none matched.
std::vector<UnreadPart> unread_parts(const std::vector<syntax::Block>& blocks,
                                     std::span<const sema::BlockSpec* const> kinds, const ReadLedger& ledger);

// "line 4 column 13": where a part of the source starts.
std::string part_location(const diagnostics::Span& span, const diagnostics::SourceFile& source);
// The first line of the part's text as written, without trailing blanks.
std::string_view part_first_line(const diagnostics::Span& span, const diagnostics::SourceFile& source);

// "line 4 column 13: value `20`": where the part is, what it is and its text as written.
std::string unread_part_text(const UnreadPart& part, const diagnostics::SourceFile& source);

}  // namespace ovm::ir
