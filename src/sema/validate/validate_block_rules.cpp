#include "sema/validate/validate_block_rules.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/body_form.hpp"
#include "sema/read/counted_statement.hpp"
#include "sema/read/fractionation_factor.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/variant_table.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Whether a statement was found for a property with this key; keys may repeat in a kind's list.
bool is_present(const BlockState& state, const BlockSpec& kind, Key key) {
  for (std::uint64_t bits = state.present_properties; bits != 0; bits &= bits - 1) {
    if (kind.properties[static_cast<std::size_t>(std::countr_zero(bits))].id == key) return true;
  }
  return false;
}

void report_missing(ValidationContext& context, const syntax::Block& block, const BlockSpec& kind,
                    std::string_view key) {
  std::string label = diagnostics::fill_message("`{}` requires `{}`", {kind.name, key});
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV211, anchor_span(block)).with_label(label));
}

// A variant states the whole required list; the property table's flags then do not count.
void check_required(ValidationContext& context, const BlockState& state, const syntax::Block& block,
                    const BlockSpec& kind) {
  if (state.variant != nullptr) {
    for (Key key : state.variant->required) {
      if (!is_present(state, kind, key)) report_missing(context, block, kind, key_text(key));
    }
    return;
  }
  for (const PropertySpec& property : kind.properties) {
    if (property.required && !is_present(state, kind, property.id)) report_missing(context, block, kind, property.key);
  }
}

void check_recommended(ValidationContext& context, const BlockState& state, const syntax::Block& block,
                       const BlockSpec& kind) {
  for (const PropertySpec& property : kind.properties) {
    if (!property.recommended || is_present(state, kind, property.id)) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV212, anchor_span(block))
                        .with_label(diagnostics::fill_message("`{}` is recommended for reproducibility", {property.key})));
  }
}

// A model advanced by time runs by its step until its condition holds; without a condition it
// never stops, without a step it cannot take the first. As lowering reads it, any
// `progress extent` makes the model advance by extent.
void check_model_stop(ValidationContext& context, const syntax::Block& block) {
  bool by_time = true;
  bool has_until = false;
  bool has_step = false;
  for (const syntax::Statement& statement : block.statements) {
    has_until = has_until || key_is(statement, Key::Until);
    has_step = has_step || key_is(statement, Key::Step);
    if (!key_is(statement, Key::Progress)) continue;
    // A progress in another form is refused for it; what it meant is not guessed here.
    if (written_form(statement) != BodyForm::Values) return;
    const syntax::Value* first = first_value(statement);
    // Another word is refused by the value checks: the stop rule then says nothing more.
    if (is_kind(first, syntax::ValueKind::Identifier) && value_text(*first) != "time") by_time = false;
  }
  if (!by_time) return;
  if (!has_until) {
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV211, anchor_span(block))
                                             .with_label("`MODEL` requires `until` when progress is time")
                                             .with_help("or declare `progress extent` to apply the processes in order"));
  }
  if (has_step) return;
  push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV211, anchor_span(block))
                                           .with_label("`MODEL` requires `step` when progress is time")
                                           .with_help("state the time between two states, as in `step 1 d`"));
}

// A fractionation that states no factor of its own is looked up in the databases at run time;
// without a database there is nowhere to look, and the run would go unfractionated.
void check_fractionation_factor(ValidationContext& context, const syntax::Block& block) {
  if (context.has_database || std::ranges::any_of(block.statements, states_fractionation_factor)) return;
  push_diagnostic(
      context.diagnostics,
      Diagnostic(DiagnosticCode::OV211, anchor_span(block))
          .with_label("`FRACTIONATION` requires `alpha`, `epsilon` or `law` when the model names no DATABASE")
          .with_help("or name a DATABASE that holds the factor of this process and isotope system"));
}

// Mixing keeps each source's composition: a factor on it would be dropped without a word.
void check_fractionation_target(ValidationContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  std::string_view process = block.name()->text;
  if (!std::binary_search(context.mixing_processes.begin(), context.mixing_processes.end(), process)) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV214, anchor_span(block))
                      .with_label(diagnostics::fill_message("`{}` is a mixing process, which does not fractionate", {process}))
                      .with_help("a mixture takes the composition of its sources as they are"));
}

// The sample the counted statement of the key names.
const syntax::Value* last_named_sample(const syntax::Block& block, Key key) {
  const syntax::Value* named = counted_value(block, key);
  if (!is_kind(named, syntax::ValueKind::Identifier) && !is_kind(named, syntax::ValueKind::Species)) return nullptr;
  return named;
}

// An identification explains the change from one sample to another: one sample has none.
void check_identify_samples(ValidationContext& context, const syntax::Block& block) {
  const syntax::Value* source = last_named_sample(block, Key::Source);
  const syntax::Value* product = last_named_sample(block, Key::Product);
  if (source == nullptr || product == nullptr || value_text(*source) != value_text(*product)) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV214, product->span)
                      .with_label("an identification whose product is its own source compares a sample with itself")
                      .with_help("name the sample the change ends in as the product"));
}

bool reads_key(const VariantSpec& law, Key key) { return std::ranges::find(law.required, key) != law.required.end(); }

// "`rate monod`": the rate laws that read the key, as a KINETICS block names them.
std::string laws_reading(Key key) {
  std::string text;
  for (const VariantSpec& law : rate_law_table) {
    if (!reads_key(law, key)) continue;
    if (!text.empty()) text += " or ";
    text += diagnostics::fill_message("`rate {}`", {law.name});
  }
  return text;
}

// A term of a rate law that the block's law does not read (a half-saturation beside a
// first-order rate): lowering would drop it, and the run go on without it.
void check_rate_terms(ValidationContext& context, const VariantSpec& law, const ResolvedStatements& lines) {
  for (std::size_t at = 0; at < lines.statements.size(); ++at) {
    const syntax::Statement& statement = lines.statements[at];
    for (const VariantSpec& other : rate_law_table) {
      auto unread =
          std::ranges::find_if(other.required, [&](Key key) { return lines.key_is_at(at, key) && !reads_key(law, key); });
      if (unread == other.required.end()) continue;
      push_diagnostic(context.diagnostics,
                      Diagnostic(DiagnosticCode::OV210, key_span(statement))
                          .with_label(diagnostics::fill_message("`rate {}` does not read `{}`", {law.name, statement.key().text()}))
                          .with_help(diagnostics::fill_message("only {} reads `{}`", {laws_reading(*unread), key_text(*unread)})));
      break;
    }
  }
}

}  // namespace

diagnostics::Span anchor_span(const syntax::Block& block) { return block.name() ? block.name()->span : block.keyword_span; }

void check_block_rules(ValidationContext& context, const BlockState& state, const syntax::Block& block,
                       const BlockSpec& kind) {
  check_required(context, state, block, kind);
  check_recommended(context, state, block, kind);
  if (kind.kind == BlockKind::Model) check_model_stop(context, block);
  if (kind.kind == BlockKind::Fractionation) {
    check_fractionation_factor(context, block);
    check_fractionation_target(context, block);
  }
  if (kind.kind == BlockKind::Identify) check_identify_samples(context, block);
  const ResolvedStatements lines{kind, block.statements, state.properties};
  if (kind.kind == BlockKind::Process && state.variant != nullptr) check_process_rules(context, *state.variant, block, lines);
  if (kind.kind == BlockKind::Kinetics && state.variant != nullptr) check_rate_terms(context, *state.variant, lines);
}

}  // namespace ovm::sema
