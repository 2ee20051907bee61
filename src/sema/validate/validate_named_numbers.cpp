/*
 * Checks numbers written as parameter names, and units written after parameter expressions,
 * reporting into the context's diagnostics. check_named_number uses find_parameter_definition to
 * find the definition the block sees. It then decides by three things: whether the run evaluates
 * the value, whether the definition is a constant expression, and where the unit comes from
 * according to named_unit. check_unit_after_expression calls unit_read, which follows the
 * parameters an expression reads, directly or through other parameters, to the first one with a
 * known unit of its own. That walk marks each parameter with the context's walk counter, so each
 * parameter is followed at most once per walk.
 */
#include "sema/validate/validate_named_numbers.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/read/visible_definition.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/validate/validate_facts.hpp"
#include "sema/validate/validate_units.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::SyntaxExpr;

// Builds one diagnostic with a label and a help text, the shape every report in this file except
// the unit-after-expression one takes.
void report(ValidationContext& context, DiagnosticCode code, diagnostics::Span span, std::string label,
            std::string help) {
  push_diagnostic(context.diagnostics, Diagnostic(code, span).with_label(label).with_help(help));
}

}  // namespace

// Lookups that visible_definition makes pass through the lambda, one owner at a time. The first
// non-null assignment it gets back is the answer.
const syntax::AssignmentBody* find_parameter_definition(const ValidationContext& context,
                                                        std::optional<std::string_view> scope, std::string_view name) {
  return visible_definition(scope, [&](std::optional<std::string_view> owner) -> const syntax::AssignmentBody* {
    // A missing owner means the model-wide parameters, looked up under an empty scope.
    std::optional<std::size_t> at = parameter_position(context, owner.value_or(std::string_view{}), name);
    return at ? &context.parameter_definitions[*at].assignment() : nullptr;
  });
}

namespace {

// Runs only when the parameter's definition carries a unit. A second unit written in the statement
// is refused outright, before the definition's own unit is judged.
void check_own_unit(ValidationContext& context, const syntax::Value& name, const syntax::AssignmentBody& definition,
                    const syntax::UnitExpr* statement_unit, std::span<const std::string_view> dimensions) {
  std::string_view text = value_text(name);
  if (statement_unit != nullptr) {
    report(context, DiagnosticCode::OV204, statement_unit->span,
           diagnostics::fill_message("`{}` is given in `{}` already", {text, definition.unit->text()}),
           "write no unit after the name, or none after the parameter's value");
    return;
  }
  // An unknown unit, or one measuring any of `dimensions`, ends the check silently here.
  std::optional<UnitMatch> unit = unit_lookup(definition.unit->text());
  if (!unit || diagnostics::contains_str(unit->dimension.name, dimensions)) return;
  report(context, DiagnosticCode::OV204, name.span,
         diagnostics::fill_message("`{}` is given in `{}`, which measures {}, not {}",
                                   {text, definition.unit->text(), unit->dimension.name, joined_with_or(dimensions)}),
         "give the parameter a unit of what this statement measures");
}

}  // namespace

// Checks are ordered: existence, then constancy when read before the run, then units. Each failure
// reports once and returns, so one name gets at most one diagnostic.
void check_named_number(ValidationContext& context, std::optional<std::string_view> scope, const syntax::Value& name,
                        const syntax::Statement& statement, const syntax::UnitExpr* statement_unit,
                        std::span<const std::string_view> dimensions, bool evaluated) {
  std::string_view text = value_text(name);
  const syntax::AssignmentBody* definition = find_parameter_definition(context, scope, text);
  // Undefined here can still be a scalar backend name. Those are accepted only where the run
  // evaluates the value.
  if (definition == nullptr) {
    // An undeclared name is reported where names are resolved.
    if (!is_scalar_name(context, text)) return;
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
  // A run-time evaluation may read any expression. A value read once before the run must be a
  // constant expression.
  if (!evaluated && !is_constant_expression(*definition->expr)) {
    report(context, DiagnosticCode::OV202, name.span,
           diagnostics::fill_message("`{}` is set to an expression, and a number is needed here", {text}),
           diagnostics::fill_message("this value is read once before the run, and no expression is worked out "
                                     "for it: set `{}` to the number the expression gives",
                                     {text}));
    return;
  }
  if (dimensions.empty()) return;  // a number without a dimension, such as a standard ratio
  // `NamedUnitSource::Base` needs nothing further. `Implied` is refused only when the dimensions
  // let no unit be left out.
  switch (named_unit(*definition, statement_unit)) {
    case NamedUnitSource::Own: check_own_unit(context, name, *definition, statement_unit, dimensions); return;
    case NamedUnitSource::Written: check_unit(context, statement_unit, dimensions, statement.span); return;
    case NamedUnitSource::Implied:
      if (unit_may_be_omitted(context, dimensions)) return;
      report(context, DiagnosticCode::OV205, name.span,
             diagnostics::fill_message("`{}` has no unit, and several units measure {}", {text, joined_with_or(dimensions)}),
             diagnostics::fill_message("write its unit after the value where `{}` is set", {text}));
      return;
    case NamedUnitSource::Base: return;
  }
}

namespace {

// The names an expression reads, each with the node it is read at.

// A parameter with a unit of its own that an expression reads, directly or through the
// parameters it reads: `name` is where the expression reads it (or the parameter leading to it).
struct UnitRead {
  const SyntaxExpr* name = nullptr;
  std::string_view given;  // the parameter that has the unit
  // The unit written on the parameter's own definition, used for the message text.
  const syntax::UnitExpr* unit = nullptr;
};

// Starts a walk through the parameter definitions, in which none is passed yet.
void start_walk(ValidationContext& context) {
  std::size_t count = context.parameter_definitions.size();
  // A resize of the definitions, or a counter about to wrap, resets every mark to 0 with the
  // counter. For example, after a reset the increment gives walk 1, so no zero mark matches it.
  if (context.passed_in_walk.size() != count || context.walk == std::numeric_limits<std::uint32_t>::max()) {
    context.passed_in_walk.assign(count, 0);
    context.walk = 0;
  }
  // The counter is bumped on every call, so marks left by earlier walks never equal the current
  // one.
  ++context.walk;
}

std::optional<UnitRead> unit_read(ValidationContext& context, std::optional<std::string_view> scope,
                                  const SyntaxExpr& expression) {
  // A name still to be looked at, with the scope it resolves in.
  struct Pending {
    const SyntaxExpr* name;
    std::optional<std::string_view> scope;
    const SyntaxExpr* read_at;  // the name in the expression checked
  };
  std::vector<const SyntaxExpr*> names;
  append_names(expression, names);
  std::vector<Pending> pending;
  // Names are pushed in reverse so that popping takes them in written order. The first
  // unit-bearing parameter met is then the one reported.
  for (auto it = names.rbegin(); it != names.rend(); ++it) pending.push_back(Pending{*it, scope, *it});
  // A loop with a list, not recursion: a chain of parameters may be as long as the model.
  start_walk(context);
  while (!pending.empty()) {
    Pending next = pending.back();
    pending.pop_back();
    // append_names only gathers Ident nodes, so the get cannot fail.
    std::string_view text = std::get<SyntaxExpr::Ident>(next.name->kind()).name;
    if (find_named_constant(text) != nullptr) continue;  // R is R, whatever is defined
    std::optional<std::size_t> at;
    if (next.scope) at = parameter_position(context, *next.scope, text);
    if (!at) at = parameter_position(context, {}, text);
    // A name no parameter has, or one already followed in this walk, is skipped. This also ends
    // cycles between parameters.
    if (!at || context.passed_in_walk[*at] == context.walk) continue;
    context.passed_in_walk[*at] = context.walk;
    const ParameterLine& definition = context.parameter_definitions[*at];
    const syntax::AssignmentBody& assignment = definition.assignment();
    // A unit that names none is reported where the parameter is set.
    if (assignment.unit != nullptr) {
      // An unrecognised unit stops the descent without a result; it is not followed further.
      if (unit_lookup(assignment.unit->text())) return UnitRead{next.read_at, text, assignment.unit};
      continue;
    }
    // Reusing `names` is allowed because the earlier entries were already copied into `pending`.
    names.clear();
    append_names(*assignment.expr, names);
    std::optional<std::string_view> owner;
    // The parameter's names resolve in its own block when it has an owner, and model-wide
    // otherwise.
    if (definition.owner != nullptr) owner = definition.scope();
    // Each inherited entry keeps `read_at` from the checked expression, so the note points at the
    // name the user wrote there, not at a name deeper in the chain.
    for (auto it = names.rbegin(); it != names.rend(); ++it) pending.push_back(Pending{*it, owner, next.read_at});
  }
  return std::nullopt;
}

}  // namespace

// Collects identifiers left to right through unary, binary and call nodes. Numbers, qualified
// references and literals add nothing.
void append_names(const SyntaxExpr& expression, std::vector<const SyntaxExpr*>& names) {
  // The parser bounds the height of the tree, so recursion is safe here.
  const SyntaxExpr::Kind kind = expression.kind();
  if (std::holds_alternative<SyntaxExpr::Ident>(kind)) {
    names.push_back(&expression);
  } else if (const auto* unary = std::get_if<SyntaxExpr::Unary>(&kind)) {
    append_names(*unary->operand, names);
  } else if (const auto* binary = std::get_if<SyntaxExpr::Binary>(&kind)) {
    append_names(*binary->lhs, names);
    append_names(*binary->rhs, names);
  } else if (const auto* call = std::get_if<SyntaxExpr::Call>(&kind)) {
    for (const SyntaxExpr& argument : call->args) append_names(argument, names);
  }
}

void check_unit_after_expression(ValidationContext& context, std::optional<std::string_view> scope,
                                 const syntax::AssignmentBody& assignment) {
  // Without both a unit and an expression there is no conversion to conflict with a parameter's
  // unit.
  if (assignment.unit == nullptr || assignment.expr == nullptr) return;
  std::optional<UnitRead> read = unit_read(context, scope, *assignment.expr);
  if (!read) return;
  std::string_view text = std::get<SyntaxExpr::Ident>(read->name->kind()).name;
  // The label names the in-between parameter only when the name read differs from the one carrying
  // the unit, for example `x` reading `y` given in `m`.
  std::string label =
      text == read->given
          ? diagnostics::fill_message("this unit would convert `{}`, which is given in `{}` already",
                                      {text, read->unit->text()})
          : diagnostics::fill_message("this unit would convert `{}`, which reads `{}`, given in `{}` already",
                                      {text, read->given, read->unit->text()});
  // Unlike report, this adds a note at the name in the expression.
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV204, assignment.unit->span)
                      .with_label(label)
                      .with_note(read->name->span, "read here")
                      .with_help(diagnostics::fill_message(
                          "the expression is computed in base units: write no unit after it, or none after the value of `{}`",
                          {read->given})));
}

}  // namespace ovm::sema
