/*
 * Checks, once lowering is done, that each expression lowering placed in the graph still says what
 * its statement wrote, and that no statement that was read lost its expression.
 * check_lowered_as_written sends each recorded LoweredExpression to check_placed, which finds the
 * graph record it names (a parameter's value, a process's fractionation law alpha, or the
 * simulation's stop). check_placed then compares that record with the syntax tree through a
 * Matcher bound to the owner whose parameters are visible. Each mismatch goes to context.defects,
 * with the graph side rendered by graph_expr_text or subject_text. A second walk over the blocks
 * of lowering passes reports statements the read ledger marks as read whose expression was never
 * placed, so it must run after the graph, context.expressions and the ledger are all filled.
 */
#include "ir/lower/lowered_as_written.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "ir/graph/debug_number.hpp"
#include "ir/lower/lower_declared.hpp"
#include "ir/lower/lower_model.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/read/body_form.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/read/unit_defaults.hpp"
#include "sema/schema/builtins.hpp"
#include "sema/schema/functions.hpp"
#include "sema/schema/isotope.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::ir {
namespace {

using syntax::SyntaxExpr;

// The graph's operators and comparisons as the language writes them, by enumerator: the check
// compares these texts with the syntax tree's own, never the enumerators lowering maps.
constexpr std::string_view binary_texts[] = {"+", "-", "*", "/", "^"};
// Both arrays are indexed by the enumerator's value, so their order has to follow the declaration
// order of BinaryOp and Comparison.
constexpr std::string_view comparison_texts[] = {"<", "<=", ">", ">=", "==", "!="};

// Maps an operator to the text the parser writes for it, so that a lowered operator can be
// compared with syntax::as_str of the source operator.
std::string_view binary_text(BinaryOp op) { return binary_texts[static_cast<std::size_t>(op)]; }
std::string_view comparison_text(Comparison comparison) {
  return comparison_texts[static_cast<std::size_t>(comparison)];
}

// NaN counts as equal to NaN here, because lowering writes NaN for anything unresolved and plain
// == would never accept that; 0.0 and -0.0 still compare equal.
bool same_number(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// With no value given, any constant passes; with 2.0 given, only a Constant holding 2.0 passes (or
// NaN when NaN is asked for).
bool is_constant(const Expr& expr, std::optional<double> value = std::nullopt) {
  const auto* constant = std::get_if<Expr::Constant>(&expr.kind);
  return constant != nullptr && (!value || same_number(constant->value, *value));
}

// A NaN constant is what the matcher expects for names no visible parameter has, unknown function
// calls, literals, qualified names and error nodes.
bool is_not_a_number(const Expr& expr) {
  const auto* constant = std::get_if<Expr::Constant>(&expr.kind);
  return constant != nullptr && std::isnan(constant->value);
}

// A linear search over sema::function_names; a name not found is a call that lowering turns into
// the NaN constant.
bool is_known_function(std::string_view name) {
  return std::find(sema::function_names.begin(), sema::function_names.end(), name) != sema::function_names.end();
}

// The operand of a binary node of that operator whose right operand is the constant; null for
// anything else.
const Expr* left_of(const Expr& expr, BinaryOp op, double right) {
  // For example, with op Divide and right 1000, the tree (x / 1000) gives x, while (1000 / x) or
  // (x / 999) gives null.
  const auto* binary = std::get_if<Expr::Binary>(&expr.kind);
  if (binary == nullptr || binary->op != op || !is_constant(*binary->rhs, right)) return nullptr;
  return binary->lhs.get();
}

// Holds one syntax tree to the graph expression lowered from it, with the names the owner sees.
struct Matcher {
  // Only read: the matcher looks parameters up in the graph and in the context, and never records
  // anything.
  const LoweringContext& context;
  // The owner whose own parameters are seen before the model-wide ones; nullopt sees only the
  // model-wide ones.
  std::optional<std::string> owner;

  // A name lowering tries as a parameter: not T, time or a named constant.
  bool names_parameter(std::string_view name) const {
    // T and time lower to their own nodes and a named constant to its value, so none of them is
    // looked up as a parameter.
    return name != "T" && name != "time" && sema::find_named_constant(name) == nullptr;
  }

  // Whether the expression, its negations taken off, is a leaf that lowers to a number: the
  // form a written unit folds into one base-unit value.
  bool folds_to_number(const SyntaxExpr& expr) const {
    // Negations are peeled first, so -3 and --3 fold like 3. A binary node or a known function
    // never folds. An unknown call or an unresolved name folds, since it lowers to one NaN
    // constant. A visible parameter does not fold: it stays a Parameter node that the run scales.
    SyntaxExpr::Kind kind = expr.kind();
    while (const auto* unary = std::get_if<SyntaxExpr::Unary>(&kind)) kind = unary->operand->kind();
    if (std::holds_alternative<SyntaxExpr::Binary>(kind)) return false;
    if (const auto* call = std::get_if<SyntaxExpr::Call>(&kind)) return !is_known_function(call->name);
    if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind)) {
      if (ident->name == "T" || ident->name == "time") return false;
      // A named constant (names_parameter false) folds; so does a name lookup_parameter cannot
      // find for this owner.
      return !names_parameter(ident->name) || !lookup_parameter(context, ident->name, owner);
    }
    return true;  // numbers, literals, qualified names and error nodes
  }

  bool name_matches(std::string_view name, const Expr& lowered) const {
    // T and time must have lowered to the Temperature and Time nodes, and a named constant to a
    // Constant with that exact value.
    if (name == "T") return std::holds_alternative<Expr::Temperature>(lowered.kind);
    if (name == "time") return std::holds_alternative<Expr::Time>(lowered.kind);
    if (const sema::NamedConstant* constant = sema::find_named_constant(name)) return is_constant(lowered, constant->value);
    if (const auto* parameter = std::get_if<Expr::Parameter>(&lowered.kind)) {
      const std::vector<Parameter>& parameters = context.graph.parameters;
      // An id past the end of graph.parameters matches nothing, rather than being read out of
      // range.
      if (parameter->id.index >= parameters.size()) return false;
      const Parameter& found = parameters[parameter->id.index];
      // A model-wide parameter (no owner) is visible to everyone; an owned one only matches when
      // its owner is this matcher's owner.
      return found.name == name && (!found.owner || found.owner == owner);
    }
    // A name no visible parameter has lowers to the number that shows it unresolved.
    return is_not_a_number(lowered) && !lookup_parameter(context, name, owner);
  }

  // Recursive: the parser bounds the height of every syntax tree.
  bool matches(const SyntaxExpr& source, const Expr& lowered) const {
    const SyntaxExpr::Kind kind = source.kind();
    // A number literal must have lowered to a constant with the same value; same_number lets NaN
    // match NaN.
    if (const auto* number = std::get_if<SyntaxExpr::Number>(&kind)) return is_constant(lowered, number->value);
    if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind)) return name_matches(ident->name, lowered);
    if (const auto* call = std::get_if<SyntaxExpr::Call>(&kind)) {
      // An unknown function lowers to the NaN constant as a whole, so its arguments are not
      // compared.
      if (!is_known_function(call->name)) return is_not_a_number(lowered);
      const auto* lowered_call = std::get_if<Expr::Call>(&lowered.kind);
      // The lowered function is named through function_words by its enumerator and must have the
      // written name and the same argument count; the arguments are then matched pairwise, in
      // order.
      if (lowered_call == nullptr || function_words[static_cast<std::size_t>(lowered_call->function)] != call->name ||
          lowered_call->args.size() != call->args.size()) {
        return false;
      }
      for (std::size_t i = 0; i < call->args.size(); ++i) {
        if (!matches(call->args[i], lowered_call->args[i])) return false;
      }
      return true;
    }
    if (const auto* unary = std::get_if<SyntaxExpr::Unary>(&kind)) {
      const auto* lowered_unary = std::get_if<Expr::Unary>(&lowered.kind);
      // Negation is the only unary operator checked, so any other UnaryOp in the graph fails the
      // match.
      return lowered_unary != nullptr && lowered_unary->op == UnaryOp::Negate &&
             matches(*unary->operand, *lowered_unary->operand);
    }
    if (const auto* binary = std::get_if<SyntaxExpr::Binary>(&kind)) {
      const auto* lowered_binary = std::get_if<Expr::Binary>(&lowered.kind);
      // Operands are matched in their written order, so a lowering that swapped the operands of +
      // or * would be reported.
      return lowered_binary != nullptr && binary_text(lowered_binary->op) == syntax::as_str(binary->op) &&
             matches(*binary->lhs, *lowered_binary->lhs) && matches(*binary->rhs, *lowered_binary->rhs);
    }
    // Whatever reaches here lowers to NaN, so those are the only kinds matched without looking
    // inside.
    return is_not_a_number(lowered);  // literals, qualified names and error nodes
  }

  // An expression with the unit written after it: a number folds into one base-unit value,
  // compared by kind; anything else is scaled and shifted as the unit's scaling says.
  bool matches_with_unit(const SyntaxExpr& source, const syntax::UnitExpr* unit, const Expr& lowered) const {
    // A unit the registry does not know, or no unit at all, leaves the expression unconverted, and
    // it is compared as written.
    std::optional<sema::UnitMatch> match = unit ? sema::find_unit(unit->text()) : std::nullopt;
    if (!match) return matches(source, lowered);
    // A folded value was converted at lowering time, so only its kind is checked, not its number:
    // 3 written with a scaling unit passes as any constant.
    if (folds_to_number(source)) return is_constant(lowered);
    // Peeled outside in: the lowered tree is expected as ((x op by) + offset), with the offset
    // added last, so the Add layer comes off first.
    const Expr* inner = &lowered;
    sema::UnitScaling scaling = sema::scaling_of(match->unit);
    // With a nonzero offset and no (… + offset) at the top, inner becomes null and the match
    // fails.
    if (scaling.offset != 0) inner = left_of(*inner, BinaryOp::Add, scaling.offset);
    // A unit whose scaling_operator gives nothing has only its offset layer, if it has one.
    std::optional<BinaryOp> op = scaling_operator(scaling);
    if (inner != nullptr && op) inner = left_of(*inner, *op, scaling.by);
    return inner != nullptr && matches(source, *inner);
  }
};

// The alpha of a law from its first statement x: x itself, 1 + x / 1000 for an epsilon, or
// exp(x / 1000) for 1000 ln alpha; the operand order and the constants are fixed.
bool law_matches(const Matcher& matcher, const syntax::Statement& first, const Expr& alpha) {
  // The form of alpha depends on the first statement's key: for an epsilon of 5, alpha must be (1
  // + (x / 1000)) with x matching 5; for alpha, x is alpha itself; any other key expects exp(x /
  // 1000).
  const syntax::AssignmentBody* assignment = first.assignment();
  // A first statement that is not an assignment with an expression matches no alpha.
  if (assignment == nullptr || assignment->expr == nullptr) return false;
  const Expr* x = &alpha;
  if (sema::key_is(first, sema::Key::Epsilon)) {
    const auto* sum = std::get_if<Expr::Binary>(&alpha.kind);
    x = sum != nullptr && sum->op == BinaryOp::Add && is_constant(*sum->lhs, 1.0)
            ? left_of(*sum->rhs, BinaryOp::Divide, 1000.0)
            : nullptr;
  } else if (!sema::key_is(first, sema::Key::Alpha)) {
    const auto* call = std::get_if<Expr::Call>(&alpha.kind);
    x = call != nullptr && call->function == Function::Exp && call->args.size() == 1
            ? left_of(call->args.front(), BinaryOp::Divide, 1000.0)
            : nullptr;
  }
  return x != nullptr && matcher.matches_with_unit(*assignment->expr, assignment->unit, *x);
}

// Any left side other than a qualified name or a single identifier gives no parts, which no
// subject accepts because every subject needs one to three parts.
std::vector<std::string_view> path_of(const SyntaxExpr& lhs) {
  std::vector<std::string_view> parts;
  const SyntaxExpr::Kind kind = lhs.kind();
  if (const auto* qualified = std::get_if<SyntaxExpr::Qualified>(&kind)) {
    for (const syntax::Name& part : qualified->path) parts.push_back(part.text);
  } else if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind)) {
    parts.push_back(ident->name);
  }
  return parts;
}

// Whether the dotted reference as written names the subject: each part by the name of the
// record the subject's id gives.
bool subject_matches(const ModelGraph& graph, std::span<const std::string_view> parts, const Subject& subject) {
  // Time is written as the single word time; the others are dotted paths of two or three parts,
  // each part checked against the name of the record its id picks.
  if (std::holds_alternative<Subject::Time>(subject.kind)) return parts.size() == 1 && parts[0] == "time";
  auto reservoir_is = [&](ReservoirId id, std::string_view name) {
    return id < graph.reservoirs.size() && graph.reservoirs[id].name == name;
  };
  auto species_is = [&](SpeciesId id, std::string_view formula) {
    return id < graph.species.size() && graph.species[id].formula == formula;
  };
  auto isotope_is = [&](IsotopeId id, std::string_view delta) {
    // The written part is parsed as a delta name, and its element symbol and heavy mass must equal
    // the isotope record's; a part that does not parse matches nothing.
    std::optional<sema::Isotope> written = sema::parse_delta_name(delta);
    return written && id < graph.isotopes.size() && graph.isotopes[id].element == written->symbol &&
           graph.isotopes[id].heavy_mass == written->mass;
  };
  if (const auto* amount = std::get_if<Subject::Amount>(&subject.kind)) {
    return parts.size() == 2 && reservoir_is(amount->reservoir, parts[0]) && species_is(amount->species, parts[1]);
  }
  if (const auto* composition = std::get_if<Subject::Composition>(&subject.kind)) {
    return parts.size() == 2 && reservoir_is(composition->reservoir, parts[0]) && isotope_is(composition->isotope, parts[1]);
  }
  // The three remaining subject kinds all take three parts, so any other length fails before they
  // are told apart.
  if (parts.size() != 3) return false;
  if (const auto* pool = std::get_if<Subject::PoolComposition>(&subject.kind)) {
    return reservoir_is(pool->reservoir, parts[0]) && species_is(pool->species, parts[1]) &&
           isotope_is(pool->isotope, parts[2]);
  }
  if (const auto* remaining = std::get_if<Subject::FractionRemaining>(&subject.kind)) {
    return reservoir_is(remaining->reservoir, parts[0]) && species_is(remaining->species, parts[1]) &&
           parts[2] == "remaining";
  }
  // Any subject the branches above did not take is read as FractionReacted here.
  const auto& reacted = std::get<Subject::FractionReacted>(subject.kind);
  return reservoir_is(reacted.reservoir, parts[0]) && species_is(reacted.species, parts[1]) && parts[2] == "reacted";
}

// Whether a unit converts the stop value: one written, or the UNITS default of a dimension the
// subject may be measured in.
bool stop_value_converted(const LoweringContext& context, const syntax::ConditionBody& condition, const Subject& subject) {
  // A written unit always counts as a conversion; without one, the UNITS default for the subject's
  // dimension decides.
  if (condition.unit != nullptr) return true;
  auto has_default = [&](std::string_view dimension) {
    return sema::default_unit(context.unit_defaults, dimension).has_value();
  };
  if (std::holds_alternative<Subject::Time>(subject.kind)) return has_default("time");
  // An amount may be measured as a molality or as a mass concentration, so a default for either
  // one converts it.
  if (std::holds_alternative<Subject::Amount>(subject.kind)) return has_default("molality") || has_default("mass_concentration");
  if (std::holds_alternative<Subject::Composition>(subject.kind) || std::holds_alternative<Subject::PoolComposition>(subject.kind)) {
    return has_default("delta");
  }
  // The fractions remaining and reacted fall through to the dimensionless default.
  return has_default("dimensionless");
}

// The number the right side writes, its negations applied: a number or a named constant.
std::optional<double> written_number(const SyntaxExpr& expr) {
  // Each leading minus flips the sign, so --5 reads as 5 and ---5 as -5. Anything but a number or
  // a named constant gives nothing, and stop_matches then fails.
  bool negated = false;
  SyntaxExpr::Kind kind = expr.kind();
  while (const auto* unary = std::get_if<SyntaxExpr::Unary>(&kind)) {
    negated = !negated;
    kind = unary->operand->kind();
  }
  std::optional<double> value;
  if (const auto* number = std::get_if<SyntaxExpr::Number>(&kind)) value = number->value;
  if (const auto* ident = std::get_if<SyntaxExpr::Ident>(&kind)) {
    if (const sema::NamedConstant* constant = sema::find_named_constant(ident->name)) value = constant->value;
  }
  if (!value) return std::nullopt;
  return negated ? -*value : *value;
}

bool stop_matches(const LoweringContext& context, const syntax::ConditionBody& condition, const StopCondition& stop) {
  // Dereferenced without a check, so the condition body has to carry a comparison.
  const syntax::Comparison& comparison = *condition.comparison;
  // The operator text must agree first; then the subject, then the number, each compared only if
  // the previous one passed.
  if (comparison_text(stop.comparison) != syntax::as_str(comparison.op)) return false;
  if (!subject_matches(context.graph, path_of(*comparison.lhs), stop.subject)) return false;
  std::optional<double> written = written_number(*comparison.rhs);
  if (!written) return false;
  // A converted value is compared by kind: a number, unknown exactly when the written one is.
  if (stop_value_converted(context, condition, stop.subject)) return std::isnan(*written) == std::isnan(stop.value);
  return same_number(*written, stop.value);
}

std::string subject_text(const ModelGraph& graph, const Subject& subject) {
  // Ids past the end of their tables are shown as ?, so a message can still be built for a broken
  // record.
  auto reservoir = [&](ReservoirId id) { return id < graph.reservoirs.size() ? graph.reservoirs[id].name : "?"; };
  auto species = [&](SpeciesId id) { return id < graph.species.size() ? graph.species[id].formula : "?"; };
  auto isotope = [&](IsotopeId id) {
    if (id >= graph.isotopes.size()) return std::string("?");
    // An isotope is shown as a delta name, such as delta13C for heavy mass 13 and element C,
    // matching the form subject_matches parses.
    return "delta" + std::to_string(graph.isotopes[id].heavy_mass) + graph.isotopes[id].element;
  };
  return std::visit(
      [&](const auto& of) -> std::string {
        using Of = std::decay_t<decltype(of)>;
        if constexpr (std::is_same_v<Of, Subject::Time>) {
          return "time";
        } else if constexpr (std::is_same_v<Of, Subject::Amount>) {
          return reservoir(of.reservoir) + "." + species(of.species);
        } else if constexpr (std::is_same_v<Of, Subject::Composition>) {
          return reservoir(of.reservoir) + "." + isotope(of.isotope);
        } else if constexpr (std::is_same_v<Of, Subject::PoolComposition>) {
          return reservoir(of.reservoir) + "." + species(of.species) + "." + isotope(of.isotope);
        } else if constexpr (std::is_same_v<Of, Subject::FractionRemaining>) {
          return reservoir(of.reservoir) + "." + species(of.species) + ".remaining";
        } else {
          return reservoir(of.reservoir) + "." + species(of.species) + ".reacted";
        }
      },
      subject.kind);
}

void report(LoweringContext& context, const syntax::Statement& statement, std::string what) {
  // Defects are only collected here; nothing stops the check, so one call can report many
  // statements.
  context.defects.push_back(LoweringDefect{statement.span, std::move(what)});
}

// Each placed expression against its statement.
void check_placed(LoweringContext& context, const LoweredExpression& placed) {
  // placed.record indexes the table its place selects: graph.parameters for a parameter value,
  // graph.processes for a law alpha; a stop uses the one simulation.
  const ModelGraph& graph = context.graph;
  const syntax::Statement& statement = *placed.statement;
  switch (placed.place) {
    case LoweredExpression::Place::ParameterValue: {
      const syntax::AssignmentBody* assignment = statement.assignment();
      const Parameter* parameter = placed.record < graph.parameters.size() ? &graph.parameters[placed.record] : nullptr;
      if (assignment == nullptr || parameter == nullptr || !parameter->value) {
        report(context, statement, "reached no value of a parameter in the graph");
        return;
      }
      // The parameter's own owner decides which names are visible, so a block-local parameter is
      // matched with the names of its block.
      if (Matcher{context, parameter->owner}.matches_with_unit(*assignment->expr, assignment->unit, *parameter->value)) return;
      report(context, statement, "reached the graph as `" + graph_expr_text(*parameter->value, graph) + "`");
      return;
    }
    case LoweredExpression::Place::LawAlpha: {
      const Process* process = placed.record < graph.processes.size() ? &graph.processes[placed.record] : nullptr;
      const Expr* alpha = nullptr;
      // The loop keeps the last law for the isotope, so if several fractionations of that isotope
      // carry a law, the last one is checked.
      for (std::size_t i = 0; process != nullptr && i < process->fractionations.size(); ++i) {
        const Fractionation& fractionation = process->fractionations[i];
        const auto* law = std::get_if<FractionationFactor::Law>(&fractionation.factor.kind);
        if (fractionation.isotope == placed.isotope && law != nullptr) alpha = &law->expr;
      }
      // The law must be a nested body with at least one statement; only its first statement is
      // compared with alpha.
      const auto law = syntax::body_as<syntax::NestedBody>(statement);
      if (alpha == nullptr || !law || law->statements.empty()) {
        report(context, statement, "reached no fractionation law in the graph");
        return;
      }
      // alpha is non-null here only when process was found, so process->name is safe to read and
      // serves as the owner for names in the law.
      if (law_matches(Matcher{context, process->name}, law->statements.front(), *alpha)) return;
      report(context, statement, "reached the graph as the alpha `" + graph_expr_text(*alpha, graph) + "`");
      return;
    }
    case LoweredExpression::Place::Stop: {
      const auto condition = syntax::body_as<syntax::ConditionBody>(statement);
      // The stop is checked against graph.simulation->stop, which must exist along with the
      // simulation itself.
      if (!condition || !graph.simulation || !graph.simulation->stop) {
        report(context, statement, "reached no stop condition in the graph");
        return;
      }
      const StopCondition& stop = *graph.simulation->stop;
      if (stop_matches(context, *condition, stop)) return;
      report(context, statement,
             "reached the graph as the stop `" + subject_text(graph, stop.subject) + " " +
                 std::string(comparison_text(stop.comparison)) + " " + debug_number_text(stop.value) + "`");
      return;
    }
  }
}

// Whether lowering may place an expression of some statement of the block; the statements of
// one that may not are not read.
bool may_hold_expressions(const sema::BlockSpec& kind, const syntax::Block& block) {
  // Fractionation and Model blocks always count; any other block counts only when
  // sema::defines_parameters holds for it.
  return kind.kind == sema::BlockKind::Fractionation || kind.kind == sema::BlockKind::Model ||
         sema::defines_parameters(kind, block);
}

// Whether lowering places an expression of the statement, when it reads the statement at all.
// Asked only of statements of blocks may_hold_expressions holds of.
bool holds_expression(const sema::BlockSpec& kind, const syntax::Statement& statement) {
  switch (kind.kind) {
    case sema::BlockKind::Parameters:
      // In a Parameters block, each assignment that carries an expression is placed as a parameter
      // value.
      return statement.assignment() != nullptr && statement.assignment()->expr != nullptr;
    case sema::BlockKind::Fractionation:
      return sema::key_is(statement, sema::Key::Law) && syntax::body_as<syntax::NestedBody>(statement).has_value();
    case sema::BlockKind::Model:
      return sema::key_is(statement, sema::Key::Until);
    default:
      // In other blocks, only a parameter statement whose local_assignment has an expression holds
      // one.
      return sema::key_is(statement, sema::Key::Parameter) &&
             local_assignment(statement) != nullptr && local_assignment(statement)->expr != nullptr;
  }
}

}  // namespace

void check_lowered_as_written(LoweringContext& context, const std::vector<syntax::Block>& blocks,
                              std::span<const sema::BlockSpec* const> kinds) {
  // The statement pointers of every placed expression, gathered while each one is checked, for the
  // search below.
  std::vector<const syntax::Statement*> placed;
  placed.reserve(context.expressions.size());
  for (const LoweredExpression& expression : context.expressions) {
    check_placed(context, expression);
    placed.push_back(expression.statement);
  }
  // A statement read without its expression placed would pass the ledger and every check here.
  std::sort(placed.begin(), placed.end());
  // Blocks and kinds are paired by index, and the shorter of the two bounds the walk.
  for (std::size_t i = 0; i < blocks.size() && i < kinds.size(); ++i) {
    // Blocks with no kind, blocks no lowering pass handles, and blocks that cannot hold an
    // expression are skipped.
    if (kinds[i] == nullptr || !lowering_pass(kinds[i]->kind) || !may_hold_expressions(*kinds[i], blocks[i])) continue;
    for (const syntax::Statement& statement : blocks[i].statements) {
      // A statement the ledger never saw as read is skipped here, and so is one whose form holds
      // no expression.
      if (!holds_expression(*kinds[i], statement) || !context.read.was_read(statement.span)) continue;
      if (std::binary_search(placed.begin(), placed.end(), &statement)) continue;
      report(context, statement, "was read, but its expression reached no place in the graph");
    }
  }
}

// Recursive: lowered expressions are as high as the syntax trees they come from, and a few
// levels more.
std::string graph_expr_text(const Expr& expr, const ModelGraph& graph) {
  // Each node is fully parenthesized, so the text shows the tree's shape: a * -b renders as (a *
  // (-b)). A parameter id past the table renders as ? followed by the index.
  return std::visit(
      [&](const auto& node) -> std::string {
        using Node = std::decay_t<decltype(node)>;
        if constexpr (std::is_same_v<Node, Expr::Constant>) return debug_number_text(node.value);
        if constexpr (std::is_same_v<Node, Expr::Parameter>) {
          if (node.id.index >= graph.parameters.size()) return "?" + std::to_string(node.id.index);
          return graph.parameters[node.id.index].name;
        }
        if constexpr (std::is_same_v<Node, Expr::Temperature>) return "T";
        if constexpr (std::is_same_v<Node, Expr::Time>) return "time";
        if constexpr (std::is_same_v<Node, Expr::Unary>) return "(-" + graph_expr_text(*node.operand, graph) + ")";
        if constexpr (std::is_same_v<Node, Expr::Binary>) {
          return "(" + graph_expr_text(*node.lhs, graph) + " " + std::string(binary_text(node.op)) + " " +
                 graph_expr_text(*node.rhs, graph) + ")";
        }
        if constexpr (std::is_same_v<Node, Expr::Call>) {
          // A call renders as its function word followed by its arguments, separated by commas, in
          // order.
          std::string text = std::string(function_words[static_cast<std::size_t>(node.function)]) + "(";
          for (std::size_t i = 0; i < node.args.size(); ++i) text += (i > 0 ? ", " : "") + graph_expr_text(node.args[i], graph);
          return text + ")";
        }
      },
      expr.kind);
}

}  // namespace ovm::ir
