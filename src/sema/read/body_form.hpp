#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_schema.hpp"
#include "sema/schema/property_schema.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// How a statement's body is written, as the parser tells the forms apart. Lowering reads each
// statement in one form only, so the checks accept that form and refuse every other: a form
// lowering passes over would leave the model short of what was written.
enum class BodyForm : std::uint8_t {
  Values,           // key value... [unit]
  Assignment,       // key = expression [unit]
  NamedAssignment,  // key name = expression [unit]
  List,             // key [a, b]
  Condition,        // key expression op expression [unit]
  Nested,           // key, then indented lines
};

// Asked of nearly every line, so inline, and told from the body's kind without building it.
inline BodyForm written_form(const syntax::Statement& statement) {
  switch (statement.body_index()) {
    case syntax::variant_index_of<syntax::AssignmentBody>:
      return statement.assignment()->target != nullptr ? BodyForm::NamedAssignment : BodyForm::Assignment;
    case syntax::variant_index_of<syntax::ListBody>: return BodyForm::List;
    case syntax::variant_index_of<syntax::ConditionBody>: return BodyForm::Condition;
    case syntax::variant_index_of<syntax::NestedBody>: return BodyForm::Nested;
    default: return BodyForm::Values;
  }
}

// The form a statement of a property takes: its shape says it.
constexpr BodyForm form_of(StatementShape shape) {
  switch (shape) {
    case StatementShape::List: return BodyForm::List;
    case StatementShape::Condition: return BodyForm::Condition;
    case StatementShape::Law: return BodyForm::Nested;
    case StatementShape::Plain:
    case StatementShape::Reference:
    case StatementShape::NamedNumber: return BodyForm::Values;
  }
  return BodyForm::Values;
}

// The form of each line of an inline law, and of each PARAMETERS statement.
inline constexpr BodyForm expression_form = BodyForm::Assignment;
// The form of a block-local `parameter` line.
inline constexpr BodyForm local_parameter_form = BodyForm::NamedAssignment;

// The property a statement of `kind` belongs to: a two-word label (law file, input file) is
// tried before the key alone. Null when the key is no property of the kind.
const PropertySpec* statement_property(const BlockSpec& kind, const syntax::Statement& statement);

// Whether statements of the block may define parameters: PARAMETERS, and a named block of a
// kind with local ones. The statements of other blocks need not be read.
bool defines_parameters(const BlockSpec& kind, const syntax::Block& block);

// Whether the statement is a block-local `parameter` line of the kind. Asked of nearly every
// statement, so inline.
inline bool is_local_parameter_line(const BlockSpec& kind, const syntax::Statement& statement) {
  return kind.local_parameters && statement.key().kind == syntax::StatementKey::Kind::Word &&
         key_is(statement, Key::Parameter);
}

// Where a top-level statement of a block of `kind` stands: whether the kind's statements are
// checked at all (not for the reserved kinds, title and law bodies), the property its key
// names, and the form it must be written in. No form when the block refuses the statement
// whatever its form: a key that is no property, a line the kind does not take.
struct StatementPlace {
  bool checked = false;
  const PropertySpec* property = nullptr;
  std::optional<BodyForm> form;
};

StatementPlace place_of(const BlockSpec& kind, const syntax::Statement& statement);

// Whether later passes read the statement: it stands in the form its place requires. A refused
// statement is reported once, where its form is checked, and not looked into any further.
inline bool form_is_read(const StatementPlace& place, const syntax::Statement& statement) {
  return place.form == written_form(statement);
}

// The one line of an inline law that lowering reads: the first, when it assigns a law target
// in the expression form. Null otherwise (the checks report why).
const syntax::Statement* read_law_line(const syntax::NestedBody& law);

// How messages name a form: as found ("an assignment") and as asked for ("its value after
// the key"), with a help that shows it written for the key.
struct BodyFormText {
  std::string_view found;
  std::string_view wanted;
  std::string_view help;  // "{}" stands for the key as written
};

const BodyFormText& form_text(BodyForm form);

}  // namespace ovm::sema
