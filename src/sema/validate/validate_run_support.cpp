#include "sema/validate/validate_run_support.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/counted_statement.hpp"
#include "sema/read/line_value.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/isotope.hpp"
#include "sema/validate/process_places.hpp"
#include "sema/validate/validate_block_rules.hpp"
#include "sema/validate/validate_model_lists.hpp"
#include "sema/validate/validate_named_numbers.hpp"
#include "sema/validate/validate_ranges.hpp"
#include "sema/validate/validate_reactant_supply.hpp"
#include "sema/validate/validate_until.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using syntax::ValueKind;

// The rate laws the language names and the run has no integration for.
constexpr auto rate_laws_not_run = std::to_array<std::string_view>({"second_order", "monod"});

void check_rate(ValidationContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    if (!key_is(statement, Key::Rate)) continue;
    const syntax::Value* rate = first_value(statement);
    if (!is_kind(rate, ValueKind::Identifier) || !diagnostics::contains_str(value_text(*rate), rate_laws_not_run)) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV201, rate->span)
                        .with_label(diagnostics::fill_message("`{}` kinetics are not run by ovm", {value_text(*rate)}))
                        .with_help("write `rate first_order` or `rate zero_order` with its `constant`"));
  }
}

// `law file "<path>"` (the two-word form) or the one-word key `law_file`: lowering makes a
// tabulated factor of either.
// The path of a statement that names a law file, or null; a path of another kind is refused
// as such.
const syntax::Value* law_file_path(const syntax::Statement& statement) {
  std::optional<syntax::ValuesBody> body = values_body(statement);
  if (!body || body->values.empty()) return nullptr;
  const syntax::Value& path = body->values.back();
  if (path.kind != ValueKind::String) return nullptr;
  if (key_is(statement, Key::LawFile)) return &path;
  if (!key_is(statement, Key::Law)) return nullptr;
  const syntax::Value& first = body->values.front();
  bool two_words = first.kind == ValueKind::Identifier && diagnostics::equals_ascii_folded(value_text(first), "file");
  return two_words ? &path : nullptr;
}

void check_law_file(ValidationContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    const syntax::Value* path = law_file_path(statement);
    if (path == nullptr) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV201, path->span)
                        .with_label("a fractionation factor read from a law file is not run by ovm")
                        .with_help("state the factor with `alpha`, `epsilon` or an inline `law`"));
  }
}

bool has_statement(const syntax::Block& block, Key key) {
  return std::ranges::any_of(block.statements, [&](const syntax::Statement& statement) { return key_is(statement, key); });
}

// A mixing acts once, by its fractions: a rate has nothing to move.
void check_kinetic_mixing(ValidationContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  std::string_view process = block.name()->text;
  if (!std::binary_search(context.mixing_processes.begin(), context.mixing_processes.end(), process)) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV214, anchor_span(block))
                      .with_label(diagnostics::fill_message("`{}` is a mixing process, which has no rate", {process}))
                      .with_help("a mixing acts once, by its source fractions, in a model whose progress is extent"));
}

// A transfer draws from `from`, else `location`; with one reservoir, that one is meant.
void check_transfer_place(ValidationContext& context, const ModelProcess& process, const ReservoirIndex& reservoirs) {
  if (reservoirs.named < 2) return;
  const syntax::Block& block = *process.block;
  if (!is_transfer(*process.variant)) return;
  if (has_statement(block, Key::From) || has_statement(block, Key::Location)) return;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV211, anchor_span(block))
                      .with_label("`PROCESS` requires `location` or `from` when the model holds several reservoirs")
                      .with_help("name the reservoir it draws from, as in `location Aquifer`"));
}

// Whether a pool line, as read, states no matter: a line named by a parameter of no known number
// may hold some.
bool holds_none(const ValidationContext& context, std::string_view reservoir, const LineReading& reading) {
  const auto* line = std::get_if<LineValue>(&reading);
  if (line == nullptr) return false;  // refused as written
  const syntax::UnitExpr* unit = line->unit ? &*line->unit : nullptr;
  std::optional<double> amount = known_number(context, reservoir, *line->value, unit, std::nullopt);
  return amount && *amount <= 0;
}

// Whether the reservoir's pool of the species holds matter at the start, as far as the checks
// know: a reservoir without a line of it starts with none. No reservoir (null) is refused where
// names are resolved.
bool starts_empty(const ValidationContext& context, const syntax::Block* reservoir, std::string_view species) {
  if (reservoir == nullptr) return false;
  const syntax::Statement* line = pool_line(*reservoir, species);
  return line == nullptr || holds_none(context, reservoir->name()->text, read_line_value(*line));
}

// A time-driven run reads its stop before the first step: a delta of a pool, or the share of
// one that remains, has no value while the pool holds nothing.
void check_stop_on_empty_pool(ValidationContext& context, const ReservoirIndex& reservoirs, const syntax::Block& model) {
  for (const syntax::Statement& statement : model.statements) {
    const auto condition = key_is(statement, Key::Until) ? syntax::body_as<syntax::ConditionBody>(statement) : std::nullopt;
    if (!condition) continue;
    const syntax::SyntaxExpr& lhs = *condition->comparison->lhs;
    const syntax::SyntaxExpr::Kind kind = lhs.kind();
    const auto* qualified = std::get_if<syntax::SyntaxExpr::Qualified>(&kind);
    if (qualified == nullptr || qualified->path.size() != 3) continue;
    std::string_view reservoir = qualified->path[0].text;
    std::string_view species = qualified->path[1].text;
    std::string_view part = qualified->path[2].text;
    bool share = part == "remaining" || part == "reacted";
    if (!share && !parse_delta_name(part)) continue;
    if (!starts_empty(context, find_reservoir(reservoirs, reservoir), species)) continue;
    std::string label = share ? diagnostics::fill_message("`{}` holds no {} at the start, so no fraction of it can remain",
                                                          {reservoir, species})
                              : diagnostics::fill_message("`{}.{}` holds nothing at the start, so it has no delta to stop on",
                                                          {reservoir, species});
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV214, lhs.span)
                        .with_label(std::move(label))
                        .with_help("stop on a pool that holds matter at the start, or on `time`"));
  }
}

// The words of an amount dimension, as the run names one.
std::string_view amount_words(std::string_view dimension) {
  return dimension == "molality" ? "a molality (mol/kgw)" : "a mass concentration (mg/L)";
}

// A transfer adds its reactant's matter to its product's pool, and the run adds no amounts of
// unlike kinds: a molality reactant cannot feed a mass-concentration product, nor the other way.
// Only pools whose lines say their kind, and a reactant that holds matter at the start, are
// judged; the run says the rest. A transfer whose source holds no line of its reactant is given
// back, for the search of what may bring it there: its places are read here already.
std::optional<Starved> check_transfer_kind(ValidationContext& context, const ModelProcess& process,
                                           const ReservoirIndex& reservoirs, const ReservoirsInWalk& walk) {
  std::optional<Starved> starved;
  const syntax::Block& block = *process.block;
  if (!is_transfer(*process.variant)) return starved;
  const syntax::Value* reactant_value = counted_value(block, Key::Reactant);
  const auto [source, destination] = process_places(reservoirs, block);
  const syntax::Block* drawn = source ? walk.find(*source) : nullptr;
  if (!process.variant->counts_sources) starved = starved_transfer(block, reactant_value, drawn);
  std::optional<std::string_view> reactant = name_in(reactant_value);
  std::optional<std::string_view> product = named_by(block, Key::Product);
  if (!reactant || !product || !source || !destination) return starved;
  // Most transfers deliver where they draw.
  const syntax::Block* delivered = *destination == *source ? drawn : walk.find(*destination);
  if (drawn == nullptr || delivered == nullptr) return starved;
  // The reactant's line is read once, for whether it starts empty and for its kind.
  const syntax::Statement* drawn_line = pool_line(*drawn, *reactant);
  if (drawn_line == nullptr) return starved;
  const LineReading reading = read_line_value(*drawn_line);
  if (holds_none(context, drawn->name()->text, reading)) return starved;
  std::span<const std::string_view> from = line_dimensions(context, drawn->name()->text, reading);
  std::span<const std::string_view> into = pool_dimensions(context, *delivered, *product);
  if (from.size() != 1 || into.size() != 1 || from.front() == into.front()) return starved;
  push_diagnostic(context.diagnostics,
                  Diagnostic(DiagnosticCode::OV214, anchor_span(block))
                      .with_label(diagnostics::fill_message("`{}` would add {} to {} of `{}` in `{}`",
                                                            {block.name()->text, amount_words(from.front()),
                                                             amount_words(into.front()), *product, *destination}))
                      .with_help("write the reactant's and the product's amounts in units of one kind: both "
                                 "molalities (such as umol/kgw) or both mass concentrations (such as mg/L)"));
  return starved;
}

// The names the statements' expressions read, in the order written, and one level down in a
// nested body (an inline law).
void collect_names(std::span<const syntax::Statement> statements, std::vector<const syntax::SyntaxExpr*>& names,
                   bool nested = false) {
  for (const syntax::Statement& statement : statements) {
    if (const auto assignment = syntax::body_as<syntax::AssignmentBody>(statement)) {
      append_names(*assignment->expr, names);
    } else if (const auto condition = syntax::body_as<syntax::ConditionBody>(statement)) {
      append_names(*condition->comparison->lhs, names);
      append_names(*condition->comparison->rhs, names);
    } else if (const auto body = syntax::body_as<syntax::NestedBody>(statement); body && !nested) {
      collect_names(body->statements, names, true);
    }
  }
}

// The kinds whose expressions a run evaluates; the others never reach it.
constexpr auto blocks_the_run_evaluates = std::to_array<BlockKind>(
    {BlockKind::Parameters, BlockKind::Reservoir, BlockKind::Process, BlockKind::Fractionation, BlockKind::Kinetics,
     BlockKind::Model, BlockKind::Output});

// `T` is the temperature CONDITIONS states; the run cannot read it when none is stated.
void check_temperature_reads(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution) {
  std::vector<const syntax::SyntaxExpr*> names;
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    if (kind == nullptr) continue;
    if (kind->kind == BlockKind::Conditions && has_statement(tree.blocks[i], Key::Temperature)) return;
    if (std::ranges::find(blocks_the_run_evaluates, kind->kind) == blocks_the_run_evaluates.end()) continue;
    collect_names(tree.blocks[i].statements, names);
  }
  for (const syntax::SyntaxExpr* name : names) {
    if (std::get<syntax::SyntaxExpr::Ident>(name->kind()).name != "T") continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV107, name->span)
                        .with_label("`T` is read but no temperature is declared")
                        .with_help("state the temperature in CONDITIONS, as in `temperature 25 C`"));
  }
}

// A transfer turns its reactant into its product: by extent, it needs the fraction it reacts.
// The other kinds act without one (a mixing by its fractions).
void check_extents(ValidationContext& context, std::span<const ModelProcess> processes, const syntax::Block& model) {
  // Sorted, so that a model listing many processes is checked in n log n.
  std::vector<std::string_view> listed = listed_names(model, Key::Processes);
  std::ranges::sort(listed);
  for (const ModelProcess& process : processes) {
    const syntax::Block& block = *process.block;
    if (!listed.empty() && !std::ranges::binary_search(listed, block.name()->text)) continue;
    if (!is_transfer(*process.variant)) continue;
    if (has_statement(block, Key::Extent)) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV211, anchor_span(block))
                        .with_label("`PROCESS` requires `extent` when the model's progress is extent")
                        .with_help("state the fraction of the reactant it turns into product, as in `extent 0.5`"));
  }
}

}  // namespace

RunSupport::RunSupport(const syntax::ParseOutput& tree, const Resolution& resolution)
    : tree_(tree), resolution_(resolution), reservoirs_(index_reservoirs(tree, resolution)), in_walk_(reservoirs_) {
  processes_.reserve(blocks_of_kinds(resolution, {BlockKind::Process}));
}

void RunSupport::check_block(ValidationContext& context, const BlockSpec& kind, const syntax::Block& block) {
  if (kind.kind == BlockKind::Reservoir) in_walk_.meet(block);
  if (kind.kind == BlockKind::Kinetics) {
    collect_into(context, by_block_, [&] {
      check_rate(context, block);
      check_kinetic_mixing(context, block);
    });
  }
  if (kind.kind == BlockKind::Fractionation) collect_into(context, by_block_, [&] { check_law_file(context, block); });
  if (kind.kind == BlockKind::Model) models_.push_back(&block);
  if (kind.kind != BlockKind::Process || !block.name()) return;
  // The process checks read each process's type, read once.
  const VariantSpec* variant = process_variant(block);
  if (variant == nullptr) return;
  const ModelProcess& process = processes_.emplace_back(ModelProcess{&block, variant});
  collect_into(context, places_, [&] { check_transfer_place(context, process, reservoirs_); });
  collect_into(context, kinds_, [&] {
    if (std::optional<Starved> found = check_transfer_kind(context, process, reservoirs_, in_walk_)) starved_.push_back(*found);
  });
}

void RunSupport::finish(ValidationContext& context) {
  diagnostics::append_diagnostics(context.diagnostics, std::move(by_block_));
  // A MODEL block's checks follow the other blocks' here, not among them: theirs are of other
  // codes or other places, so the order between them decides nothing.
  for (const syntax::Block* model : models_) {
    if (advances_by_extent(*model)) {
      check_extents(context, processes_, *model);
    } else {
      check_stop_on_empty_pool(context, reservoirs_, *model);
    }
  }
  diagnostics::append_diagnostics(context.diagnostics, std::move(places_));
  diagnostics::append_diagnostics(context.diagnostics, std::move(kinds_));
  check_reactant_supply(context, starved_, processes_, reservoirs_);
  check_temperature_reads(context, tree_, resolution_);
}

}  // namespace ovm::sema
