#include "sema/validate/validate_law.hpp"

#include <algorithm>

#include "sema/names/suggest.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/validate/validate_form.hpp"
#include "sema/validate/validate_named_numbers.hpp"
#include "sema/validate/validate_units.hpp"

namespace ovm::sema {

// Lowering builds the factor from the law's first line alone: every line must assign a law
// target, in the expression form, and there may be one such line only.
void check_inline_law(ValidationContext& context, const syntax::NestedBody& law, std::optional<std::string_view> scope) {
  const syntax::Statement* assigned = nullptr;
  for (const syntax::Statement& statement : law.statements) {
    auto target = std::find_if(inline_law_targets.begin(), inline_law_targets.end(),
                               [&](const InlineLawTarget& entry) { return key_is_word(statement, entry.name); });
    if (target == inline_law_targets.end()) {
      push_diagnostic(context.diagnostics,
                      diagnostics::Diagnostic(diagnostics::DiagnosticCode::OV210, key_span(statement))
                          .with_label("a law assigns alpha, epsilon or 1000ln_alpha")
                          .with_help(unknown_name_help(statement.key().text(), inline_law_target_names)));
    } else if (assigned != nullptr) {
      push_diagnostic(context.diagnostics,
                      diagnostics::Diagnostic(diagnostics::DiagnosticCode::OV213, key_span(statement))
                          .with_label("a law assigns one quantity only")
                          .with_note(key_span(*assigned), "already assigned here"));
    } else {
      assigned = &statement;
      check_form(context, statement, expression_form);
      // A unit after the law's expression must measure what the target is.
      const syntax::AssignmentBody* assignment = statement.assignment();
      if (assignment != nullptr) {
        check_unit(context, assignment->unit, std::span(&target->dimension, 1), statement.span);
        check_unit_after_expression(context, scope, *assignment);
      }
    }
  }
}

}  // namespace ovm::sema
