/*
 * Walks every block of a known kind statement by statement, checking each statement, value and
 * unit against the ReadLedger and reporting those lowering never marked, unless the left_unread
 * table excuses them. A kind's excuses are gathered once into a KindExcuses and reused for each
 * later block of that kind. The findings are sorted by start byte, and part_location and
 * part_first_line turn a span into the text of each report.
 */
#include "ir/lower/unread_parts.hpp"

#include <algorithm>
#include <variant>

#include "sema/read/tree_readers.hpp"

namespace ovm::ir {
namespace {

// What the table says of one kind, found once per kind: a large model has many blocks of a few
// kinds, and most kinds have no entry.
struct KindExcuses {
  const sema::BlockSpec* kind = nullptr;
  // Set by an entry naming the kind with neither key nor modifier: no block of the kind is walked.
  bool whole = false;
  // Set by an entry like the title's: only the first statement of each block is walked.
  bool after_the_first = false;
  std::vector<const LeftUnread*> keys;  // the entries of a key or a modifier word
};

KindExcuses excuses_of(const sema::BlockSpec* kind) {
  KindExcuses excuses;
  excuses.kind = kind;
  for (const LeftUnread& entry : left_unread) {
    if (entry.kind != kind->kind) continue;
    // This flag is tested first, so such an entry never counts as whole even though it has no key
    // or modifier.
    if (entry.after_the_first) {
      excuses.after_the_first = true;
    } else if (!entry.key && entry.modifier.empty()) {
      excuses.whole = true;
    } else {
      excuses.keys.push_back(&entry);
    }
  }
  return excuses;
}

// Keys and modifier words are matched under ASCII case folding, as the checks match them.
bool excused(const KindExcuses& excuses, std::string_view key, std::string_view modifier) {
  // An entry without a key matches its modifier under any key; the statement-level call passes an
  // empty modifier, so it matches only entries with no modifier word.
  return std::any_of(excuses.keys.begin(), excuses.keys.end(), [&](const LeftUnread* entry) {
    return diagnostics::equals_ascii_folded(entry->modifier, modifier) &&
           (!entry->key || diagnostics::equals_ascii_folded(key, sema::key_text(*entry->key)));
  });
}

struct Walk {
  const ReadLedger& ledger;
  const KindExcuses& excuses;
  std::vector<UnreadPart>& found;

  void check(const diagnostics::Span& span, std::string_view part) {
    if (!ledger.was_read(span)) found.push_back(UnreadPart{span, part});
  }

  void values(std::string_view key, std::span<const syntax::Value> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const syntax::Value& value = values[i];
      // A value counts as a modifier only when it is an identifier; for values `ratio` and `0.5`
      // under an excused key, i goes from 0 to 2, so neither is checked.
      if (!excuses.keys.empty() && value.kind == syntax::ValueKind::Identifier &&
          excused(excuses, key, sema::value_text(value))) {
        ++i;  // the modifier's own value goes with it
        continue;
      }
      check(value.span, "value");
    }
  }

  void unit(const syntax::UnitExpr* unit) {
    if (unit != nullptr) check(unit->span, "unit");
  }

  // Nested bodies are as deep as the parser lets them be.
  void statement(const syntax::Statement& statement) {
    std::string_view key = statement.key().text();
    // A statement excused by its key is skipped with its whole body, nested lines included.
    if (!excuses.keys.empty() && excused(excuses, key, {})) return;
    check(statement.span, "statement");
    syntax::StatementBody body = statement.body();
    if (const auto* held = std::get_if<syntax::ValuesBody>(&body)) {
      values(key, held->values);
      unit(held->unit);
    } else if (const auto* assignment = std::get_if<syntax::AssignmentBody>(&body)) {
      unit(assignment->unit);
    } else if (const auto* list = std::get_if<syntax::ListBody>(&body)) {
      values(key, list->items);
    } else if (const auto* condition = std::get_if<syntax::ConditionBody>(&body)) {
      unit(condition->unit);
    } else if (const auto* nested = std::get_if<syntax::NestedBody>(&body)) {
      // The parameter named statement hides the member function, so the recursive call needs
      // this->.
      for (const syntax::Statement& inner : nested->statements) this->statement(inner);
    }
  }
};

}  // namespace

std::vector<UnreadPart> unread_parts(const std::vector<syntax::Block>& blocks,
                                     std::span<const sema::BlockSpec* const> kinds, const ReadLedger& ledger) {
  std::vector<UnreadPart> found;
  std::vector<KindExcuses> known;
  // Stops at the shorter of the two lists; a block with no matched kind is not walked.
  for (std::size_t i = 0; i < blocks.size() && i < kinds.size(); ++i) {
    if (kinds[i] == nullptr) continue;
    auto at = std::find_if(known.begin(), known.end(), [&](const KindExcuses& e) { return e.kind == kinds[i]; });
    // The reference taken from this entry is used only within the current pass of the loop, before
    // any later insert can move the entries.
    if (at == known.end()) at = known.insert(known.end(), excuses_of(kinds[i]));
    const KindExcuses& excuses = *at;
    if (excuses.whole) continue;
    std::span<const syntax::Statement> statements = blocks[i].statements;
    // A title-like block of five statements is cut to its first; an empty block stays empty.
    if (excuses.after_the_first && !statements.empty()) statements = statements.first(1);
    Walk walk{ledger, excuses, found};
    for (const syntax::Statement& statement : statements) walk.statement(statement);
  }
  // Sorting by start byte gives the findings in source order, whatever order the blocks were
  // walked in.
  std::sort(found.begin(), found.end(),
            [](const UnreadPart& a, const UnreadPart& b) { return a.span.start < b.span.start; });
  return found;
}

std::string part_location(const diagnostics::Span& span, const diagnostics::SourceFile& source) {
  diagnostics::LineColumn at = source.line_column(span.start);
  return "line " + std::to_string(at.line) + " column " + std::to_string(at.column);
}

std::string_view part_first_line(const diagnostics::Span& span, const diagnostics::SourceFile& source) {
  std::string_view text;
  // A span that is reversed or runs past the text yields an empty string.
  if (span.start <= span.end && span.end <= source.text.size()) {
    text = std::string_view(source.text).substr(span.start, span.end - span.start);
  }
  // A statement's span holds its nested lines: its first line says which it is.
  text = text.substr(0, std::min(text.find('\n'), text.size()));
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Traced: `step 2 d \r` followed by a nested line is cut at the newline, then the carriage
  // return and trailing blanks go, leaving `step 2 d`.
  return text;
}

std::string unread_part_text(const UnreadPart& part, const diagnostics::SourceFile& source) {
  // Unlike a lowering defect's text, the part's kind comes before its backticked text and nothing
  // follows it.
  return part_location(part.span, source) + ": " + std::string(part.part) + " `" +
         std::string(part_first_line(part.span, source)) + "`";
}

}  // namespace ovm::ir
