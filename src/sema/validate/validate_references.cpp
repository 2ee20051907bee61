/*
 * Validates the references inside blocks: plain references by their kind, OUTPUT variables, and
 * the qualified left side of a MODEL until condition. A dotted reference must read
 * reservoir.delta, reservoir.species, or reservoir.species followed by reacted, remaining or a
 * delta. check_block_references pairs each statement with its resolved property and hands it to
 * ReferenceCheck. ReferenceCheck walks the parts left to right and stops at the first bad one,
 * reporting OV107 there. ReferenceNames gathers the model's species and declared delta names on
 * first use and caches them, so checks that never reach a species or delta never build them.
 */
#include "sema/validate/validate_references.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "sema/names/suggest.hpp"
#include "sema/read/resolved_key.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/resolve/resolution.hpp"
#include "sema/resolve/resolution_messages.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/isotope.hpp"
#include "sema/validate/model_species.hpp"
#include "sema/validate/validate_facts.hpp"
#include "sema/validate/validate_reference_value.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using diagnostics::Span;
using syntax::ValueKind;

struct Part {
  std::string_view text;
  Span span;
};

constexpr std::string_view fraction_words[] = {"reacted", "remaining"};
constexpr std::string_view variable_help =
    "`variable` records `time`, a parameter, or what a reservoir holds written after a dot, as in `Sea.delta53Cr`";

// The parts of a qualified value with their spans. The parts are slices of the source text,
// like the value's span, so each lies at its distance from the first.
std::vector<Part> value_parts(const syntax::Value& value) {
  std::vector<Part> parts;
  std::span<const std::string_view> texts = value.parts();
  if (texts.empty()) return parts;
  const char* base = texts.front().data();
  for (std::string_view text : texts) {
    // This places the first part at the value's span start. For `Sea.Cr` at start 40, Sea spans 40
    // to 43 and Cr spans 44 to 46, with the end exclusive.
    auto start = value.span.start + static_cast<std::uint32_t>(text.data() - base);
    parts.push_back(Part{text, Span{value.span.file, start, start + static_cast<std::uint32_t>(text.size())}});
  }
  return parts;
}

std::vector<Part> expr_parts(const syntax::SyntaxExpr::Qualified& node) {
  std::vector<Part> parts;
  for (const syntax::Name& name : node.path) parts.push_back(Part{name.text, name.span});
  return parts;
}

// Builds the text of the parts before a failing one for the message, as `Sea.Cr`.
std::string joined(std::span<const Part> parts) {
  std::string text;
  for (const Part& part : parts) {
    if (!text.empty()) text += '.';
    text += part.text;
  }
  return text;
}

struct ReferenceCheck {
  ValidationContext& context;
  ReferenceNames& names;

  void report(Diagnostic diagnostic) { push_diagnostic(context.diagnostics, std::move(diagnostic)); }

  void not_a_property(const Part& part, std::span<const Part> before, std::span<const std::string_view> candidates) {
    report(Diagnostic(DiagnosticCode::OV107, part.span)
               .with_label(diagnostics::fill_message("`{}` is not a property of `{}`", {part.text, joined(before)}))
               .with_help(unknown_name_help(part.text, candidates)));
  }

  // Used when a valid reference goes on past its last allowed part; the help names the last
  // accepted part as where the reference ends.
  void ends_here(const Part& part, std::span<const Part> before) {
    report(Diagnostic(DiagnosticCode::OV107, part.span)
               .with_label(diagnostics::fill_message("`{}` is not a property of `{}`", {part.text, joined(before)}))
               .with_help(diagnostics::fill_message("a reference ends at `{}`", {before.back().text})));
  }

  // A delta name: true when a declared ratio measures it; otherwise reported.
  bool delta_resolves(const Part& part, const Isotope& isotope) {
    // The ratio is looked up by element symbol and mass number. When none is declared, the help
    // offers the declared delta names through unknown_name_help, or asks for an ISOTOPES
    // declaration when there are none.
    if (find_declared_ratio(context, ratio_key(isotope.symbol, isotope.mass), isotope.symbol, isotope.mass)) {
      return true;
    }
    // Mass comes before symbol, so mass 53 with symbol Cr reads 53Cr.
    std::string isotope_text = std::to_string(isotope.mass) + isotope.symbol;
    const std::vector<std::string_view>& deltas = names.deltas();
    std::string help = deltas.empty() ? std::string("declare it in ISOTOPES before reading a composition")
                                      : unknown_name_help(part.text, deltas);
    report(Diagnostic(DiagnosticCode::OV107, part.span)
               .with_label(diagnostics::fill_message("no ratio for {} is declared", {isotope_text}))
               .with_help(help));
    return false;
  }

  // After the reservoir: a delta, or a species that `reacted`, `remaining` or a delta may follow.
  void tail(std::span<const Part> parts) {
    // dotted returns early for fewer than two parts, so parts[1] always exists here.
    const Part& second = parts[1];
    if (std::optional<Isotope> isotope = parse_delta_name(second.text)) {
      // A delta right after the reservoir ends the reference. A third part is reported only when
      // the delta resolved, so one bad reference gets one finding.
      if (delta_resolves(second, *isotope) && parts.size() > 2) ends_here(parts[2], parts.first(2));
      return;
    }
    // An unknown second part is offered both species and delta names as candidates, since either
    // may stand there.
    if (!names.is_species(second.text)) {
      std::vector<std::string_view> candidates = names.species();
      candidates.insert(candidates.end(), names.deltas().begin(), names.deltas().end());
      return not_a_property(second, parts.first(1), candidates);
    }
    if (parts.size() == 2) return;
    const Part& third = parts[2];
    // The third part must be a delta of that species or a fraction word. Sea.Cr.reacted passes,
    // while Sea.Cr.total is reported with reacted, remaining and the deltas as candidates.
    if (std::optional<Isotope> isotope = parse_delta_name(third.text)) {
      if (!delta_resolves(third, *isotope)) return;
    } else if (third.text != fraction_words[0] && third.text != fraction_words[1]) {
      std::vector<std::string_view> candidates(std::begin(fraction_words), std::end(fraction_words));
      candidates.insert(candidates.end(), names.deltas().begin(), names.deltas().end());
      return not_a_property(third, parts.first(2), candidates);
    }
    // A fourth part after a valid three-part reference is reported at that fourth part.
    if (parts.size() > 3) ends_here(parts[3], parts.first(3));
  }

  // `head_reported`: resolution has already reported a head that names nothing.
  void dotted(std::span<const Part> parts, bool head_reported) {
    // A single part is no dotted reference and is left alone here.
    if (parts.size() < 2) return;
    const Part& head = parts.front();
    const Symbol* found = lookup_global(*context.symbols, head.text);
    if (found == nullptr) {
      // Until conditions pass head_reported true, so a finding resolution already gave is not
      // repeated. Output variables pass false and are reported here as a missing Reservoir.
      if (!head_reported) report(no_entity_named(*context.symbols, head.span, "Reservoir", head.text));
      return;
    }
    if (found->kind.tag != SymbolKind::Tag::Entity) return;  // a scalar with properties: OV109
    if (!is_entity_of(*found, "Reservoir")) return report(not_of_kind(head.span, *found, "Reservoir"));
    tail(parts);
  }

  void output_variable(const syntax::Value& value) {
    if (value.kind == ValueKind::Qualified) return dotted(value_parts(value), false);
    if (value.kind != ValueKind::Identifier) {
      std::string label = diagnostics::fill_message("expected a name or a reference, found {}", {syntax::display_name(value.kind)});
      return report(Diagnostic(DiagnosticCode::OV202, value.span).with_label(label).with_help(variable_help));
    }
    std::string_view text = value_text(value);
    // `time` is always accepted without a lookup.
    if (text == "time") return;
    const Symbol* found = lookup_global(*context.symbols, text);
    if (found == nullptr) {
      // Resolution reported an unknown name unless it took it for a built-in one.
      if (!is_builtin_name(text)) return;
      return report(Diagnostic(DiagnosticCode::OV101, value.span)
                        .with_label(diagnostics::fill_message("no parameter named `{}`", {text}))
                        .with_help(variable_help));
    }
    // A found symbol that is not an entity is accepted. An entity name is reported as not a
    // parameter.
    if (found->kind.tag != SymbolKind::Tag::Entity) return;
    report(Diagnostic(DiagnosticCode::OV101, value.span)
               .with_label(diagnostics::fill_message("`{}` is a {}, not a parameter", {text, found->kind.display_word()}))
               .with_help(variable_help));
  }

  void statement(const BlockSpec& kind, const syntax::Statement& statement, const PropertySpec* property) {
    if (property == nullptr) return;
    // MODEL's until is handled before the reference_kind test, so it is checked whatever its
    // property declares. Only a qualified left side of its comparison is walked.
    if (kind.kind == BlockKind::Model && property->id == Key::Until) {
      const auto condition = syntax::body_as<syntax::ConditionBody>(statement);
      if (!condition) return;
      const syntax::SyntaxExpr::Kind lhs = condition->comparison->lhs->kind();
      if (const auto* subject = std::get_if<syntax::SyntaxExpr::Qualified>(&lhs)) dotted(expr_parts(*subject), true);
      return;
    }
    if (!property->reference_kind) return;
    std::string_view reference_kind = *property->reference_kind;
    // OUTPUT's variable follows its own rules instead of check_reference_value, and only its first
    // value is read.
    if (kind.kind == BlockKind::Output && property->id == Key::Variable) {
      if (const syntax::Value* first = first_value(statement)) output_variable(*first);
      return;
    }
    // `any` and Species references are the endpoints of a process, checked with its type.
    if (reference_kind == "any" || reference_kind == "Species") return;
    // Non-list properties check only their first value, while lists check every item. Passing the
    // kind as resolved_as too means a non-built-in identifier is left to resolution, and only
    // built-in names are looked up.
    if (property->shape != StatementShape::List) {
      if (const syntax::Value* first = first_value(statement)) {
        check_reference_value(context, *first, reference_kind, reference_kind);
      }
      return;
    }
    // A list written in another form is refused where statement forms are checked.
    const auto list = syntax::body_as<syntax::ListBody>(statement);
    if (!list) return;
    for (const syntax::Value& item : list->items) check_reference_value(context, item, reference_kind, reference_kind);
  }
};

// Whether a statement of the kind can hold a reference these checks read: most blocks of a
// model are of kinds with none, whose statements need no property lookup.
bool reads_references(const BlockSpec& kind) {
  // MODEL always passes because its until condition is checked whether or not any property carries
  // a reference kind.
  return kind.kind == BlockKind::Model || std::any_of(kind.properties.begin(), kind.properties.end(),
                                             [](const PropertySpec& property) { return property.reference_kind.has_value(); });
}

}  // namespace

ReferenceNames::ReferenceNames(const ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution)
    : context_(context), tree_(tree), resolution_(resolution) {}

bool ReferenceNames::is_species(std::string_view text) { return gathered().species_set.contains(text); }

const std::vector<std::string_view>& ReferenceNames::species() { return gathered().species; }

// Built once from the declared ratios, each giving "delta", its numerator and its element, so
// numerator 53 with element Cr gives delta53Cr. Repeats are dropped, so two ratios of 53Cr yield
// one name.
const std::vector<std::string_view>& ReferenceNames::deltas() {
  if (!deltas_) {
    deltas_.emplace();
    std::unordered_set<std::string_view> seen;
    for (const DeclaredRatio& declared : context_.ratios) {
      std::string delta = "delta" + std::to_string(declared.ratio.numerator) + declared.ratio.element;
      if (seen.contains(delta)) continue;
      delta_texts_.push_back(std::move(delta));
      seen.insert(delta_texts_.back());
      deltas_->push_back(delta_texts_.back());
    }
  }
  return *deltas_;
}

// Gathers the model's species on the first call and keeps them both as a list, for candidates, and
// as a set, for membership tests.
ReferenceNames::Species& ReferenceNames::gathered() {
  if (!species_) {
    species_.emplace();
    species_->species = model_species(tree_, resolution_);
    species_->species_set.insert(species_->species.begin(), species_->species.end());
  }
  return *species_;
}

void check_block_references(ValidationContext& context, ReferenceNames& names, const BlockSpec& kind,
                            const syntax::Block& block, std::span<const std::uint8_t> found) {
  // Returns without work when there is no symbol table, the kind is not implemented, or no
  // statement of the kind can carry a reference.
  if (context.symbols == nullptr || !kind.implemented || !reads_references(kind)) return;
  ReferenceCheck check{context, names};
  const ResolvedStatements lines{kind, block.statements, found};
  // key_property(j) gives the property statement j resolved to, or null, which statement() skips.
  for (std::size_t j = 0; j < block.statements.size(); ++j) {
    check.statement(kind, block.statements[j], lines.key_property(j));
  }
}

}  // namespace ovm::sema
