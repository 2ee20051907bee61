#include "sema/validate_law.hpp"

#include <algorithm>

#include "sema/builtins.hpp"
#include "sema/suggest.hpp"
#include "sema/validate_form.hpp"
#include "sema/validate_reading.hpp"

namespace ovm::sema {

// Lowering builds the factor from the law's first line alone: every line must assign a law
// target, in the expression form, and there may be one such line only.
void check_inline_law(ValidationContext& context, const syntax::NestedBody& law) {
  const syntax::Statement* assigned = nullptr;
  for (const syntax::Statement& statement : law.statements) {
    bool target = std::any_of(inline_law_target_names.begin(), inline_law_target_names.end(),
                              [&](std::string_view name) { return key_is(statement, name); });
    if (!target) {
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
    }
  }
}

}  // namespace ovm::sema
