/*
 * Places statements against a block kind's properties and tells which form each must take.
 * statement_property finds the spec, trying a two-word label before the key; place_of turns it
 * into the required BodyForm; read_law_line picks the one inline-law line lowering reads; and
 * form_text gives message wording indexed by BodyForm.
 */
#include "sema/read/body_form.hpp"

#include <algorithm>
#include <array>
#include <variant>

#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/builtins.hpp"

namespace ovm::sema {

const PropertySpec* statement_property(const BlockSpec& kind, const syntax::Statement& statement) {
  // Only kinds with a labelled property pay for reading the first value; for the others, the key
  // alone decides.
  const syntax::Value* first = has_labelled_property(kind) ? first_value(statement) : nullptr;
  if (is_kind(first, syntax::ValueKind::Identifier)) {
    if (const PropertySpec* labelled = find_property_by_label(kind, statement.key().text(), value_text(*first))) {
      return labelled;
    }
  }
  return find_property_spec(kind, statement.key().text());
}

StatementPlace place_of(const BlockSpec& kind, const syntax::Statement& statement) {
  // Unimplemented, content-line and law-body kinds get the default place: unchecked, with no
  // property and no form.
  if (!kind.implemented || kind.content_line || kind.law_body) return {};
  switch (statement.key().kind) {
    case syntax::StatementKey::Kind::Species:
      // Species and delta lines take values only in kinds that allow them; elsewhere they get no
      // form, so the line is refused.
      return {true, nullptr, kind.species_lines ? std::optional(BodyForm::Values) : std::nullopt};
    case syntax::StatementKey::Kind::Delta:
      return {true, nullptr, kind.delta_lines ? std::optional(BodyForm::Values) : std::nullopt};
    case syntax::StatementKey::Kind::Word: break;
  }
  // Comes before the property lookup: in an expressions-only kind, every word line must be an
  // assignment, whatever its key.
  if (kind.expressions_only) return {true, nullptr, expression_form};
  if (is_local_parameter_line(kind, statement)) return {true, nullptr, local_parameter_form};
  const PropertySpec* property = statement_property(kind, statement);
  if (property == nullptr) return {true, nullptr, std::nullopt};
  return {true, property, form_of(property->shape)};
}

const syntax::Statement* read_law_line(const syntax::NestedBody& law) {
  if (law.statements.empty()) return nullptr;
  const syntax::Statement& first = law.statements.front();
  if (written_form(first) != expression_form) return nullptr;
  bool target = std::any_of(inline_law_target_names.begin(), inline_law_target_names.end(),
                            [&](std::string_view name) { return key_is_word(first, name); });
  return target ? &first : nullptr;
}

namespace {

// In the order of BodyForm.
constexpr auto form_texts = std::to_array<BodyFormText>({
    {"values", "its value after the key", "write the value right after the key, with no `=`, brackets or indented lines"},
    {"an assignment", "`=` and an expression", "write `{} = expression`"},
    {"a named assignment", "a name, `=` and an expression", "write `{} name = expression`"},
    {"a list in brackets", "a list in brackets", "write `{} [A, B]`"},
    {"a comparison", "a comparison", "write `{} time >= 60 d`"},
    {"indented lines", "indented lines below it", "write one assignment on an indented line below, such as `epsilon = -3.0`"},
});

// Catches a BodyForm added without its text, since form_text indexes this array by the enumerator.
static_assert(form_texts.size() == static_cast<std::size_t>(BodyForm::Nested) + 1);

}  // namespace

bool defines_parameters(const BlockSpec& kind, const syntax::Block& block) {
  return kind.expressions_only || (kind.local_parameters && block.name());
}

const BodyFormText& form_text(BodyForm form) { return form_texts[static_cast<std::size_t>(form)]; }

}  // namespace ovm::sema
