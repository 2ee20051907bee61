#include "sema/resolve/resolve_block_statements.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "sema/read/body_form.hpp"
#include "sema/read/line_value.hpp"
#include "sema/read/main_value.hpp"
#include "sema/resolve/resolve_expression.hpp"
#include "sema/resolve/resolve_statement_refs.hpp"
#include "sema/schema/block_table.hpp"

namespace ovm::sema {
namespace {

using syntax::Value;
using syntax::ValueKind;

struct StatementUses {
  const SymbolTable& symbols;
  diagnostics::Diagnostics& out;
  std::optional<std::string_view> scope;
  const PropertySpec* property;  // null when the key is no property of the kind
  std::string_view key;

  void values(const syntax::ValuesBody& body) const {
    if (!property || body.values.empty()) return;
    bool refers = property->shape == StatementShape::Reference || property->shape == StatementShape::NamedNumber;
    if (property->reference_kind && refers) {
      resolve_statement_refs(symbols, out, *property->reference_kind, body.values.front());
    }
    number_written_as_name(body);
  }

  // A number may be given by the name of a parameter (constant k): it is then read like a name
  // in an expression.
  void number_written_as_name(const syntax::ValuesBody& body) const {
    if (property->value_type != PropertyType::Number) return;
    std::size_t main = main_value_index(*property, key);
    if (main >= body.values.size()) return;
    const Value& value = body.values[main];
    if (value.kind != ValueKind::Identifier) return;
    resolve_number_name(symbols, out, scope, value.text(), value.span);
  }

  // A species or delta line may give its number as a name too, read as the checks read it.
  void line(const syntax::Statement& statement) const {
    // The value a line is read for is one of its own: most lines hold no name, and need no reading.
    auto is_name = [](const Value& value) { return value.kind == ValueKind::Identifier; };
    if (std::ranges::none_of(statement.values(), is_name)) return;
    const LineReading reading = read_line_value(statement);
    const auto* line = std::get_if<LineValue>(&reading);
    if (line == nullptr || line->value->kind != ValueKind::Identifier) return;
    resolve_number_name(symbols, out, scope, line->value->text(), line->value->span);
  }

  void list(const syntax::ListBody& body) const {
    if (!property || !property->reference_kind) return;
    for (const Value& item : body.items) resolve_statement_refs(symbols, out, *property->reference_kind, item);
  }
};

}  // namespace

const PropertySpec* resolve_block_statements(const SymbolTable& symbols, diagnostics::Diagnostics& out, const BlockSpec& kind,
                              std::optional<std::string_view> scope, const syntax::Statement& statement) {
  using KeyKind = syntax::StatementKey::Kind;
  const StatementPlace place = place_of(kind, statement);
  // A statement in a form its place does not take is reported by the checks, and nothing in
  // it is read: its names would only add findings about a line already refused.
  if (place.checked && !form_is_read(place, statement)) return place.property;
  const syntax::StatementKey key = statement.key();
  StatementUses uses{symbols, out, scope, place.property, key.text()};
  // Told by the body's kind, without building the body for the most common one.
  switch (statement.body_index()) {
    case syntax::variant_index_of<syntax::ValuesBody>:
      if (key.kind == KeyKind::Word) {
        uses.values(*statement.values_body());
      } else if (key.kind == KeyKind::Species ? kind.species_lines : kind.delta_lines) {
        uses.line(statement);
      }
      break;
    case syntax::variant_index_of<syntax::AssignmentBody>:
      resolve_expression(symbols, out, scope, *statement.assignment()->expr);
      break;
    case syntax::variant_index_of<syntax::ListBody>: uses.list(*syntax::body_as<syntax::ListBody>(statement)); break;
    case syntax::variant_index_of<syntax::ConditionBody>: {
      const syntax::Comparison& comparison = *syntax::body_as<syntax::ConditionBody>(statement)->comparison;
      resolve_expression(symbols, out, scope, *comparison.lhs);
      resolve_expression(symbols, out, scope, *comparison.rhs);
      break;
    }
    case syntax::variant_index_of<syntax::NestedBody>: {
      const syntax::NestedBody body = *syntax::body_as<syntax::NestedBody>(statement);
      if (place.checked) {
        // An inline law: lowering reads its one assignment.
        if (const syntax::Statement* line = read_law_line(body)) {
          resolve_expression(symbols, out, scope, *line->assignment()->expr);
        }
        break;
      }
      // Nesting is bounded by the parser, so this recursion is bounded too.
      for (const syntax::Statement& nested : body.statements) {
        resolve_block_statements(symbols, out, kind, scope, nested);
      }
      break;
    }
    default: break;
  }
  return place.property;
}

}  // namespace ovm::sema
