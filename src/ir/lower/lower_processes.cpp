// Processes, and the fractionations and kinetics attached to them by name.
#include <algorithm>
#include <variant>

#include "ir/graph/enum_words.hpp"
#include "ir/lower/lower_blocks.hpp"
#include "ir/lower/lower_declared.hpp"
#include "ir/lower/lower_expr.hpp"
#include "ir/lower/lower_references.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/read/fractionation_factor.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/property_table.hpp"
#include "sema/schema/unit_registry.hpp"
#include "sema/schema/variant_table.hpp"

namespace ovm::ir {

using syntax::ValueKind;

// Compile-time guard pairing each Context enumerator with its word in the schema's
// process_contexts list. read_enum<Context> below reads against that same list, so the build stops
// here if names_follow rejects the pairing.
static_assert(names_follow<Context>(sema::property_lists::process_contexts,
                                    {{Context::Pyrometallurgy, "pyrometallurgy"},
                                     {Context::Hydrometallurgy, "hydrometallurgy"},
                                     {Context::Natural, "natural"},
                                     {Context::Biotic, "biotic"}}));
// The same guard for Regime against process_regimes, the list read_enum<Regime> uses in
// read_process_statement.
static_assert(names_follow<Regime>(sema::property_lists::process_regimes,
                                   {{Regime::Equilibrium, "equilibrium"}, {Regime::Kinetic, "kinetic"}}));

namespace {

// Takes the statement's first value as a reservoir name and looks it up among the reservoirs the
// context already knows. An unknown or missing name gives nothing, and the value is not marked
// read.
std::optional<ReservoirId> reservoir_of_statement(const LoweringContext& context, const syntax::Statement& statement) {
  std::optional<std::string> name = first_value_string(statement);
  std::optional<ReservoirId> id = name ? reservoir_id_of(context, *name) : std::nullopt;
  // Marks the value read only after the lookup succeeds, so a name that resolves to no reservoir
  // stays unread.
  if (id) mark_read(context, statement, *sema::first_value(statement));
  return id;
}

// A number as written, or a parameter the block can see, read as that number would be.
std::optional<Expr> extent_of(const LoweringContext& context, const syntax::Statement& statement,
                              const std::string& owner) {
  // A literal number becomes a constant expression. Anything else goes to named_quantity as a
  // dimensionless term looked up in the scope of `owner`.
  const syntax::Value* first = sema::first_value(statement);
  if (std::optional<double> number = first ? sema::value_number(*first) : std::nullopt) {
    mark_read(context, statement, *first);
    return constant_expr(*number);
  }
  return named_quantity(context, statement, "dimensionless", owner);
}

// A source line carries a reservoir name and then its fraction, for example `source sea 0.3`.
// Every failed check returns without marking anything read, so that source is simply left out of
// the list.
void add_mixing_source(const LoweringContext& context, const syntax::Statement& statement, const std::string& owner,
                       std::vector<MixingSource>& sources) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  // A line with fewer than two values cannot name both a reservoir and a fraction.
  if (!body || body->values.size() < 2) return;
  std::optional<std::string> name = value_string(body->values[0]);
  if (!name) return;
  // A fraction is a pure number: the one unit it may be written in is `1`.
  if (body->unit != nullptr) {
    std::optional<sema::UnitMatch> unit = sema::find_unit(body->unit->text());
    // A unit of any other dimension drops the whole source, not just its unit.
    if (!unit || unit->dimension.name != "dimensionless") return;
  }
  // The fraction may be written as a literal or as the name of a parameter visible to `owner`.
  std::optional<double> fraction = number_or_name(context, body->values[1], owner);
  if (!fraction) return;
  std::optional<ReservoirId> reservoir = reservoir_id_of(context, *name);
  if (!reservoir) return;
  // Marking happens only after every check has passed, so a half-valid source leaves its whole
  // line unread.
  mark_read(context, statement, body->values[0]);
  context.read.mark(body->unit);
  // Sources accumulate in statement order, and two lines naming the same reservoir both stay in
  // the list.
  sources.push_back(MixingSource{*reservoir, *fraction});
}

// Holds what a PROCESS block states before its kind can be built. `type` and `endpoints` are
// consumed by process_kind_from_type, and `process` reaches the graph only if that call succeeds.
struct ProcessDraft {
  std::optional<std::string> type;
  ProcessEndpoints endpoints;
  Process process;
};

// Dispatches one statement on its key. Single-valued keys go through set_once, which is given a
// phrase naming the slot. Source lines append to endpoints.sources, and Parameter lines append to
// process.parameters, so both may repeat.
void read_process_statement(LoweringContext& context, const syntax::Statement& statement, ProcessDraft& draft) {
  Process& process = draft.process;
  ProcessEndpoints& ends = draft.endpoints;
  const diagnostics::Span& at = statement.span;
  // process.name is set by lower_process before any statement is read, so every phrase names the
  // block.
  const std::string& name = process.name;
  if (key_is(statement, sema::Key::Type)) {
    set_once(context, draft.type, read_text(context, statement), at, "the type of process `{}`", name);
  } else if (key_is(statement, sema::Key::Reactant)) {
    set_once(context, ends.reactant, read_text(context, statement), at, "the reactant of process `{}`", name);
  } else if (key_is(statement, sema::Key::Product)) {
    set_once(context, ends.product, read_text(context, statement), at, "the product of process `{}`", name);
  } else if (key_is(statement, sema::Key::Sorbent)) {
    set_once(context, ends.sorbent, read_text(context, statement), at, "the sorbent of process `{}`", name);
  } else if (key_is(statement, sema::Key::PhaseA)) {
    set_once(context, ends.phase_a, read_text(context, statement), at, "the phase_a of process `{}`", name);
  } else if (key_is(statement, sema::Key::PhaseB)) {
    set_once(context, ends.phase_b, read_text(context, statement), at, "the phase_b of process `{}`", name);
  } else if (key_is(statement, sema::Key::From)) {
    // from, into and location resolve against reservoirs already in the context when the statement
    // is read. An unknown name leaves the slot empty.
    set_once(context, process.from, reservoir_of_statement(context, statement), at, "the `from` of process `{}`", name);
  } else if (key_is(statement, sema::Key::Into)) {
    set_once(context, process.into, reservoir_of_statement(context, statement), at, "the `into` of process `{}`", name);
  } else if (key_is(statement, sema::Key::Location)) {
    set_once(context, process.location, reservoir_of_statement(context, statement), at, "the location of process `{}`",
             name);
  } else if (key_is(statement, sema::Key::Context)) {
    set_once(context, process.context, read_enum<Context>(context, statement, sema::property_lists::process_contexts), at,
             "the context of process `{}`", name);
  } else if (key_is(statement, sema::Key::Regime)) {
    set_once(context, process.regime, read_enum<Regime>(context, statement, sema::property_lists::process_regimes), at,
             "the regime of process `{}`", name);
  } else if (key_is(statement, sema::Key::Extent)) {
    set_once(context, process.extent, extent_of(context, statement, name), at, "the extent of process `{}`", name);
  } else if (key_is(statement, sema::Key::Source)) {
    // Sources are collected for every process, but only the `mixing` type reads them in
    // process_kind_from_type.
    add_mixing_source(context, statement, process.name, ends.sources);
  } else if (key_is(statement, sema::Key::Parameter)) {
    // A parameter line without a local assignment body is skipped. Otherwise its definition is
    // recorded, keyed by the assignment's target name.
    const syntax::AssignmentBody* assignment = local_assignment(statement);
    if (assignment == nullptr) return;
    process.parameters.push_back(
        define_parameter(context, statement, *assignment, process.name, std::string(assignment->target->text)));
  }
}

// The first process of that name; FRACTIONATION and KINETICS attach to it.
Process* process_named(LoweringContext& context, const syntax::Block& block) {
  // A block without a name attaches to no process.
  if (!block.name()) return nullptr;
  std::optional<ProcessId> id = process_id_of(context, block.name()->text);
  // The pointer points into graph.processes and stays valid only until that vector next grows.
  // Neither caller adds a process while holding it.
  return id ? &context.graph.processes[*id] : nullptr;
}

}  // namespace

// The order of steps matters. The name is set first, local parameters are declared before
// statements are read, the location default is applied, and the process is pushed only if its kind
// can be built.
void lower_process(LoweringContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  ProcessDraft draft;
  draft.process.name = std::string(block.name()->text);
  // Declared before the statements are read, so an extent or a local parameter line can use these
  // names.
  declare_local_parameters(context, block, draft.process.name);
  for (const syntax::Statement& statement : block.statements) read_process_statement(context, statement, draft);
  Process& process = draft.process;
  // With exactly one reservoir in the graph and no location written, the process sits in that
  // reservoir, at index 0. With two or more reservoirs the location stays empty.
  if (!process.location && context.graph.reservoirs.size() == 1) process.location = 0;
  // The endpoints are moved out here, so draft.endpoints must not be read after this line.
  std::optional<ProcessKind> kind = process_kind_from_type(context, draft.type, std::move(draft.endpoints));
  if (!kind) return;  // its block-local parameters stay in the graph
  // The id equals the index the push below takes. For example, with three processes already
  // present the new one gets id 3, and process_named relies on this when it indexes processes by
  // id.
  process.id = static_cast<ProcessId>(context.graph.processes.size());
  process.kind = std::move(*kind);
  context.graph.processes.push_back(std::move(process));
  // Called after the push, so it sees the new process as the last entry.
  index_last_process(context);
}

namespace {

// Built in place: moving a finished factor into the optional trips a false maybe-uninitialized
// warning of g++ 12 under the sanitizers.
template <typename Node>
std::optional<FractionationFactor> factor_of(Node node) {
  // Builds the optional holding a default FractionationFactor, then emplaces `node` into its kind
  // variant.
  std::optional<FractionationFactor> factor(std::in_place);
  factor->kind.template emplace<Node>(std::move(node));
  return factor;
}

// An unreadable number passes through as nothing.
std::optional<FractionationFactor> constant_factor(std::optional<double> alpha) {
  if (!alpha) return std::nullopt;
  return factor_of(FractionationFactor::Constant{*alpha});
}

// The factor one alpha, epsilon or law statement gives; nothing for a statement it cannot read.
std::optional<FractionationFactor> read_factor(LoweringContext& context, const syntax::Statement& statement,
                                               const std::string& owner) {
  // alpha is taken as written.
  if (key_is(statement, sema::Key::Alpha)) return constant_factor(main_number(context, statement, owner));
  if (key_is(statement, sema::Key::Epsilon)) {
    std::optional<double> epsilon = main_number(context, statement, owner);
    // epsilon is in permil, and alpha = epsilon / 1000 + 1. For example, epsilon -20 gives alpha
    // 0.98.
    return constant_factor(epsilon ? std::optional<double>(*epsilon / 1000 + 1) : std::nullopt);
  }
  // A nested body under `law` is lowered to an expression for alpha. The statement is marked read
  // only when that lowering succeeds.
  if (const auto law = syntax::body_as<syntax::NestedBody>(statement); law && key_is(statement, sema::Key::Law)) {
    std::optional<Expr> alpha = lower_law(context, law->statements, owner);
    if (!alpha) return std::nullopt;
    context.read.mark(statement);
    return factor_of(FractionationFactor::Law{std::move(*alpha)});
  }
  // A law without a nested body, or a law-file key, names a table by the last text on the line.
  if (key_is(statement, sema::Key::Law) || key_is(statement, sema::Key::LawFile)) {
    // `law file <path>`, the two-word form; the one-word key passes the checks as well.
    if (std::optional<std::string> path = read_last_text(context, statement)) {
      return factor_of(FractionationFactor::Table{std::move(*path)});
    }
  }
  // Any other factor statement, or one whose value cannot be read, yields no factor.
  return std::nullopt;
}

}  // namespace

// Attaches one isotope system's fractionation to the first process named like the block. Without
// such a process the whole block is ignored.
void lower_fractionation(LoweringContext& context, const syntax::Block& block) {
  Process* process = process_named(context, block);
  if (process == nullptr) return;
  std::string owner(block.name()->text);
  std::optional<IsotopeId> isotope;
  std::optional<FractionationFactor> factor;
  // Separates a block with no factor statement, which falls back to the databases, from one whose
  // factor was stated but could not be read.
  bool states_factor = false;
  std::optional<double> phase;
  const syntax::Statement* isotope_statement = nullptr;
  const syntax::Statement* factor_statement = nullptr;
  for (const syntax::Statement& statement : block.statements) {
    const diagnostics::Span& at = statement.span;
    if (key_is(statement, sema::Key::Isotope)) {
      const syntax::Value* first = sema::first_value(statement);
      // The isotope must be written as a ratio value known in isotopes_by_notation. Anything else
      // is skipped silently.
      if (!sema::is_kind(first, ValueKind::Ratio)) continue;
      auto found = context.isotopes_by_notation.find(std::string(sema::value_text(*first)));
      if (found == context.isotopes_by_notation.end()) continue;
      // The statement is remembered only when set_once accepts the value. Its value is then marked
      // read, and its span is used, once the fractionation is actually added.
      if (set_once(context, isotope, std::optional(found->second), at, "the isotope system of a fractionation of `{}`",
                   owner)) {
        isotope_statement = &statement;
      }
    } else if (key_is(statement, sema::Key::Phase)) {
      // The phase is optional and stays empty when no phase line is given.
      set_once(context, phase, main_number(context, statement, owner), at, "the phase of a fractionation of `{}`", owner);
    } else if (sema::states_fractionation_factor(statement)) {
      states_factor = true;
      if (set_once(context, factor, read_factor(context, statement, owner), at, "the factor of a fractionation of `{}`",
                   owner)) {
        factor_statement = &statement;
      }
    }
  }
  // A factor stated and unreadable leaves the process as it was, and its lines unread; one not
  // stated at all is the databases' to give.
  if (!states_factor) factor = factor_of(FractionationFactor::Database{});
  // Without an isotope, or with a stated factor that could not be read, nothing is added and the
  // isotope line stays unread.
  if (!isotope || !factor) return;
  mark_read(context, *isotope_statement, *sema::first_value(*isotope_statement));
  const IsotopeId system = *isotope;
  // Taken before `factor` is moved into the Fractionation below.
  bool is_law = std::holds_alternative<FractionationFactor::Law>(factor->kind);
  // A process keeps at most one fractionation per isotope system. A second block for the same
  // system is refused at its isotope line.
  if (!add_once(context, process->fractionations, Fractionation{system, std::move(*factor), phase},
                [system](const Fractionation& existing) { return existing.isotope == system; }, isotope_statement->span,
                "the fractionation of process `{}` for this isotope system", owner)) {
    return;
  }
  // The law's alpha expression is queued with its process and isotope system, so it can be handled
  // after lowering. factor_statement points at the law line that gave it.
  if (is_law) {
    context.expressions.push_back(
        LoweredExpression{factor_statement, LoweredExpression::Place::LawAlpha, process->id, system});
  }
}

namespace {

// A number in the base unit of `dimension`, or a parameter the block can see, read as that
// number would be.
std::optional<Expr> rate_term(const LoweringContext& context, const syntax::Statement& statement,
                              std::string_view dimension, const std::string& owner) {
  // A literal number is converted to the base unit of `dimension`. A number whose conversion fails
  // gives nothing rather than falling back to a parameter name.
  const syntax::Value* first = sema::first_value(statement);
  if (sema::is_kind(first, ValueKind::Number)) {
    std::optional<double> value = quantity_to_base(context, statement, dimension);
    if (!value) return std::nullopt;
    return constant_expr(*value);
  }
  return named_quantity(context, statement, dimension, owner);
}

// Maps the rate word onto a law. monod also needs a half-saturation, so `monod` without one, or an
// unknown word, gives nothing and the process gets no kinetics.
std::optional<RateLaw> rate_law(const std::string& rate, Expr constant, std::optional<Expr> half_saturation) {
  if (rate == "zero_order") return RateLaw{RateLaw::ZeroOrder{std::move(constant)}};
  if (rate == "first_order") return RateLaw{RateLaw::FirstOrder{std::move(constant)}};
  if (rate == "second_order") return RateLaw{RateLaw::SecondOrder{std::move(constant)}};
  if (rate == "monod" && half_saturation) return RateLaw{RateLaw::Monod{std::move(constant), std::move(*half_saturation)}};
  return std::nullopt;
}

// The law the block's last `rate` names, as it names it; nothing when that one names none.
const sema::VariantSpec* named_law(const syntax::Block& block) {
  const sema::VariantSpec* law = nullptr;
  for (const syntax::Statement& statement : block.statements) {
    if (!key_is(statement, sema::Key::Rate)) continue;
    std::optional<std::string> text = first_value_string(statement);
    law = text ? sema::rate_law_spec(*text) : nullptr;
  }
  return law;
}

// True only when the named law lists `key` among its required terms. A null law reads no terms.
bool law_reads(const sema::VariantSpec* law, sema::Key key) {
  return law != nullptr && std::find(law->required.begin(), law->required.end(), key) != law->required.end();
}

}  // namespace

// Reads a KINETICS block's rate word, constant and optional half-saturation, and sets them once as
// the kinetics of the first process of that name.
void lower_kinetics(LoweringContext& context, const syntax::Block& block) {
  Process* process = process_named(context, block);
  if (process == nullptr) return;
  std::string owner(block.name()->text);
  // A term the law does not read stays unread: the checks refuse it, and the run would go
  // without it.
  const sema::VariantSpec* law = named_law(block);
  std::optional<std::string> rate;
  std::optional<Expr> constant;
  std::optional<Expr> half_saturation;
  const syntax::Statement* rate_statement = nullptr;
  for (const syntax::Statement& statement : block.statements) {
    const diagnostics::Span& at = statement.span;
    if (key_is(statement, sema::Key::Rate)) {
      if (set_once(context, rate, read_text(context, statement), at, "the rate law of the kinetics of `{}`", owner)) {
        rate_statement = &statement;
      }
    } else if (key_is(statement, sema::Key::Constant)) {
      // The constant is converted to the base unit of the rate_constant dimension, or taken from a
      // parameter in that dimension.
      set_once(context, constant, rate_term(context, statement, "rate_constant", owner), at,
               "the rate constant of the kinetics of `{}`", owner);
    } else if (key_is(statement, sema::Key::HalfSaturation) && law_reads(law, sema::Key::HalfSaturation)) {
      // The half-saturation is read in molality.
      set_once(context, half_saturation, rate_term(context, statement, "molality", owner), at,
               "the half-saturation of the kinetics of `{}`", owner);
    }
  }
  // Both a rate word and a readable constant are needed, or the process keeps no kinetics.
  if (!rate || !constant) return;
  std::optional<RateLaw> kinetics = rate_law(*rate, std::move(*constant), std::move(half_saturation));
  if (!kinetics) return;
  // A process holds one kinetics. A second KINETICS block for it goes through set_once at that
  // block's rate line, which is set whenever `rate` is.
  set_once(context, process->kinetics, std::optional<Kinetics>(Kinetics{std::move(*kinetics)}), rate_statement->span,
           "the kinetics of process `{}`", owner);
}

}  // namespace ovm::ir
