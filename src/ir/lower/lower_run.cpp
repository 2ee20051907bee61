// The run set-up: the simulation, identifications, recorded outputs and exports.
#include <type_traits>
#include <variant>

#include "ir/graph/enum_words.hpp"
#include "ir/lower/lower_blocks.hpp"
#include "ir/lower/lower_expr.hpp"
#include "ir/lower/lower_references.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/read/count_value.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/pool_unit.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/property_table.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::ir {

using syntax::SyntaxExpr;
using syntax::ValueKind;

// Compile-time guard pairing each IdentificationMode with its word in identify_modes, the list
// read_enum reads the `mode` line against.
static_assert(names_follow<IdentificationMode>(sema::property_lists::identify_modes,
                                               {{IdentificationMode::Single, "single"},
                                                {IdentificationMode::Chain, "chain"},
                                                {IdentificationMode::Rayleigh, "rayleigh"},
                                                {IdentificationMode::Hybrid, "hybrid"}}));
// The same guard for export formats, read by lower_export.
static_assert(names_follow<ExportFormat>(sema::property_lists::export_formats,
                                         {{ExportFormat::Isof, "isof"}, {ExportFormat::Csv, "csv"}, {ExportFormat::Json, "json"}}));
// The same guard for progress words. lower_simulation reads these only so their lines count as
// read.
static_assert(names_follow<Progress>(sema::property_lists::progress_values,
                                     {{Progress::Time, "time"}, {Progress::Extent, "extent"}}));

namespace {

// The views borrow from the syntax tree's names, so the result must not outlive the tree.
std::vector<std::string_view> part_texts(std::span<const syntax::Name> path) {
  std::vector<std::string_view> parts;
  for (const syntax::Name& part : path) parts.push_back(part.text);
  return parts;
}

// The dimension an amount subject is measured in: that of the pool it reads, else the one a
// pool line without a unit would take.
std::string_view amount_dimension(const LoweringContext& context, const Subject::Amount& amount) {
  // The first pool of the species decides: a mass-concentration pool gives mass_concentration, and
  // any other amount kind gives molality.
  for (const Pool& pool : context.graph.reservoirs[amount.reservoir].pools) {
    if (pool.species != amount.species) continue;
    if (std::holds_alternative<Amount::MassConcentration>(pool.amount.kind)) return "mass_concentration";
    return "molality";
  }
  // With no such pool, the UNITS default for pools is used, and molality when that default is
  // absent too.
  return sema::pool_default_dimension(context.unit_defaults).value_or("molality");
}

// Picks the dimension a stop value on this subject is measured in. Time and amounts have their
// own, compositions are deltas, and any other alternative, such as a fraction reacted or
// remaining, is dimensionless.
std::string_view subject_dimension(const LoweringContext& context, const Subject& subject) {
  return std::visit(
      [&](const auto& quantity) -> std::string_view {
        using Quantity = std::decay_t<decltype(quantity)>;
        if constexpr (std::is_same_v<Quantity, Subject::Time>) return "time";
        if constexpr (std::is_same_v<Quantity, Subject::Amount>) return amount_dimension(context, quantity);
        if constexpr (std::is_same_v<Quantity, Subject::Composition> ||
                      std::is_same_v<Quantity, Subject::PoolComposition>) {
          return "delta";
        }
        return "dimensionless";
      },
      subject.kind);
}

// A stop value in the base unit of the subject, with the kind of amount its unit measures.
struct StopValue {
  // The value already converted to the subject's base unit.
  double value = 0;
  std::optional<AmountKind> kind;  // none for a value of another dimension, or without a unit
};

// Only the two amount dimensions have an AmountKind. Every other dimension gives none.
std::optional<AmountKind> amount_kind_of(std::string_view dimension) {
  if (dimension == "molality") return AmountKind::Molality;
  if (dimension == "mass_concentration") return AmountKind::MassConcentration;
  return std::nullopt;
}

// The stop value in the base unit of the subject: the unit written, else the UNITS default of
// the subject's dimension, else the number as it stands.
std::optional<StopValue> stop_value(const LoweringContext& context, const syntax::ConditionBody& condition,
                                    const Subject& subject, double value) {
  // The graph holds no number the checks refuse as too large or too small to hold.
  if (sema::unheld(value)) return std::nullopt;
  // The written unit wins over the UNITS default for the subject's dimension.
  std::optional<std::string> unit;
  if (condition.unit) {
    unit = std::string(condition.unit->text());
  } else if (std::optional<std::string_view> preset =
                 sema::default_unit(context.unit_defaults, subject_dimension(context, subject))) {
    unit = std::string(*preset);
  }
  // With neither unit, the number stands as written. For example, `until time > 100` with no time
  // default stops at 100.
  if (!unit) return StopValue{value, std::nullopt};
  std::optional<sema::UnitMatch> match = sema::find_unit(*unit);
  // A written unit that names none leaves the stop unread.
  if (!match) return condition.unit ? std::nullopt : std::optional<StopValue>(StopValue{value, std::nullopt});
  double base = sema::to_base(match->unit, value);
  // Checked again after conversion, because a value that is holdable before conversion may not be
  // after it.
  if (sema::unheld(base)) return std::nullopt;
  // The kind comes from the unit's dimension, so a stop written in a mass-concentration unit
  // carries MassConcentration.
  return StopValue{base, amount_kind_of(match->dimension.name)};
}

// The kind a stop on a pool's amount keeps for the run: that of its value, unless the pool
// holds that kind from the start. A pool the run creates takes the kind of what arrives.
std::optional<AmountKind> kind_to_keep(const LoweringContext& context, const Subject& subject,
                                       std::optional<AmountKind> kind) {
  // Only a stop on an amount with a known kind can ask the run to keep one.
  const auto* amount = std::get_if<Subject::Amount>(&subject.kind);
  if (!amount || !kind) return std::nullopt;
  for (const Pool& pool : context.graph.reservoirs[amount->reservoir].pools) {
    // A pool of that species that already holds the stop's kind leaves nothing to keep. For
    // example, a molality stop on a molality pool returns none, while a molality stop on a
    // mass-concentration pool returns Molality.
    if (pool.species == amount->species && kind_of(pool.amount) == *kind) {
      return std::nullopt;
    }
  }
  return kind;
}

// The graph's comparison of the operator the condition is written with.
constexpr Comparison comparison_of(syntax::CompareOp op) {
  switch (op) {
    case syntax::CompareOp::Less:
      return Comparison::Less;
    case syntax::CompareOp::LessEqual:
      return Comparison::LessEqual;
    case syntax::CompareOp::Greater:
      return Comparison::Greater;
    case syntax::CompareOp::GreaterEqual:
      return Comparison::GreaterEqual;
    case syntax::CompareOp::Equal:
      return Comparison::Equal;
    case syntax::CompareOp::NotEqual:
      return Comparison::NotEqual;
  }
  // Reached only for a value outside the listed operators.
  return Comparison::Equal;
}

// The stop condition of an `until` statement.
std::optional<StopCondition> stop_condition(const LoweringContext& context, const syntax::Statement& statement) {
  // Reads `until <lhs> <op> <rhs> [unit]`. The left side must be a dotted reference or the bare
  // word `time`, and any other form gives no stop.
  const auto condition = syntax::body_as<syntax::ConditionBody>(statement);
  if (!condition) return std::nullopt;
  std::optional<Subject> subject;
  const SyntaxExpr::Kind lhs = condition->comparison->lhs->kind();
  if (const auto* qualified = std::get_if<SyntaxExpr::Qualified>(&lhs)) {
    subject = resolve_reference(context, part_texts(qualified->path));
  } else if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&lhs); ident && ident->name == "time") {
    subject = Subject{Subject::Time{}};
  }
  if (!subject) return std::nullopt;
  // The right side is lowered with no owning block and must fold to a constant number.
  std::optional<double> value = lowered_constant(lower_expr(context, *condition->comparison->rhs, std::nullopt));
  if (!value) return std::nullopt;
  std::optional<StopValue> stop = stop_value(context, *condition, *subject, *value);
  if (!stop) return std::nullopt;
  // The line and its unit are marked read only once the whole condition has been read.
  context.read.mark(statement);
  context.read.mark(condition->unit);
  return StopCondition{*subject, comparison_of(condition->comparison->op), stop->value,
                       kind_to_keep(context, *subject, stop->kind)};
}

// Collects record ids in vector order, for use as the default list of a run.
template <typename Id, typename Record>
std::vector<Id> all_ids(const std::vector<Record>& records) {
  std::vector<Id> ids;
  ids.reserve(records.size());
  for (const Record& record : records) ids.push_back(record.id);
  return ids;
}

}  // namespace

namespace {

// The ids a `processes` or `reservoirs` list names; nothing for another body.
template <typename Id>
std::optional<std::vector<Id>> listed_ids(const LoweringContext& context, const syntax::Statement& statement,
                                          std::vector<Id> (*collect)(const LoweringContext&, std::span<const syntax::Value>)) {
  // Only a list body is read. The statement is marked read even when `collect` resolves none of
  // its items.
  const auto list = syntax::body_as<syntax::ListBody>(statement);
  if (!list) return std::nullopt;
  context.read.mark(statement);
  return collect(context, list->items);
}

}  // namespace

// Builds the single run from a SIMULATION block: its step, stop condition, progress and the
// processes and reservoirs it covers.
void lower_simulation(LoweringContext& context, const syntax::Block& block) {
  Simulation simulation;
  if (block.name()) simulation.name = std::string(block.name()->text);
  std::optional<std::vector<ProcessId>> processes;
  std::optional<std::vector<ReservoirId>> reservoirs;
  for (const syntax::Statement& statement : block.statements) {
    const diagnostics::Span& at = statement.span;
    if (key_is(statement, sema::Key::Step)) {
      // The step is stored in seconds, converted from the unit written.
      set_once(context, simulation.step_seconds, quantity_to_base(context, statement, "time"), at, "the step of the run");
    } else if (key_is(statement, sema::Key::Until)) {
      // The stop expression is queued for later handling only when this line's condition is the
      // one kept.
      if (set_once(context, simulation.stop, stop_condition(context, statement), at, "the stop condition of the run")) {
        context.expressions.push_back(LoweredExpression{&statement, LoweredExpression::Place::Stop});
      }
    } else if (key_is(statement, sema::Key::Progress)) {
      // Read here; which progress counts is the shared rule below.
      (void)read_enum<Progress>(context, statement, sema::property_lists::progress_values);
    } else if (key_is(statement, sema::Key::Processes)) {
      set_once(context, processes, listed_ids<ProcessId>(context, statement, collect_process_ids), at,
               "the processes of the run");
    } else if (key_is(statement, sema::Key::Reservoirs)) {
      set_once(context, reservoirs, listed_ids<ReservoirId>(context, statement, collect_reservoir_ids), at,
               "the reservoirs of the run");
    }
  }
  // An absent list, or a list that resolves to no ids, makes the run cover every reservoir and
  // every process in the graph.
  if (reservoirs) simulation.reservoirs = std::move(*reservoirs);
  if (processes) simulation.processes = std::move(*processes);
  if (simulation.reservoirs.empty()) simulation.reservoirs = all_ids<ReservoirId>(context.graph.reservoirs);
  if (sema::advances_by_extent(block)) simulation.progress = Progress::Extent;
  if (simulation.processes.empty()) simulation.processes = all_ids<ProcessId>(context.graph.processes);
  // A run needs either a stop condition or progress by extent. Otherwise no simulation is
  // recorded.
  if (!simulation.stop && simulation.progress != Progress::Extent) return;
  // The graph holds one simulation, so a second SIMULATION block goes through set_once at its
  // keyword.
  set_once(context, context.graph.simulation, std::optional(std::move(simulation)), block.keyword_span, "the run");
}

namespace {

// Reads the first value as a sample name and marks it read only when a sample of that name is
// known.
std::optional<SampleId> sample_of_statement(const LoweringContext& context, const syntax::Statement& statement) {
  std::optional<std::string> name = first_value_string(statement);
  std::optional<SampleId> id = name ? sample_id_of(context, *name) : std::nullopt;
  if (id) mark_read(context, statement, *sema::first_value(statement));
  return id;
}

// The filter passed to main_number, admitting only numbers that count_value accepts.
bool is_count(double number) { return sema::count_value(number).has_value(); }

// The count a statement gives, converted exactly. The checks refuse every number that is no
// count; one that reached lowering all the same is left out and its line unread, which the
// build reports as a compiler defect rather than hold another count than the one written.
std::optional<std::uint32_t> count_of(const LoweringContext& context, const syntax::Statement& statement) {
  std::optional<double> number = main_number(context, statement, std::nullopt, is_count);
  return number ? sema::count_value(*number) : std::nullopt;
}

}  // namespace

// Reads an IDENTIFY block. It needs a source sample, a product sample and a mode, and the other
// settings are optional.
void lower_identify(LoweringContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  Identification identification;
  identification.name = std::string(block.name()->text);
  std::optional<SampleId> source;
  std::optional<SampleId> product;
  std::optional<IdentificationMode> mode;
  std::optional<std::vector<std::string>> candidates;
  const std::string& name = identification.name;
  for (const syntax::Statement& statement : block.statements) {
    const diagnostics::Span& at = statement.span;
    if (key_is(statement, sema::Key::Source)) {
      set_once(context, source, sample_of_statement(context, statement), at, "the source of `{}`", name);
    } else if (key_is(statement, sema::Key::Product)) {
      set_once(context, product, sample_of_statement(context, statement), at, "the product of `{}`", name);
    } else if (key_is(statement, sema::Key::Mode)) {
      set_once(context, mode, read_enum<IdentificationMode>(context, statement, sema::property_lists::identify_modes), at,
               "the mode of `{}`", name);
    } else if (key_is(statement, sema::Key::Candidates)) {
      if (const auto list = syntax::body_as<syntax::ListBody>(statement)) {
        context.read.mark(statement);
        set_once(context, candidates, std::optional(collect_value_texts(context, list->items)), at,
                 "the candidates of `{}`", name);
      }
    } else if (key_is(statement, sema::Key::Context)) {
      set_once(context, identification.context, read_text(context, statement), at, "the context of `{}`", name);
    } else if (key_is(statement, sema::Key::Regime)) {
      set_once(context, identification.regime, read_text(context, statement), at, "the regime of `{}`", name);
    } else if (key_is(statement, sema::Key::MaxChain)) {
      // max_chain and top take whole counts only, through count_of.
      set_once(context, identification.max_chain, count_of(context, statement), at, "the max_chain of `{}`", name);
    } else if (key_is(statement, sema::Key::Top)) {
      set_once(context, identification.top, count_of(context, statement), at, "the top of `{}`", name);
    } else if (key_is(statement, sema::Key::Tolerance)) {
      // The tolerance is read as a plain number into the field held in permil.
      set_once(context, identification.tolerance_permil, main_number(context, statement, std::nullopt), at,
               "the tolerance of `{}`", name);
    } else if (key_is(statement, sema::Key::Extent)) {
      set_once(context, identification.extent, main_number(context, statement, std::nullopt), at, "the extent of `{}`",
               name);
    }
  }
  // Candidates are copied across even when the block is then dropped for lacking a source, product
  // or mode.
  if (candidates) identification.candidates = std::move(*candidates);
  // A block missing any of the three is left out of the graph entirely.
  if (!source || !product || !mode) return;
  identification.source = *source;
  identification.product = *product;
  identification.mode = *mode;
  context.graph.identifications.push_back(std::move(identification));
}

namespace {

// An output is a dotted reference, the word `time`, or a parameter name. Any other value, or a
// name that resolves to nothing, gives no output.
std::optional<Output> output_of(const LoweringContext& context, const syntax::Statement& statement) {
  const syntax::Value* first = sema::first_value(statement);
  if (first == nullptr) return std::nullopt;
  if (first->kind == ValueKind::Qualified) {
    std::optional<Subject> subject = resolve_reference(context, first->parts());
    if (!subject) return std::nullopt;
    // Wraps whichever subject alternative was resolved as the matching Variable alternative.
    Variable variable = std::visit([](const auto& quantity) { return Variable{quantity}; }, subject->kind);
    mark_read(context, statement, *first);
    // The label is the reference as written, and empty when value_string gives nothing.
    return Output{std::move(variable), value_string(*first).value_or("")};
  }
  if (first->kind != ValueKind::Identifier) return std::nullopt;
  std::string_view word = sema::value_text(*first);
  if (word == "time") {
    mark_read(context, statement, *first);
    return Output{Variable{Variable::Time{}}, std::string(word)};
  }
  // Looked up with no owning block.
  std::optional<ParameterId> id = lookup_parameter(context, word, std::nullopt);
  if (!id) return std::nullopt;
  mark_read(context, statement, *first);
  return Output{Variable{Variable::Parameter{*id}}, std::string(word)};
}

}  // namespace

// Every OUTPUT block adds to the same graph-wide list, in order. The sampling interval is a single
// graph field, so only one `every` across all blocks is kept.
void lower_output(LoweringContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    if (key_is(statement, sema::Key::Every)) {
      // The interval is stored in seconds, converted from the unit written.
      set_once(context, context.graph.sampling_seconds, quantity_to_base(context, statement, "time"), statement.span,
               "the sampling interval");
    } else if (key_is(statement, sema::Key::Variable)) {
      if (std::optional<Output> output = output_of(context, statement)) context.graph.outputs.push_back(std::move(*output));
    }
  }
}

// Each EXPORT block adds one export and needs both a file and a format. Without either, the block
// adds nothing.
void lower_export(LoweringContext& context, const syntax::Block& block) {
  std::optional<std::string> path;
  std::optional<ExportFormat> format;
  for (const syntax::Statement& statement : block.statements) {
    if (key_is(statement, sema::Key::File)) {
      set_once(context, path, read_text(context, statement), statement.span, "the file of an export");
    } else if (key_is(statement, sema::Key::Format)) {
      set_once(context, format, read_enum<ExportFormat>(context, statement, sema::property_lists::export_formats),
               statement.span, "the format of an export");
    }
  }
  if (!path || !format) return;
  context.graph.exports.push_back(Export{*format, std::move(*path)});
}

}  // namespace ovm::ir
