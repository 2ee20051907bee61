#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/message_number.hpp"
#include "diagnostics/message_text.hpp"
#include "sema/read/resolved_key.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/validate/validate_block_rules.hpp"
#include "sema/validate/validate_endpoints.hpp"
#include "sema/validate/validate_ranges.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::ValueKind;

// The fractions sum to 1; rounding of a sum stays far below this.
constexpr double fraction_sum_tolerance = 1e-06;

struct Endpoint {
  std::string_view text;  // empty for a first value that names no substance
  const syntax::Value* value = nullptr;
};

// The counted statement of the key gives the endpoint, when it has a value: the rules judge
// what the run is given.
std::optional<Endpoint> endpoint(const ResolvedStatements& lines, Key key) {
  const syntax::Value* first = lines.counted_value(key);
  if (first == nullptr) return std::nullopt;
  bool names = first->kind == ValueKind::Identifier || first->kind == ValueKind::Species;
  return Endpoint{names ? value_text(*first) : std::string_view{}, first};
}

// The run draws from `from`, else `location`, and delivers into `into`, else where it drew from:
// only with both named, and named apart, does matter leave one reservoir for another.
bool moves_between_reservoirs(const ResolvedStatements& lines) {
  std::optional<Endpoint> source = endpoint(lines, Key::From);
  if (!source) source = endpoint(lines, Key::Location);
  std::optional<Endpoint> destination = endpoint(lines, Key::Into);
  if (!source || !destination || source->text.empty() || destination->text.empty()) return false;
  return source->text != destination->text;
}

// A species turned into itself changes nothing in one reservoir; carried into another (a
// diffusion of Cr(VI) from one water into the next) it is a transfer like any other.
void check_self_transfer(ValidationContext& context, const ResolvedStatements& lines) {
  std::optional<Endpoint> reactant = endpoint(lines, Key::Reactant);
  std::optional<Endpoint> product = endpoint(lines, Key::Product);
  if (!reactant || !product || reactant->text.empty() || reactant->text != product->text) return;
  if (moves_between_reservoirs(lines)) return;
  self_transfer_diagnostic(context, product->value->span);
}

void check_mixing(ValidationContext& context, const VariantSpec& variant, const syntax::Block& block) {
  std::optional<std::string_view> scope;
  if (std::optional<syntax::Name> name = block.name()) scope = name->text;
  std::size_t count = 0;
  const syntax::Statement* last_source = nullptr;
  std::vector<double> fractions;
  for (const syntax::Statement& statement : block.statements) {
    if (!key_is(statement, Key::Source)) continue;
    ++count;
    last_source = &statement;
    const std::optional<syntax::ValuesBody> body = values_body(statement);
    if (!body || body->values.size() < 2) continue;
    // A fraction named by a constant parameter is that number, as lowering takes it.
    if (std::optional<double> fraction = known_number(context, scope, body->values[1], body->unit, "dimensionless")) {
      fractions.push_back(*fraction);
    }
  }
  if (variant.min_sources && count < *variant.min_sources) {
    std::string label = diagnostics::fill_message("mixing needs at least {} sources, found {}",
                                     {std::to_string(*variant.min_sources), std::to_string(count)});
    push_diagnostic(context.diagnostics, Diagnostic(DiagnosticCode::OV211, anchor_span(block)).with_label(label));
  }
  // The sum means something only when every source gives its fraction as a known number.
  if (fractions.empty() || fractions.size() != count) return;
  double sum = -0.0;
  for (double fraction : fractions) sum += fraction;
  if (!(std::fabs(sum - 1.0) > fraction_sum_tolerance)) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV215, last_source->span)
                      .with_label(diagnostics::fill_message("source fractions sum to {}, not 1", {diagnostics::message_number_text(sum)})));
}

}  // namespace

void self_transfer_diagnostic(ValidationContext& context, diagnostics::Span span) {
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV214, span)
                      .with_label("a process whose product is its own reactant transfers nothing")
                      .with_help("a species is its own product only when `from` and `into` name two reservoirs"));
}

void check_process_rules(ValidationContext& context, const VariantSpec& variant, const syntax::Block& block,
                         const ResolvedStatements& lines) {
  check_self_transfer(context, lines);
  check_process_endpoints(context, variant, lines);
  if (variant.counts_sources) check_mixing(context, variant, block);
}

}  // namespace ovm::sema
