/*
 * Reads parameters as numbers for validation. find_parameter_definition finds a name's assignment,
 * scope first, and constant_expression_value decides whether an expression is a plain number.
 * check_named_number uses both for a parameter written as a statement's value: named_unit picks
 * which unit applies, and check_own_unit judges a parameter's own unit.
 * check_unit_after_expression walks an assignment's expression through name_with_own_unit, to
 * refuse a unit that would convert a parameter already given in one. All reports are pushed to
 * context.diagnostics.
 */
#include "sema/validate_named_numbers.hpp"

#include <string>
#include <variant>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/builtins.hpp"
#include "sema/unit_registry.hpp"
#include "sema/validate_facts.hpp"
#include "sema/validate_reading.hpp"
#include "sema/validate_units.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::SyntaxExpr;

// Builds one diagnostic with a single label and help text and pushes it.
void report(ValidationContext& context, DiagnosticCode code, diagnostics::Span span, std::string label,
            std::string help) {
  push_diagnostic(context.diagnostics, Diagnostic(code, span).with_label(label).with_help(help));
}

}  // namespace

const syntax::AssignmentBody* find_parameter_definition(const ValidationContext& context,
                                                        std::optional<std::string_view> scope, std::string_view name) {
  auto find = [&](std::string_view owner) -> const syntax::AssignmentBody* {
    // A position found for the owner indexes context.parameter_definitions.
    std::optional<std::size_t> at = parameter_position(context, owner, name);
    return at ? &context.parameter_definitions[*at].assignment() : nullptr;
  };
  // A definition in the statement's own block shadows one of the same name outside it.
  if (scope) {
    if (const syntax::AssignmentBody* own = find(*scope)) return own;
  }
  // The fallback lookup uses an empty owner view; it also runs when no scope is given.
  return find({});
}

std::optional<double> constant_expression_value(const SyntaxExpr& expression) {
  // A loop over the negations: nothing here recurses.
  bool negated = false;
  SyntaxExpr::Kind node = expression.kind();
  // Each Unary layer flips the sign: `--5` reads as 5 and `-5` as -5.
  while (const auto* unary = std::get_if<SyntaxExpr::Unary>(&node)) {
    negated = !negated;
    node = unary->operand->kind();
  }
  std::optional<double> value;
  // After the signs, only a number literal or a named constant counts. A parameter name, a call or
  // any binary expression gives nullopt, so `2 * 3` is not constant here.
  if (const auto* number = std::get_if<SyntaxExpr::Number>(&node)) value = number->value;
  if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&node)) {
    if (const NamedConstant* constant = find_named_constant(ident->name)) value = constant->value;
  }
  if (!value) return std::nullopt;
  return negated ? -*value : *value;
}

// A parameter set to another parameter's name is therefore not constant.
bool is_constant_expression(const SyntaxExpr& expression) { return constant_expression_value(expression).has_value(); }

NamedUnitSource named_unit(const syntax::AssignmentBody& definition, const syntax::UnitExpr* statement_unit) {
  // Precedence, for a parameter `k`: `k = 0.05 1/d` is Own whatever the statement writes; `k =
  // 0.05` with a unit after the name in the statement is Written; `k = 0.05` alone is Implied; `k
  // = a * b` with no unit anywhere is Base.
  if (definition.unit != nullptr) return NamedUnitSource::Own;
  if (statement_unit != nullptr) return NamedUnitSource::Written;
  return is_constant_expression(*definition.expr) ? NamedUnitSource::Implied : NamedUnitSource::Base;
}

namespace {

void check_own_unit(ValidationContext& context, const syntax::Value& name, const syntax::AssignmentBody& definition,
                    const syntax::UnitExpr* statement_unit, std::span<const std::string_view> dimensions) {
  std::string_view text = value_text(name);
  // A unit on both the definition and the statement is refused before the own unit is looked up.
  if (statement_unit != nullptr) {
    report(context, DiagnosticCode::OV204, statement_unit->span,
           diagnostics::fill_message("`{}` is given in `{}` already", {text, definition.unit->text()}),
           "write no unit after the name, or none after the parameter's value");
    return;
  }
  std::optional<UnitMatch> unit = unit_lookup(definition.unit->text());
  // An own unit the registry does not know returns without a report; a known one passes when its
  // dimension is one the statement measures.
  if (!unit || diagnostics::contains_str(unit->dimension.name, dimensions)) return;
  report(context, DiagnosticCode::OV204, name.span,
         diagnostics::fill_message("`{}` is given in `{}`, which measures {}, not {}",
                                   {text, definition.unit->text(), unit->dimension.name, joined_with_or(dimensions)}),
         "give the parameter a unit of what this statement measures");
}

}  // namespace

void check_named_number(ValidationContext& context, std::optional<std::string_view> scope, const syntax::Value& name,
                        const syntax::Statement& statement, const syntax::UnitExpr* statement_unit,
                        std::span<const std::string_view> dimensions, bool evaluated) {
  std::string_view text = value_text(name);
  // The scope is passed through, so a parameter of the enclosing block wins over one of the same
  // name outside it.
  const syntax::AssignmentBody* definition = find_parameter_definition(context, scope, text);
  if (definition == nullptr) {
    // An undeclared name is reported where names are resolved.
    if (!is_scalar_name(context, text)) return;
    // A scalar name without a definition is a backend value. It is allowed only where the value is
    // evaluated during the run, and then only a unit written after it is judged.
    if (evaluated) {
      // A backend value is computed in base units; a unit after it converts it.
      if (statement_unit != nullptr) check_unit(context, statement_unit, dimensions, statement.span);
      return;
    }
    report(context, DiagnosticCode::OV202, name.span,
           diagnostics::fill_message("`{}` is a backend value, known only once its backend has run", {text}),
           "write the number here, or name a parameter set to one");
    return;
  }
  // A value read once before the run needs a parameter set to a constant; an evaluated one may be
  // set to any expression.
  if (!evaluated && !is_constant_expression(*definition->expr)) {
    report(context, DiagnosticCode::OV202, name.span,
           diagnostics::fill_message("`{}` is set to an expression, and a number is needed here", {text}),
           "this value is read once before the run: set the parameter to a number, such as `k = 0.05 1/d`");
    return;
  }
  if (dimensions.empty()) return;  // a number without a dimension, such as a standard ratio
  switch (named_unit(*definition, statement_unit)) {
    case NamedUnitSource::Own: check_own_unit(context, name, *definition, statement_unit, dimensions); return;
    case NamedUnitSource::Written: check_unit(context, statement_unit, dimensions, statement.span); return;
    case NamedUnitSource::Implied:
      // A unitless constant passes when the statement's dimensions allow the unit to be left out;
      // otherwise OV205 names every dimension, joined with `or`.
      if (unit_may_be_omitted(context, dimensions)) return;
      report(context, DiagnosticCode::OV205, name.span,
             diagnostics::fill_message("`{}` has no unit, and several units measure {}", {text, joined_with_or(dimensions)}),
             diagnostics::fill_message("write its unit after the value where `{}` is set", {text}));
      return;
    // A unitless expression is computed in base units, so nothing is reported.
    case NamedUnitSource::Base: return;
  }
}

namespace {

// The first parameter with a unit of its own that the expression reads, by its name's node.
const SyntaxExpr* name_with_own_unit(const ValidationContext& context, std::optional<std::string_view> scope,
                                     const SyntaxExpr& expression) {
  // The parser bounds the height of the tree, so recursion is safe here.
  const SyntaxExpr::Kind kind = expression.kind();
  if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind)) {
    if (find_named_constant(ident->name) != nullptr) return nullptr;  // R is R, whatever is defined
    // A unit that names none is reported where the parameter is set.
    const syntax::AssignmentBody* definition = find_parameter_definition(context, scope, ident->name);
    // The definition's unit counts only when the registry knows it; a name with an unknown unit is
    // passed over and the walk goes on.
    bool has_unit = definition != nullptr && definition->unit != nullptr && unit_lookup(definition->unit->text());
    return has_unit ? &expression : nullptr;
  }
  // The walk is depth first, left side before right side and arguments in order, so the first such
  // name in reading order is returned.
  if (const auto* unary = std::get_if<SyntaxExpr::Unary>(&kind)) return name_with_own_unit(context, scope, *unary->operand);
  if (const auto* binary = std::get_if<SyntaxExpr::Binary>(&kind)) {
    if (const SyntaxExpr* found = name_with_own_unit(context, scope, *binary->lhs)) return found;
    return name_with_own_unit(context, scope, *binary->rhs);
  }
  if (const auto* call = std::get_if<SyntaxExpr::Call>(&kind)) {
    for (const SyntaxExpr& argument : call->args) {
      if (const SyntaxExpr* found = name_with_own_unit(context, scope, argument)) return found;
    }
  }
  // Numbers and any other node kinds hold no name.
  return nullptr;
}

}  // namespace

void check_unit_after_expression(ValidationContext& context, std::optional<std::string_view> scope,
                                 const syntax::AssignmentBody& assignment) {
  // There is nothing to check without a unit after the expression, or without an expression.
  if (assignment.unit == nullptr || assignment.expr == nullptr) return;
  const SyntaxExpr* name = name_with_own_unit(context, scope, *assignment.expr);
  if (name == nullptr) return;
  std::string_view text = std::get<SyntaxExpr::Ident>(name->kind()).name;
  // The lookup repeats the one name_with_own_unit made, with the same scope and name, so it finds
  // the definition that has the unit and is not null.
  const syntax::AssignmentBody* definition = find_parameter_definition(context, scope, text);
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV204, assignment.unit->span)
                      .with_label(diagnostics::fill_message("this unit would convert `{}`, which is given in `{}` already",
                                                            {text, definition->unit->text()}))
                      .with_note(name->span, "read here")
                      .with_help(diagnostics::fill_message(
                          "the expression is computed in base units: write no unit after it, or none after the value of `{}`",
                          {text})));
}

}  // namespace ovm::sema
