/*
 * Reads the unit a UNITS statement names: a unit written after the key comes first, else a leading
 * name.
 */
#include "sema/read/units_statement.hpp"

#include "sema/read/tree_readers.hpp"

namespace ovm::sema {

std::optional<NamedUnit> units_statement_unit(const syntax::Statement& statement) {
  const std::optional<syntax::ValuesBody> body = values_body(statement);
  if (!body) return std::nullopt;
  if (body->unit != nullptr) return NamedUnit{body->unit->text(), body->unit->span};
  // An empty body, or a first value that is no name, gives none.
  if (body->values.empty() || body->values.front().kind != syntax::ValueKind::Identifier) return std::nullopt;
  return NamedUnit{value_text(body->values.front()), body->values.front().span};
}

}  // namespace ovm::sema
