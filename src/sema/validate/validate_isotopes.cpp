#include "sema/validate/validate_isotopes.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "diagnostics/message_text.hpp"
#include "sema/read/statement_text.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/isotope.hpp"
#include "sema/validate/validate_facts.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

std::string isotope_text(const Isotope& isotope) { return std::to_string(isotope.mass) + isotope.symbol; }

// The denominator plays no part: delta53Cr is measured on 53Cr/52Cr and on 53Cr/50Cr alike.
const DeclaredRatio* ratio_for(const ValidationContext& context, const Isotope& isotope) {
  return find_declared_ratio(context, ratio_key(isotope.symbol, isotope.mass), isotope.symbol, isotope.mass);
}

bool standard_resolves(const ValidationContext& context, const DeclaredRatio& declared) {
  return declared.standard && is_declared_standard(context, *declared.standard);
}

}  // namespace

void check_ratio_elements(ValidationContext& context, std::string_view text, diagnostics::Span span) {
  if (context.well_formed_ratio == text) return;
  RatioParse parsed = parse_ratio(text);
  const auto* error = std::get_if<RatioError>(&parsed);
  if (error == nullptr || error->kind != RatioError::Kind::DifferentElements) {
    context.well_formed_ratio = text;
    return;
  }
  std::string label = diagnostics::fill_message("`{}` and `{}` are different elements", {error->first, error->second});
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV104, span).with_label(label));
}

void check_ratio_declared_once(ValidationContext& context, const syntax::Statement& statement) {
  const syntax::Value* first = first_value(statement);
  if (!is_kind(first, syntax::ValueKind::Ratio)) return;
  RatioParse parsed = parse_ratio(value_text(*first));
  const auto* ratio = std::get_if<IsotopeRatio>(&parsed);
  if (ratio == nullptr) return;  // reported by the ratio check
  const DeclaredRatio* earlier = first_declaration(context, *ratio);
  if (earlier == nullptr || earlier->span == first->span) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV103, first->span)
                      .with_label(diagnostics::fill_message("`{}` is already declared", {value_text(*first)}))
                      .with_note(earlier->span, "first declared here")
                      .with_help("a ratio is one isotope system: declare it once, with its standard"));
}

void check_fractionation_isotope(ValidationContext& context, const syntax::Statement& statement) {
  const syntax::Value* first = first_value(statement);
  if (!is_kind(first, syntax::ValueKind::Ratio)) return;
  std::string_view text = value_text(*first);
  // Most fractionations name a ratio as ISOTOPES writes it, and need not parse it.
  auto written_so = [&](const DeclaredRatio& declared) { return declared.notation == text; };
  if (std::ranges::any_of(context.ratios, written_so)) return;
  RatioParse parsed = parse_ratio(text);
  const auto* ratio = std::get_if<IsotopeRatio>(&parsed);
  if (ratio == nullptr) return;  // reported by the ratio check
  auto same_ratio = [&](const DeclaredRatio& declared) { return declared.ratio == *ratio; };
  auto found = std::ranges::find_if(context.ratios, same_ratio);
  const DeclaredRatio* same = found == context.ratios.end() ? nullptr : &*found;
  Diagnostic diagnostic = Diagnostic(DiagnosticCode::OV101, first->span)
                              .with_label(diagnostics::fill_message("no ratio `{}` is declared", {text}));
  diagnostic = same != nullptr
                   ? std::move(diagnostic).with_help(diagnostics::fill_message("ISOTOPES declares it as `{}`", {same->notation}))
                   : std::move(diagnostic).with_help("declare it in ISOTOPES before fractionating it");
  push_diagnostic(context.diagnostics, std::move(diagnostic));
}

namespace {

// A standard gives the ratio of one pair of isotopes: measured against it, another pair's
// deltas would be deltas of nothing.
void check_standard_pair(ValidationContext& context, const syntax::Value& ratio_value, const syntax::Value& named) {
  if (ratio_value.kind != syntax::ValueKind::Ratio) return;
  RatioParse parsed = parse_ratio(value_text(ratio_value));
  const auto* ratio = std::get_if<IsotopeRatio>(&parsed);
  if (ratio == nullptr) return;
  std::string_view name = value_text(named);
  // The first statement of a name is the standard (a second is refused where it stands), so
  // only its ratio counts.
  for (const StandardPair& pair : context.standard_pairs) {
    if (pair.standard != name) continue;
    if (pair.ratio == *ratio) return;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV214, named.span)
                        .with_label(diagnostics::fill_message("`{}` is a standard of {}, not of {}",
                                                              {name, pair.notation, value_text(ratio_value)}))
                        .with_help("name a standard declared for this ratio"));
    return;
  }
}

}  // namespace

void check_ratio_standard(ValidationContext& context, const syntax::ValuesBody& body) {
  std::optional<std::size_t> word = modifier_position(body.values, "standard");
  if (!word || *word + 1 >= body.values.size()) return;
  const syntax::Value& named = body.values[*word + 1];
  if (named.kind != syntax::ValueKind::Identifier && named.kind != syntax::ValueKind::Species &&
      named.kind != syntax::ValueKind::Qualified) {
    return;
  }
  // A dotted name is a name too: lowering looks it up with its parts joined by dots.
  std::string dotted;
  for (std::string_view part : named.parts()) dotted += (dotted.empty() ? "" : ".") + std::string(part);
  std::string_view name = named.kind == syntax::ValueKind::Qualified ? std::string_view(dotted) : value_text(named);
  check_standard_pair(context, body.values.front(), named);
  // Only an absolute system takes its standard from a database; a relative one falls back to
  // the unit standard, so an undeclared name would be dropped without a word.
  if (is_declared_standard(context, name) || (context.has_database && !context.relative_mode)) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV106, named.span)
                      .with_label(diagnostics::fill_message("no STANDARD block declares `{}`", {name}))
                      .with_help(context.relative_mode
                                     ? diagnostics::fill_message("a relative ratio needs no standard: write `ratio {}` "
                                                                 "without one, or declare `{}` in a STANDARD block",
                                                                 {value_text(body.values.front()), name})
                                     : "declare it in a STANDARD block, or name a DATABASE that carries it"));
}

void check_delta_composition(ValidationContext& context, const syntax::Statement& statement, bool model_standard_only) {
  const std::pair<std::string_view, bool> checked{statement.key().text(), model_standard_only};
  if (context.resolved_delta_key == checked) return;
  std::optional<Isotope> isotope = parse_delta_name(statement.key().text());
  if (!isotope) return;
  const DeclaredRatio* declared = ratio_for(context, *isotope);
  if (declared == nullptr) {
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV101, key_span(statement))
                        .with_label(diagnostics::fill_message("no ratio for {} is declared", {isotope_text(*isotope)}))
                        .with_help("declare it in ISOTOPES before giving a composition"));
    return;
  }
  // Only the first declaration of the ratio is consulted. A database may supply the
  // standard, unless the line must be measured before any database is read, and relative
  // values need none.
  bool database_may_give = context.has_database && !model_standard_only;
  if (standard_resolves(context, *declared) || database_may_give || context.relative_mode) {
    context.resolved_delta_key = checked;
    return;
  }
  Diagnostic diagnostic =
      Diagnostic(DiagnosticCode::OV106, key_span(statement))
          .with_label(diagnostics::fill_message("no reference standard resolves for {}", {isotope_text(*isotope)}));
  diagnostic = context.has_database
                   ? std::move(diagnostic).with_help("a sample is measured against a standard a STANDARD block declares")
                   : std::move(diagnostic).with_help(
                         "a delta is meaningless without the standard it is measured against: declare it in a "
                         "STANDARD block, name a DATABASE that carries it, or write `mode relative` in ISOTOPES for "
                         "deltas without a standard");
  push_diagnostic(context.diagnostics, std::move(diagnostic));
}

}  // namespace ovm::sema
