#include "sema/validate/validate_operands.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "diagnostics/file_nesting.hpp"
#include "diagnostics/message_text.hpp"
#include "sema/read/body_form.hpp"
#include "sema/read/constant_expression.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/lowered_nesting.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::SyntaxExpr;

constexpr std::string_view operand_help = "an expression reads numbers, parameters, `time`, `T` and `R`";

struct OperandCheck {
  ValidationContext& context;
  std::optional<std::string_view> scope;

  void report(Diagnostic diagnostic) { push_diagnostic(context.diagnostics, std::move(diagnostic)); }

  void name(std::string_view text, diagnostics::Span span) {
    if (is_builtin_name(text)) return;
    const Symbol* found = lookup(*context.symbols, scope, text);
    if (found == nullptr || found->kind.tag != SymbolKind::Tag::Entity) return;  // unknown names: resolution
    report(Diagnostic(DiagnosticCode::OV107, span)
               .with_label(diagnostics::fill_message("`{}` is a {}, not a number", {text, found->kind.display_word()}))
               .with_help(operand_help));
  }

  void qualified(const SyntaxExpr::Qualified& node, diagnostics::Span span) {
    const Symbol* head = lookup_global(*context.symbols, node.path.front().text);
    if (head == nullptr || head->kind.tag != SymbolKind::Tag::Entity) return;  // reported by resolution
    std::string text;
    for (const syntax::Name& part : node.path) text += (text.empty() ? "" : ".") + std::string(part.text);
    report(Diagnostic(DiagnosticCode::OV107, span)
               .with_label(diagnostics::fill_message("an expression cannot read `{}`", {text}))
               .with_help(std::string(operand_help) +
                          "; OUTPUT `variable` and MODEL `until` read what a reservoir holds"));
  }

  // Recursive: the parser bounds the height of every expression tree.
  void operand(const SyntaxExpr& expr) {
    std::visit(
        [&](const auto& node) {
          using Node = std::decay_t<decltype(node)>;
          if constexpr (std::is_same_v<Node, SyntaxExpr::Number>) {
            if (std::optional<Unheld> why = unheld(node.value)) {
              report(not_held(expr.span, diagnostics::fill_message("a number {}", {unheld_words(*why)})));
            }
          } else if constexpr (std::is_same_v<Node, SyntaxExpr::Ident>) {
            name(node.name, expr.span);
          } else if constexpr (std::is_same_v<Node, SyntaxExpr::Qualified>) {
            qualified(node, expr.span);
          } else if constexpr (std::is_same_v<Node, SyntaxExpr::Literal>) {
            std::string label = diagnostics::fill_message("a {} has no arithmetic value", {syntax::display_name(node.of->kind)});
            report(Diagnostic(DiagnosticCode::OV202, node.of->span).with_label(label));
          } else if constexpr (std::is_same_v<Node, SyntaxExpr::Call>) {
            for (const SyntaxExpr& argument : node.args) operand(argument);
          } else if constexpr (std::is_same_v<Node, SyntaxExpr::Unary>) {
            operand(*node.operand);
          } else if constexpr (std::is_same_v<Node, SyntaxExpr::Binary>) {
            operand(*node.lhs);
            operand(*node.rhs);
          }
        },
        expr.kind());
  }

  // The lowered model holds no number beyond the float range nor one below the smallest normal
  // double (sema::unheld).
  static Diagnostic not_held(diagnostics::Span span, std::string label) {
    return Diagnostic(DiagnosticCode::OV201, span).with_label(std::move(label));
  }

  // A number written with a unit is converted before the run; the converted one must still be
  // one the lowered model holds.
  void converted(const SyntaxExpr& expr, const syntax::UnitExpr* unit) {
    if (unit == nullptr) return;
    std::optional<double> number = constant_expression_value(expr);
    std::optional<UnitMatch> match = unit_lookup(unit->text());
    if (!number || !match || unheld(*number)) return;
    std::optional<Unheld> why = unheld(to_base(match->unit, *number));
    if (!why) return;
    report(not_held(expr.span, diagnostics::fill_message("a number {} once in {}",
                                                         {unheld_words(*why), match->dimension.base_unit})));
  }

  // The lowered model's reader takes so many nested levels only.
  void nesting(const syntax::AssignmentBody& assignment, std::uint32_t depth, std::uint32_t nesting) {
    if (fits_lowered_file(depth, nesting)) return;
    report(Diagnostic(DiagnosticCode::OV007, assignment.expr->span)
               .with_label("this expression nests deeper than a lowered model holds")
               .with_help("split it over parameters"));
  }

  // `whole_checked`: the block checks already refuse an assignment whose whole expression is
  // a literal.
  void statement(const syntax::Statement& statement, bool whole_checked) {
    if (const syntax::AssignmentBody* assignment = statement.assignment()) {
      if (whole_checked && std::holds_alternative<SyntaxExpr::Literal>(assignment->expr->kind())) return;
      operand(*assignment->expr);
      converted(*assignment->expr, assignment->unit);
      nesting(*assignment, diagnostics::parameter_value_depth, assigned_nesting(*assignment));
    } else if (const auto condition = syntax::body_as<syntax::ConditionBody>(statement)) {
      // The left side names what is compared: a reference or a name, checked as such.
      const SyntaxExpr& subject = *condition->comparison->lhs;
      bool named = std::holds_alternative<SyntaxExpr::Qualified>(subject.kind()) ||
                   std::holds_alternative<SyntaxExpr::Ident>(subject.kind());
      if (!named) operand(subject);
      operand(*condition->comparison->rhs);
      converted(*condition->comparison->rhs, condition->unit);
    } else if (const auto nested = syntax::body_as<syntax::NestedBody>(statement)) {
      // An inline law: lowering reads its one assignment.
      if (const syntax::Statement* line = read_law_line(*nested)) law(*line);
    }
  }

  void law(const syntax::Statement& line) {
    const syntax::AssignmentBody* assignment = line.assignment();
    if (assignment == nullptr) return;
    operand(*assignment->expr);
    converted(*assignment->expr, assignment->unit);
    nesting(*assignment, diagnostics::fractionation_law_depth, law_nesting(line.key().text(), *assignment));
  }
};

}  // namespace

void check_block_operands(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block) {
  // The kinds whose bodies the block checks pass over.
  if (context.symbols == nullptr || !kind.implemented || kind.content_line || kind.law_body) return;
  std::optional<std::string_view> scope;
  if (std::optional<syntax::Name> name = block.name()) scope = name->text;
  OperandCheck check{context, scope};
  for (const syntax::Statement& statement : block.statements) {
    // Values hold no expression: the place of those, most statements, is not looked up.
    if (syntax::body_as<syntax::ValuesBody>(statement)) continue;
    // A statement in a form its place does not take is refused already.
    if (!form_is_read(place_of(kind, statement), statement)) continue;
    // PARAMETERS statements get the literal check of the block checks; `parameter` lines not.
    check.statement(statement, kind.expressions_only);
  }
}

}  // namespace ovm::sema
