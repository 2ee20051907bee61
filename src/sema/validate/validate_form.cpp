/*
 * Builds the OV202 diagnostic for a statement whose body has the wrong form, at its key. The label
 * names the form wanted and, unless the line is empty, the form written. The help is the wanted
 * form's help text filled with the key.
 */
#include "sema/validate/validate_form.hpp"

#include <string>

#include "diagnostics/message_text.hpp"

namespace ovm::sema {

void report_form(ValidationContext& context, const syntax::Statement& statement, BodyForm wanted) {
  BodyForm found = written_form(statement);
  std::string_view key = statement.key().text();
  const BodyFormText& asked = form_text(wanted);
  // A key alone on its line has nothing to name.
  const auto values = syntax::body_as<syntax::ValuesBody>(statement);
  bool empty = values && values->values.empty() && values->unit == nullptr;
  // A line with no value and no unit gets the shorter label, so no found form is named for it.
  std::string label = empty ? diagnostics::fill_message("`{}` takes {}", {key, asked.wanted})
                            : diagnostics::fill_message("`{}` takes {}, not {}", {key, asked.wanted, form_text(found).found});
  push_diagnostic(context.diagnostics, diagnostics::Diagnostic(diagnostics::DiagnosticCode::OV202, key_span(statement))
                                           .with_label(label)
                                           .with_help(diagnostics::fill_message(asked.help, {key})));
}

}  // namespace ovm::sema
