/*
 * Validates the word-value pairs after a property's main value, where each word names one of the
 * property's modifiers. check_modifiers walks the pairs from just past `main` and records which
 * modifiers appear. Afterwards it reports each missing required modifier, unless the walk stopped
 * on a misplaced value. Values of ratio-typed modifiers are checked as isotope ratios.
 * written_word_span and ratio_words regroup values that were split apart, such as a ratio with
 * blanks around its slash. This lets diagnostics cover the whole word and lets callers tell which
 * values belong to a ratio.
 */
#include "sema/validate/validate_modifiers.hpp"

#include <cstdint>

#include <string>
#include <string_view>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/names/suggest.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/validate/validate_isotopes.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::ValueKind;

// Compares names ignoring ASCII case and returns the index of the first match in
// property.modifiers.
std::optional<std::size_t> find_modifier(const PropertySpec& property, std::string_view word) {
  for (std::size_t i = 0; i < property.modifiers.size(); ++i) {
    if (diagnostics::equals_ascii_folded(property.modifiers[i].name, word)) return i;
  }
  return std::nullopt;
}

std::vector<std::string_view> modifier_names(const PropertySpec& property) {
  std::vector<std::string_view> names;
  for (const ModifierSpec& modifier : property.modifiers) names.push_back(modifier.name);
  return names;
}

void report_not_a_ratio(ValidationContext& context, const ModifierSpec& modifier, diagnostics::Span span) {
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV103, span)
                                           .with_label(diagnostics::fill_message("`{}` takes an isotope ratio", {modifier.name})));
}

// Walks the word-value pairs; false when a value out of place stopped it.
bool walk_modifiers(ValidationContext& context, const PropertySpec& property, std::span<const syntax::Value> values,
                    std::size_t main, std::vector<bool>& seen) {
  // Steps by two from main+1: values[i] is a modifier word and values[i+1] its value. With main 0
  // and five values, i visits 1 and 3.
  for (std::size_t i = main + 1; i < values.size(); i += 2) {
    const syntax::Value& word = values[i];
    // A non-identifier where a word belongs stops the walk, since later values can no longer be
    // paired, and check_modifiers then skips the required-modifier report.
    if (word.kind != ValueKind::Identifier) {
      push_diagnostic(context.diagnostics,
                      Diagnostic(DiagnosticCode::OV202, word.span)
                          .with_label(diagnostics::fill_message("`{}` takes no further value here", {property.key})));
      return false;
    }
    std::optional<std::size_t> index = find_modifier(property, value_text(word));
    if (!index) {
      push_diagnostic(context.diagnostics,
                      Diagnostic(DiagnosticCode::OV202, word.span)
                          .with_label(diagnostics::fill_message("`{}` is not a modifier of `{}`", {value_text(word), property.key}))
                          .with_help(unknown_name_help(value_text(word), modifier_names(property))));
      return false;
    }
    const ModifierSpec& modifier = property.modifiers[*index];
    // Marked seen before its value is examined, so a word with a missing or wrong value still
    // counts as given.
    seen[*index] = true;
    // A trailing word without a value is reported, but the walk counts as finished, so missing
    // required modifiers are still reported.
    if (i + 1 == values.size()) {
      push_diagnostic(
          context.diagnostics,
          Diagnostic(DiagnosticCode::OV211, word.span).with_label(diagnostics::fill_message("`{}` needs a value", {modifier.name})));
      return true;
    }
    if (modifier.value_type != PropertyType::Ratio) continue;
    const syntax::Value& ratio = values[i + 1];
    if (ratio.kind != ValueKind::Ratio) {
      // The span covers the whole written word, such as all the pieces of `53Cr / 52Cr`, not just
      // its first value.
      report_not_a_ratio(context, modifier, written_word_span(values, i + 1));
      return false;
    }
    check_ratio_elements(context, value_text(ratio), ratio.span);
  }
  return true;
}

// Whether values[next] goes on the word before it: written against it, or an unreadable rest
// that begins with the slash of a ratio written with blanks around it (53Cr / 52Cr).
bool continues_word(std::span<const syntax::Value> values, std::size_t next) {
  const syntax::Value& value = values[next];
  if (value.span.start == values[next - 1].span.end) return true;
  return value.kind == ValueKind::Unreadable && value_text(value).starts_with('/');
}

// One past the last value of the word that values[index] begins.
std::size_t written_word_end(std::span<const syntax::Value> values, std::size_t index) {
  std::size_t end = index + 1;
  while (end < values.size() && continues_word(values, end)) ++end;
  return end;
}

}  // namespace

diagnostics::Span written_word_span(std::span<const syntax::Value> values, std::size_t index) {
  const syntax::Value& last = values[written_word_end(values, index) - 1];
  diagnostics::Span span = diagnostics::Span::join(values[index].span, last.span);
  // An unreadable value holds the rest of its line: the word ends at the first blank in it past
  // a leading slash and the blanks after it.
  if (last.kind != ValueKind::Unreadable) return span;
  std::string_view text = value_text(last);
  std::size_t from = text.find_first_not_of("/ \t\r");
  // For an unreadable rest `/ 52Cr ppm`, from is 2 and blank is 6, so the span ends after `52Cr`.
  // A rest of only slashes and blanks leaves the span unchanged.
  std::size_t blank = from == std::string_view::npos ? from : text.find_first_of(" \t\r", from);
  if (blank != std::string_view::npos) span.end = last.span.start + static_cast<std::uint32_t>(blank);
  return span;
}

bool report_ratio_read_as_unit(ValidationContext& context, const PropertySpec& property,
                               std::span<const syntax::Value> values, std::size_t main, const syntax::UnitExpr* unit) {
  // The last value stands where a modifier's word does, and that modifier takes a ratio.
  if (unit == nullptr || values.size() < main + 2 || (values.size() - main) % 2 != 0) return false;
  const syntax::Value& word = values.back();
  if (word.kind != ValueKind::Identifier) return false;
  std::optional<std::size_t> index = find_modifier(property, value_text(word));
  if (!index || property.modifiers[*index].value_type != PropertyType::Ratio) return false;
  // Reported at the unit's span, the place the ratio was expected.
  report_not_a_ratio(context, property.modifiers[*index], unit->span);
  return true;
}

std::vector<bool> ratio_words(const PropertySpec& property, std::span<const syntax::Value> values, std::size_t main) {
  // One flag per value: true where the value belongs to a ratio word that was not read as a single
  // Ratio value.
  std::vector<bool> in_word(values.size(), false);
  auto mark = [&](std::size_t index) {
    if (index >= values.size() || values[index].kind == ValueKind::Ratio) return;
    for (std::size_t i = index; i < written_word_end(values, index); ++i) in_word[i] = true;
  };
  // The main value starts a ratio word when the property itself takes a ratio.
  if (property.value_type == PropertyType::Ratio) mark(main);
  for (std::size_t i = main + 1; i < values.size(); ++i) {
    if (values[i].kind != ValueKind::Identifier) continue;
    std::optional<std::size_t> index = find_modifier(property, value_text(values[i]));
    // Any identifier naming a ratio-typed modifier marks the word after it, wherever it stands,
    // without the strict pairing walk_modifiers uses.
    if (index && property.modifiers[*index].value_type == PropertyType::Ratio) mark(i + 1);
  }
  return in_word;
}

void check_modifiers(ValidationContext& context, const PropertySpec& property, std::span<const syntax::Value> values,
                     std::size_t main) {
  std::vector<bool> seen(property.modifiers.size(), false);
  // With no values, or after a walk stopped by a misplaced value, required modifiers are not
  // reported.
  if (!walk_modifiers(context, property, values, main, seen) || values.empty()) return;
  for (std::size_t i = 0; i < property.modifiers.size(); ++i) {
    const ModifierSpec& modifier = property.modifiers[i];
    if (!modifier.required || seen[i]) continue;
    std::string label = diagnostics::fill_message("`{}` requires the `{}` modifier", {property.key, modifier.name});
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV211, values.front().span).with_label(label));
  }
}

}  // namespace ovm::sema
