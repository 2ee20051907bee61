/*
 * Turns syntax values into the strings, numbers, base-unit quantities and expressions the graph
 * holds, marking on context.read only the parts that were actually used.
 * gather_parameter_definitions fills context.parameter_definitions and its hash index once;
 * named_number, quantity_to_base and named_quantity then resolve a name through
 * parameter_definition, so a name is found only after that gathering. Units come from a written
 * unit, from context.unit_defaults or from a parameter's own unit, and are brought to base through
 * sema::find_unit and sema::to_base. A failed read returns nullopt and leaves its parts unread.
 */
#include "ir/lower/lower_values.hpp"

#include <variant>

#include "ir/graph/debug_number.hpp"
#include "ir/lower/lower_expr.hpp"
#include "sema/read/body_form.hpp"
#include "sema/read/constant_expression.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/named_unit.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/read/unit_defaults.hpp"
#include "sema/read/visible_definition.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::ir {

using syntax::ValueKind;

// A number is printed from its parsed value, a qualified name joins its parts with dots (parts
// `a`, `b` give `a.b`), an unreadable value gives nothing and any other kind gives its text.
std::optional<std::string> value_string(const syntax::Value& value) {
  switch (value.kind) {
    case ValueKind::Number: {
      return debug_number_text(value.number());
    }
    case ValueKind::Qualified: {
      std::span<const std::string_view> parts = value.parts();
      std::string joined;
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += '.';
        joined += parts[i];
      }
      return joined;
    }
    case ValueKind::Unreadable:
      return std::nullopt;
    default: return std::string(value.text());
  }
}

// Unlike read_text, this marks nothing as read.
std::optional<std::string> first_value_string(const syntax::Statement& statement) {
  const syntax::Value* first = sema::first_value(statement);
  if (first == nullptr) return std::nullopt;
  return value_string(*first);
}

std::optional<std::string> read_text(const LoweringContext& context, const syntax::Statement& statement) {
  const syntax::Value* first = sema::first_value(statement);
  if (first == nullptr) return std::nullopt;
  std::optional<std::string> text = value_string(*first);
  // Marked only when text came out, so an unreadable first value leaves the statement unread.
  if (text) mark_read(context, statement, *first);
  return text;
}

std::optional<std::string> read_last_text(const LoweringContext& context, const syntax::Statement& statement) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  if (!body || body->values.empty()) return std::nullopt;
  // Only the last value is taken: for `input file x.pqi` that is `x.pqi`.
  std::optional<std::string> text = value_string(body->values.back());
  // The words before the path are the label of the two-word form.
  if (text) context.read.mark_whole(statement);
  return text;
}

namespace {

// Returns the first Number, skipping any words before it; nullptr when there is none.
const syntax::Value* first_number_value(const syntax::ValuesBody& body) {
  for (const syntax::Value& value : body.values) {
    if (value.kind == ValueKind::Number) return &value;
  }
  return nullptr;
}

}  // namespace

void mark_read(const LoweringContext& context, const syntax::Statement& statement, const syntax::Value& value) {
  context.read.mark(statement);
  context.read.mark(value);
}

namespace {

// With no written unit, a leading identifier is the unit word itself when leading_word is set;
// otherwise sema::number_unit picks from the written unit, the unit defaults and the dimension,
// and its absence gives nullopt.
std::optional<std::string> unit_name_for(const LoweringContext& context, const syntax::ValuesBody& body,
                                         std::string_view dimension, bool leading_word) {
  if (!body.unit && leading_word && !body.values.empty() && body.values.front().kind == ValueKind::Identifier) {
    return std::string(sema::value_text(body.values.front()));
  }
  std::optional<std::string_view> unit = sema::number_unit(body.unit, context.unit_defaults, dimension);
  if (!unit) return std::nullopt;
  return std::string(*unit);
}

}  // namespace

namespace {

// Expects a statement that has an assignment body; it dereferences without a check.
const syntax::AssignmentBody& assignment_of(const ParameterDefinition& definition) {
  return *definition.statement->assignment();
}

// A block-local definition is named by its assignment target, a top-level one by its statement
// key.
std::string_view defined_name(const ParameterDefinition& definition) {
  return definition.owner ? assignment_of(definition).target->text : definition.statement->key().text();
}

// Whether the definition at a position has this owner and name.
auto is_definition_of(const std::vector<ParameterDefinition>& definitions, std::optional<std::string_view> owner,
                      std::string_view name) {
  // The lambda keeps a reference to the vector, so it must be used before the vector is changed or
  // destroyed.
  return [&definitions, owner, name](std::uint32_t position) {
    const ParameterDefinition& definition = definitions[position];
    // Owned and unowned definitions never match each other, even under the same name.
    if ((definition.owner != nullptr) != owner.has_value()) return false;
    return (!owner || definition.owner->name()->text == *owner) && defined_name(definition) == name;
  };
}

const syntax::AssignmentBody* find_definition(const LoweringContext& context, std::optional<std::string_view> owner,
                                              std::string_view name) {
  // Most models have no block-local parameters: their blocks need not look for one.
  if (owner && !context.any_owned_definition) return nullptr;
  // Candidates come from the hash of owner and name, and is_definition_of confirms each one, since
  // different names can share a hash.
  std::optional<std::uint32_t> at =
      find_recent(context.definitions_by_name, context.recent_definition, context.parameter_definitions.size(),
                  owned_name_hash(owner, name), is_definition_of(context.parameter_definitions, owner, name));
  if (!at) return nullptr;
  return &assignment_of(context.parameter_definitions[*at]);
}

void define(LoweringContext& context, ParameterDefinition definition) {
  std::optional<std::string_view> owner;
  if (definition.owner) owner = definition.owner->name()->text;
  std::string_view name = defined_name(definition);
  std::uint32_t hash = owned_name_hash(owner, name);
  auto matches = is_definition_of(context.parameter_definitions, owner, name);
  // A second definition of the same owner and name replaces the first in place: `k = 1` then `k =
  // 2` leaves one entry holding the second, at the first one's position.
  if (std::optional<std::uint32_t> at = context.definitions_by_name.find(hash, matches)) {
    context.parameter_definitions[*at] = definition;
    return;
  }
  // The new position is the size before the push, which is where push_back puts the definition.
  context.definitions_by_name.add(hash, context.parameter_definitions.size());
  context.parameter_definitions.push_back(definition);
  // Switches on the owned lookups that find_definition otherwise skips.
  if (owner) context.any_owned_definition = true;
}

}  // namespace

// sema::visible_definition decides which scopes to try and in what order, calling the lambda with
// each; an absent owner is passed on as no scope.
const syntax::AssignmentBody* parameter_definition(const LoweringContext& context, const std::optional<std::string>& owner,
                                                   std::string_view name) {
  std::optional<std::string_view> scope;
  if (owner) scope = *owner;
  return sema::visible_definition(scope, [&](std::optional<std::string_view> in) { return find_definition(context, in, name); });
}

std::optional<NamedNumber> named_number(const LoweringContext& context, const syntax::Value& value,
                                        const std::optional<std::string>& owner) {
  // Only an identifier can name a parameter; a number or other value gives nullopt.
  if (value.kind != ValueKind::Identifier) return std::nullopt;
  std::string_view name = sema::value_text(value);
  const syntax::AssignmentBody* found = parameter_definition(context, owner, name);
  if (found == nullptr) return std::nullopt;
  const syntax::AssignmentBody& assignment = *found;
  // Only a definition whose expression sema can evaluate as a constant gives a number; anything
  // else is left to other readers.
  std::optional<double> number = sema::constant_expression_value(*assignment.expr);
  if (!number) return std::nullopt;
  // Without a unit of its own the number is kept as written and carries no dimension, leaving the
  // caller to apply one.
  if (sema::named_unit(assignment, nullptr) != sema::NamedUnitSource::Own) {
    context.read.mark(value);
    return NamedNumber{*number, std::nullopt, found};
  }
  // With its own unit the number is converted to base and carries that unit's dimension; an
  // unknown unit gives nullopt and leaves the value unread.
  std::optional<sema::UnitMatch> unit = sema::find_unit(assignment.unit->text());
  if (!unit) return std::nullopt;
  context.read.mark(value);
  return NamedNumber{sema::to_base(unit->unit, *number), unit->dimension.name, found};
}

void gather_parameter_definitions(LoweringContext& context, std::span<const sema::ParameterLine> lines) {
  // Room for every definition at once: an index that grows places every name again.
  context.parameter_definitions.reserve(lines.size());
  context.definitions_by_name.reserve(lines.size());
  // Lines are defined in order, so a later repeat of a name replaces the earlier one.
  for (const sema::ParameterLine& line : lines) define(context, ParameterDefinition{line.statement, line.owner});
}

std::optional<double> number_or_name(const LoweringContext& context, const syntax::Value& value,
                                     const std::optional<std::string>& owner) {
  // A name is tried first, so an identifier that names a constant parameter wins over any other
  // reading of it.
  if (std::optional<NamedNumber> named = named_number(context, value, owner)) return named->value;
  std::optional<double> number = sema::value_number(value);
  // The graph holds no number the checks refuse as too large or too small to hold.
  if (!number || sema::unheld(*number)) return std::nullopt;
  context.read.mark(value);
  return number;
}

std::optional<double> main_number(const LoweringContext& context, const syntax::Statement& statement,
                                  const std::optional<std::string>& owner, bool (*keep)(double)) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  if (!body) return std::nullopt;
  // The graph holds no number the checks refuse as too large or too small to hold.
  auto kept = [keep](double number) { return !sema::unheld(number) && (keep == nullptr || keep(number)); };
  const syntax::Value* first = body->values.empty() ? nullptr : &body->values.front();
  if (first != nullptr) {
    // Only a first value that names a constant parameter is taken as a name; its number is used as
    // defined, without the written unit.
    if (std::optional<NamedNumber> named = named_number(context, *first, owner)) {
      if (!kept(named->value)) return std::nullopt;
      context.read.mark(statement);
      return named->value;
    }
  }
  // Otherwise the first literal number anywhere in the body is used, so words before it are passed
  // over.
  const syntax::Value* value = first_number_value(*body);
  if (value == nullptr) return std::nullopt;
  double number = value->number();
  // The units these statements take are their dimension's base unit, so the number stands.
  const syntax::UnitExpr* unit = body->unit;
  if (unit != nullptr) {
    std::optional<sema::UnitMatch> match = sema::find_unit(unit->text());
    if (!match) return std::nullopt;
    // A written unit is converted to base; an unknown one gives nullopt rather than a number in
    // the wrong unit.
    number = sema::to_base(match->unit, number);
  }
  if (!kept(number)) return std::nullopt;
  context.read.mark(unit);
  mark_read(context, statement, *value);
  return number;
}

// The number comes either from a constant parameter named first or from the first literal number,
// in the unit chosen by unit_name_for for this dimension; all parts are marked only on success.
std::optional<double> quantity_to_base(const LoweringContext& context, const syntax::Statement& statement,
                                       std::string_view dimension, const std::optional<std::string>& owner) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  if (!body) return std::nullopt;
  std::optional<double> number;
  const syntax::Value* number_value = nullptr;
  std::optional<std::string> unit;
  const syntax::Value* front = body->values.empty() ? nullptr : &body->values.front();
  std::optional<NamedNumber> named = front ? named_number(context, *front, owner) : std::nullopt;
  // A parameter with its own unit is already in base units, so it is returned as it stands.
  if (named && sema::named_unit(*named->definition, body->unit) == sema::NamedUnitSource::Own) {
    // The parameter's own unit has converted it already; a second unit has no meaning.
    if (body->unit) return std::nullopt;
    context.read.mark(statement);
    return named->value;
  }
  // A named number takes a written or default unit only; the leading word is the name, so it
  // cannot also be the unit.
  if (named) {
    number = named->value;
    unit = unit_name_for(context, *body, dimension, false);
  } else {
    // With no name, a leading identifier may be the unit word and the first literal number is the
    // amount.
    number_value = first_number_value(*body);
    if (number_value != nullptr) number = sema::value_number(*number_value);
    unit = unit_name_for(context, *body, dimension, true);
  }
  // Any missing part fails the whole quantity, leaving every part unread.
  if (!number || !unit) return std::nullopt;
  std::optional<sema::UnitMatch> match = sema::find_unit(*unit);
  if (!match) return std::nullopt;
  double base = sema::to_base(match->unit, *number);
  // The graph holds no number the checks refuse as too large or too small to hold.
  if (sema::unheld(*number) || sema::unheld(base)) return std::nullopt;
  // Marked only once the quantity is known: a part read and then dropped stays unread.
  context.read.mark(statement);
  context.read.mark(body->unit);
  if (number_value != nullptr) context.read.mark(*number_value);
  // A leading unit word, when that is where the unit came from.
  if (!named && !body->unit && front != nullptr && front->kind == ValueKind::Identifier) context.read.mark(*front);
  return base;
}

// Folds a chain of Unary nodes around a Constant into one value: two Unary layers over 3 give 3,
// one gives -3; any other node gives nullopt.
std::optional<double> lowered_constant(const Expr& expr) {
  // A loop, not recursion: a hand-built graph may nest negations to any depth.
  bool negated = false;
  const Expr* node = &expr;
  while (const auto* unary = std::get_if<Expr::Unary>(&node->kind)) {
    negated = !negated;
    node = unary->operand.get();
  }
  const auto* constant = std::get_if<Expr::Constant>(&node->kind);
  if (constant == nullptr) return std::nullopt;
  return negated ? -constant->value : constant->value;
}

// Keep means the unit needs no scaling, so there is no operator to build.
std::optional<BinaryOp> scaling_operator(const sema::UnitScaling& scaling) {
  switch (scaling.op) {
    case sema::UnitScaling::Op::Multiply: return BinaryOp::Multiply;
    case sema::UnitScaling::Op::Divide: return BinaryOp::Divide;
    case sema::UnitScaling::Op::Keep: break;
  }
  return std::nullopt;
}

namespace {

// A constant folds to its base value now; any other expression is wrapped as expr op by, then plus
// offset, so a Multiply-by-2 unit with offset 0 gives expr * 2.
Expr converted(Expr expr, const sema::UnitDef& unit) {
  if (std::optional<double> value = lowered_constant(expr)) return constant_expr(sema::to_base(unit, *value));
  // Any other expression is converted when the run computes it, by the same rule.
  sema::UnitScaling scaling = sema::scaling_of(unit);
  if (std::optional<BinaryOp> op = scaling_operator(scaling)) {
    expr = binary_expr(*op, std::move(expr), constant_expr(scaling.by));
  }
  if (scaling.offset != 0) expr = binary_expr(BinaryOp::Add, std::move(expr), constant_expr(scaling.offset));
  return expr;
}

}  // namespace

// A missing or unknown unit returns the expression unchanged and leaves the unit unread.
Expr with_written_unit(const LoweringContext& context, Expr expr, const syntax::UnitExpr* unit) {
  if (unit == nullptr) return expr;
  std::optional<sema::UnitMatch> match = sema::find_unit(unit->text());
  if (!match) return expr;
  context.read.mark(unit);
  return converted(std::move(expr), match->unit);
}

// Builds an expression for a parameter named first in the statement, converted according to where
// its unit comes from; nullopt when the first value is not a known parameter or the unit cannot be
// resolved.
std::optional<Expr> named_quantity(const LoweringContext& context, const syntax::Statement& statement,
                                   std::string_view dimension, const std::string& owner) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  const syntax::Value* first = body && !body->values.empty() ? &body->values.front() : nullptr;
  if (!sema::is_kind(first, ValueKind::Identifier)) return std::nullopt;
  std::string_view name = sema::value_text(*first);
  std::optional<ParameterId> id = lookup_parameter(context, name, owner);
  if (!id) return std::nullopt;
  const syntax::AssignmentBody* definition = parameter_definition(context, owner, name);
  // A backend value has no definition here: it is computed in base units, as an expression is.
  sema::NamedUnitSource source = sema::NamedUnitSource::Base;
  if (definition != nullptr) source = sema::named_unit(*definition, body->unit);
  // A base-unit name with a written unit is treated as written, so the unit still converts it.
  if (source == sema::NamedUnitSource::Base && body->unit) source = sema::NamedUnitSource::Written;
  Expr value = parameter_expr(*id);
  switch (source) {
    case sema::NamedUnitSource::Own:
      // Its own unit has converted it already; a second one has no meaning.
      if (body->unit) return std::nullopt;
      break;
    case sema::NamedUnitSource::Written: {
      // Checked here because with_written_unit would return an unknown unit's value unconverted
      // instead of failing.
      std::optional<sema::UnitMatch> match = sema::find_unit(body->unit->text());
      if (!match) return std::nullopt;
      value = with_written_unit(context, std::move(value), body->unit);
      break;
    }
    case sema::NamedUnitSource::Implied: {
      // An implied unit comes from the defaults for this dimension, never from a leading word.
      std::optional<std::string> unit = unit_name_for(context, *body, dimension, false);
      std::optional<sema::UnitMatch> match = unit ? sema::find_unit(*unit) : std::nullopt;
      if (!match) return std::nullopt;
      value = converted(std::move(value), match->unit);
      break;
    }
    case sema::NamedUnitSource::Base:
      // Records the dimension the parameter was read in; try_emplace keeps the first one recorded
      // for an id.
      if (dimension != "dimensionless") context.read_dimensions.try_emplace(id->index, dimension);
      break;
  }
  mark_read(context, statement, *first);
  return value;
}

// Unreadable values are skipped and stay unread; each other value adds its text and is marked.
std::vector<std::string> collect_value_texts(const LoweringContext& context, std::span<const syntax::Value> values) {
  std::vector<std::string> texts;
  for (const syntax::Value& value : values) {
    if (std::optional<std::string> text = value_string(value)) {
      context.read.mark(value);
      texts.push_back(std::move(*text));
    }
  }
  return texts;
}

namespace {

// The ids the values name; a value that names none stays unread.
template <typename Id>
std::vector<Id> collect_ids(const LoweringContext& context, std::span<const syntax::Value> values,
                            std::optional<Id> (*id_of)(const LoweringContext&, std::string_view)) {
  std::vector<Id> ids;
  for (const syntax::Value& value : values) {
    std::optional<std::string> text = value_string(value);
    // A value whose text names no id is skipped and stays unread.
    std::optional<Id> id = text ? id_of(context, *text) : std::nullopt;
    if (!id) continue;
    context.read.mark(value);
    ids.push_back(*id);
  }
  return ids;
}

}  // namespace

std::vector<ReservoirId> collect_reservoir_ids(const LoweringContext& context, std::span<const syntax::Value> values) {
  return collect_ids<ReservoirId>(context, values, reservoir_id_of);
}

std::vector<ProcessId> collect_process_ids(const LoweringContext& context, std::span<const syntax::Value> values) {
  return collect_ids<ProcessId>(context, values, process_id_of);
}

// Non-numbers and numbers the checks refuse are skipped and stay unread, so the list can be
// shorter than the values.
std::vector<double> collect_numbers(const LoweringContext& context, std::span<const syntax::Value> values) {
  std::vector<double> numbers;
  for (const syntax::Value& value : values) {
    std::optional<double> number = sema::value_number(value);
    if (!number || sema::unheld(*number)) continue;
    context.read.mark(value);
    numbers.push_back(*number);
  }
  return numbers;
}

}  // namespace ovm::ir
