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

static_assert(names_follow<Context>(sema::property_lists::process_contexts,
                                    {{Context::Pyrometallurgy, "pyrometallurgy"},
                                     {Context::Hydrometallurgy, "hydrometallurgy"},
                                     {Context::Natural, "natural"},
                                     {Context::Biotic, "biotic"}}));
static_assert(names_follow<Regime>(sema::property_lists::process_regimes,
                                   {{Regime::Equilibrium, "equilibrium"}, {Regime::Kinetic, "kinetic"}}));

namespace {

std::optional<ReservoirId> reservoir_of_statement(const LoweringContext& context, const syntax::Statement& statement) {
  std::optional<std::string> name = first_value_string(statement);
  std::optional<ReservoirId> id = name ? reservoir_id_of(context, *name) : std::nullopt;
  if (id) mark_read(context, statement, *sema::first_value(statement));
  return id;
}

// A number as written, or a parameter the block can see, read as that number would be.
std::optional<Expr> extent_of(const LoweringContext& context, const syntax::Statement& statement,
                              const std::string& owner) {
  const syntax::Value* first = sema::first_value(statement);
  if (std::optional<double> number = first ? sema::value_number(*first) : std::nullopt) {
    mark_read(context, statement, *first);
    return constant_expr(*number);
  }
  return named_quantity(context, statement, "dimensionless", owner);
}

void add_mixing_source(const LoweringContext& context, const syntax::Statement& statement, const std::string& owner,
                       std::vector<MixingSource>& sources) {
  const std::optional<syntax::ValuesBody> body = sema::values_body(statement);
  if (!body || body->values.size() < 2) return;
  std::optional<std::string> name = value_string(body->values[0]);
  if (!name) return;
  // A fraction is a pure number: the one unit it may be written in is `1`.
  if (body->unit != nullptr) {
    std::optional<sema::UnitMatch> unit = sema::find_unit(body->unit->text());
    if (!unit || unit->dimension.name != "dimensionless") return;
  }
  std::optional<double> fraction = number_or_name(context, body->values[1], owner);
  if (!fraction) return;
  std::optional<ReservoirId> reservoir = reservoir_id_of(context, *name);
  if (!reservoir) return;
  mark_read(context, statement, body->values[0]);
  context.read.mark(body->unit);
  sources.push_back(MixingSource{*reservoir, *fraction});
}

struct ProcessDraft {
  std::optional<std::string> type;
  ProcessEndpoints endpoints;
  Process process;
};

void read_process_statement(LoweringContext& context, const syntax::Statement& statement, ProcessDraft& draft) {
  Process& process = draft.process;
  ProcessEndpoints& ends = draft.endpoints;
  if (key_is(statement, sema::Key::Type)) {
    draft.type = read_text(context, statement);
  } else if (key_is(statement, sema::Key::Reactant)) {
    ends.reactant = read_text(context, statement);
  } else if (key_is(statement, sema::Key::Product)) {
    ends.product = read_text(context, statement);
  } else if (key_is(statement, sema::Key::Sorbent)) {
    ends.sorbent = read_text(context, statement);
  } else if (key_is(statement, sema::Key::PhaseA)) {
    ends.phase_a = read_text(context, statement);
  } else if (key_is(statement, sema::Key::PhaseB)) {
    ends.phase_b = read_text(context, statement);
  } else if (key_is(statement, sema::Key::From)) {
    process.from = reservoir_of_statement(context, statement);
  } else if (key_is(statement, sema::Key::Into)) {
    process.into = reservoir_of_statement(context, statement);
  } else if (key_is(statement, sema::Key::Location)) {
    process.location = reservoir_of_statement(context, statement);
  } else if (key_is(statement, sema::Key::Context)) {
    process.context = read_enum<Context>(context, statement, sema::property_lists::process_contexts);
  } else if (key_is(statement, sema::Key::Regime)) {
    process.regime = read_enum<Regime>(context, statement, sema::property_lists::process_regimes);
  } else if (key_is(statement, sema::Key::Extent)) {
    process.extent = extent_of(context, statement, process.name);
  } else if (key_is(statement, sema::Key::Source)) {
    add_mixing_source(context, statement, process.name, ends.sources);
  } else if (key_is(statement, sema::Key::Parameter)) {
    const syntax::AssignmentBody* assignment = local_assignment(statement);
    if (assignment == nullptr) return;
    process.parameters.push_back(
        define_parameter(context, statement, *assignment, process.name, std::string(assignment->target->text)));
  }
}

// The first process of that name; FRACTIONATION and KINETICS attach to it.
Process* process_named(LoweringContext& context, const syntax::Block& block) {
  if (!block.name()) return nullptr;
  std::optional<ProcessId> id = process_id_of(context, block.name()->text);
  return id ? &context.graph.processes[*id] : nullptr;
}

}  // namespace

void lower_process(LoweringContext& context, const syntax::Block& block) {
  if (!block.name()) return;
  ProcessDraft draft;
  draft.process.name = std::string(block.name()->text);
  declare_local_parameters(context, block, draft.process.name);
  for (const syntax::Statement& statement : block.statements) read_process_statement(context, statement, draft);
  Process& process = draft.process;
  if (!process.location && context.graph.reservoirs.size() == 1) process.location = 0;
  std::optional<ProcessKind> kind = process_kind_from_type(context, draft.type, std::move(draft.endpoints));
  if (!kind) return;  // its block-local parameters stay in the graph
  process.id = static_cast<ProcessId>(context.graph.processes.size());
  process.kind = std::move(*kind);
  context.graph.processes.push_back(std::move(process));
  index_last_process(context);
}

namespace {

// Set in place: moving a finished factor into the optional trips a false maybe-uninitialized
// warning of g++ 12 under the sanitizers.
template <typename Node>
void set_factor(std::optional<FractionationFactor>& factor, Node node) {
  if (!factor) factor.emplace();
  factor->kind.template emplace<Node>(std::move(node));
}

void set_constant(std::optional<FractionationFactor>& factor, std::optional<double> alpha) {
  if (!alpha) {
    factor.reset();
    return;
  }
  set_factor(factor, FractionationFactor::Constant{*alpha});
}

// alpha, epsilon and law set the same factor; a law without a value leaves it as it is.
void read_factor(const LoweringContext& context, const syntax::Statement& statement, const std::string& owner,
                 std::optional<FractionationFactor>& factor) {
  if (key_is(statement, sema::Key::Alpha)) {
    set_constant(factor, main_number(context, statement, owner));
  } else if (key_is(statement, sema::Key::Epsilon)) {
    std::optional<double> epsilon = main_number(context, statement, owner);
    set_constant(factor, epsilon ? std::optional<double>(*epsilon / 1000 + 1) : std::nullopt);
  } else if (const auto law = syntax::body_as<syntax::NestedBody>(statement); law && key_is(statement, sema::Key::Law)) {
    std::optional<Expr> alpha = lower_law(context, law->statements, owner);
    if (alpha) {
      context.read.mark(statement);
      set_factor(factor, FractionationFactor::Law{std::move(*alpha)});
    } else {
      factor.reset();
    }
  } else if (key_is(statement, sema::Key::Law) || key_is(statement, sema::Key::LawFile)) {
    // `law file <path>`, the two-word form; the one-word key passes the checks as well.
    if (std::optional<std::string> path = read_last_text(context, statement)) {
      set_factor(factor, FractionationFactor::Table{std::move(*path)});
    }
  }
}

}  // namespace

void lower_fractionation(LoweringContext& context, const syntax::Block& block) {
  Process* process = process_named(context, block);
  if (process == nullptr) return;
  std::string owner(block.name()->text);
  std::optional<IsotopeId> isotope;
  std::optional<FractionationFactor> factor;
  bool states_factor = false;
  std::optional<double> phase;
  const syntax::Statement* isotope_statement = nullptr;
  for (const syntax::Statement& statement : block.statements) {
    if (key_is(statement, sema::Key::Isotope)) {
      const syntax::Value* first = sema::first_value(statement);
      if (!sema::is_kind(first, ValueKind::Ratio)) continue;
      auto found = context.isotopes_by_notation.find(std::string(sema::value_text(*first)));
      isotope = found == context.isotopes_by_notation.end() ? std::nullopt : std::optional<IsotopeId>(found->second);
      isotope_statement = isotope ? &statement : nullptr;
    } else if (key_is(statement, sema::Key::Phase)) {
      phase = main_number(context, statement, owner);
    } else if (sema::states_fractionation_factor(statement)) {
      states_factor = true;
      read_factor(context, statement, owner, factor);
    }
  }
  // A factor stated and unreadable leaves the process as it was, and its lines unread; one not
  // stated at all is the databases' to give.
  if (!states_factor) set_factor(factor, FractionationFactor::Database{});
  if (!isotope || !factor) return;
  mark_read(context, *isotope_statement, *sema::first_value(*isotope_statement));
  auto same = std::find_if(process->fractionations.begin(), process->fractionations.end(),
                           [&](const Fractionation& existing) { return existing.isotope == *isotope; });
  Fractionation& target = same != process->fractionations.end() ? *same : process->fractionations.emplace_back();
  target.isotope = *isotope;
  target.factor = *factor;
  target.phase_permil = phase;
}

namespace {

// A number in the base unit of `dimension`, or a parameter the block can see, read as that
// number would be.
std::optional<Expr> rate_term(const LoweringContext& context, const syntax::Statement& statement,
                              std::string_view dimension, const std::string& owner) {
  const syntax::Value* first = sema::first_value(statement);
  if (sema::is_kind(first, ValueKind::Number)) {
    std::optional<double> value = quantity_to_base(context, statement, dimension);
    if (!value) return std::nullopt;
    return constant_expr(*value);
  }
  return named_quantity(context, statement, dimension, owner);
}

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

bool law_reads(const sema::VariantSpec* law, sema::Key key) {
  return law != nullptr && std::find(law->required.begin(), law->required.end(), key) != law->required.end();
}

}  // namespace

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
  for (const syntax::Statement& statement : block.statements) {
    if (key_is(statement, sema::Key::Rate)) {
      rate = read_text(context, statement);
    } else if (key_is(statement, sema::Key::Constant)) {
      constant = rate_term(context, statement, "rate_constant", owner);
    } else if (key_is(statement, sema::Key::HalfSaturation) && law_reads(law, sema::Key::HalfSaturation)) {
      half_saturation = rate_term(context, statement, "molality", owner);
    }
  }
  if (!rate || !constant) return;
  std::optional<RateLaw> kinetics = rate_law(*rate, std::move(*constant), std::move(half_saturation));
  if (kinetics) process->kinetics = Kinetics{std::move(*kinetics)};
}

}  // namespace ovm::ir
