/*
 * Marks a statement and every part of its body in the ledger, recursing through nested bodies, so
 * that a reader taking a whole line leaves none of it unread; an assignment or a condition marks
 * only its unit.
 */
#include "ir/lower/read_ledger.hpp"

#include <variant>

namespace ovm::ir {

void ReadLedger::mark_whole(const syntax::Statement& statement) {
  mark(statement);
  syntax::StatementBody body = statement.body();
  if (const auto* values = std::get_if<syntax::ValuesBody>(&body)) {
    for (const syntax::Value& value : values->values) mark(value);
    // The unit overload of mark skips a null pointer, so a body written without a unit needs no
    // test here.
    mark(values->unit);
  } else if (const auto* assignment = std::get_if<syntax::AssignmentBody>(&body)) {
    mark(assignment->unit);
  } else if (const auto* list = std::get_if<syntax::ListBody>(&body)) {
    for (const syntax::Value& item : list->items) mark(item);
  } else if (const auto* condition = std::get_if<syntax::ConditionBody>(&body)) {
    mark(condition->unit);
  } else if (const auto* nested = std::get_if<syntax::NestedBody>(&body)) {
    for (const syntax::Statement& inner : nested->statements) mark_whole(inner);
  }
}

}  // namespace ovm::ir
