#include "sema/read/line_value.hpp"

#include <span>
#include <string_view>

#include "diagnostics/message_text.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {
namespace {

using diagnostics::DiagnosticCode;
using diagnostics::Span;
using syntax::Value;
using syntax::ValueKind;

// A line says what it is by its key: messages name the line's kind and show its own key.
LineRefusal refusal(const syntax::Statement& statement, DiagnosticCode code, Span span, std::string label) {
  std::string_view key = statement.key().text();
  std::string help =
      statement.key().kind == syntax::StatementKey::Kind::Delta
          ? diagnostics::fill_message("write one number or parameter name, in permil, as in `{} 0.5`", {key})
          : diagnostics::fill_message("write one number or parameter name, then its unit, as in `{} 20 umol/kgw`", {key});
  return LineRefusal{code, span, std::move(label), std::move(help)};
}

std::string_view line_kind(const syntax::Statement& statement) {
  return statement.key().kind == syntax::StatementKey::Kind::Delta ? "delta" : "species";
}

// A unit word in front of the number: the one form besides `value [unit]` that a line is read in.
bool is_unit_word(const Value& value) { return value.kind == ValueKind::Identifier && unit_lookup(value.text()); }

syntax::UnitExpr unit_word(const Value& value) { return syntax::UnitExpr(value.text(), value.span); }

}  // namespace

LineReading read_line_value(const syntax::Statement& statement) {
  // Texts are made for a refused line only: every line of a model is read here three times.
  auto refuse = [&](DiagnosticCode code, Span span, std::string label) -> LineReading {
    return refusal(statement, code, span, std::move(label));
  };
  const std::optional<syntax::ValuesBody> body = values_body(statement);
  if (!body) {
    return refuse(DiagnosticCode::OV202, statement.span,
                  diagnostics::fill_message("a {} line holds one value and its unit", {line_kind(statement)}));
  }
  std::span<const Value> values = body->values;
  if (values.empty()) {
    return refuse(DiagnosticCode::OV211, syntax::key_span(statement),
                  diagnostics::fill_message("`{}` needs a value", {statement.key().text()}));
  }
  LineValue read;
  std::size_t at = 0;
  if (is_unit_word(values[0])) {
    if (values.size() < 2 || values[1].kind != ValueKind::Number) {
      return refuse(DiagnosticCode::OV202, values[0].span,
                    diagnostics::fill_message("a number must follow the unit `{}`", {values[0].text()}));
    }
    read.unit = unit_word(values[0]);
    at = 1;
  }
  const Value& value = values[at];
  if (value.kind == ValueKind::Unreadable) {
    return refuse(DiagnosticCode::OV202, value.span,
                  diagnostics::fill_message("`{}` is not readable as a value", {value.text()}));
  }
  if (value.kind != ValueKind::Number && value.kind != ValueKind::Identifier) {
    return refuse(DiagnosticCode::OV202, value.span,
                  diagnostics::fill_message("expected a number or a parameter name, found {}",
                                            {syntax::display_name(value.kind)}));
  }
  read.value = &value;
  std::span<const Value> rest = values.subspan(at + 1);
  // After a name a one-word unit reads as a value of its own (`d0 permil`): it is the unit still.
  if (!read.unit && !body->unit && rest.size() == 1 && rest[0].kind == ValueKind::Identifier) {
    read.unit = unit_word(rest[0]);
    rest = {};
  }
  if (!rest.empty()) {
    return refuse(DiagnosticCode::OV202, Span::join(rest.front().span, rest.back().span),
                  "only a unit may follow the value");
  }
  if (body->unit) {
    if (read.unit) {
      return refuse(DiagnosticCode::OV202, body->unit->span, "the unit is written in front of the value already");
    }
    read.unit = *body->unit;
  }
  return read;
}

}  // namespace ovm::sema
