/*
 * Gives parameters their graph ids before their values are lowered, then fills those values in.
 * Each PARAMETERS block records in declared_blocks the id its first assignment gets, and
 * define_model_parameters counts up from it over the same assignments. A block's own parameters
 * are keyed by statement in declared_parameters, which define_parameter consults before appending.
 * set_value lowers each value, keeps a written unit's base unit and logs where the expression
 * went, and unit_parameters_by_use runs last, once every statement has recorded the dimension it
 * reads.
 */
#include "ir/lower/lower_declared.hpp"

#include <variant>

#include "ir/lower/lower_expr.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::ir {

namespace {

void declare(LoweringContext& context, const syntax::Statement& statement, std::optional<std::string> owner,
             std::string name) {
  // The parameter is appended with no value; define_parameter later finds it by this statement's
  // address, so both must see the same statement object.
  context.declared_parameters.assign(&statement, add_parameter(context, std::move(owner), std::move(name), std::nullopt));
}

void set_value(LoweringContext& context, ParameterId id, const syntax::Statement& statement,
               const syntax::AssignmentBody& assignment, const std::optional<std::string>& owner) {
  context.read.mark(statement);
  Expr value = with_written_unit(context, lower_expr(context, *assignment.expr, owner), assignment.unit);
  Parameter& parameter = context.graph.parameters[id.index];
  // A value written with a unit is held in the base unit of that unit's dimension.
  if (assignment.unit != nullptr) {
    // A unit find_unit does not know leaves the parameter's unit as it was, possibly unset, so
    // unit_parameters_by_use may still give it one.
    if (std::optional<sema::UnitMatch> match = sema::find_unit(assignment.unit->text())) {
      parameter.unit = std::string(match->dimension.base_unit);
    }
  }
  // A second value for the same id keeps the first and is reported as a defect; the expression is
  // recorded below either way.
  set_once(context, parameter.value, std::optional(std::move(value)), statement.span, "the value of parameter `{}`",
           parameter.name);
  context.expressions.push_back(LoweredExpression{&statement, LoweredExpression::Place::ParameterValue, id.index});
}

}  // namespace

void declare_model_parameters(LoweringContext& context, const std::vector<syntax::Block>& blocks,
                              std::span<const sema::BlockSpec* const> kinds) {
  for (std::size_t i = 0; i < blocks.size() && i < kinds.size(); ++i) {
    if (kinds[i] == nullptr || kinds[i]->kind != sema::BlockKind::Parameters) continue;
    // The block's first id is the current parameter count: with 3 parameters already and a block
    // of two assignments, the block maps to 3 and they get ids 3 and 4.
    context.declared_blocks.assign(&blocks[i], ParameterId{static_cast<std::uint32_t>(context.graph.parameters.size())});
    for (const syntax::Statement& statement : blocks[i].statements) {
      // Only assignments are counted, the same test define_model_parameters skips by, so its
      // running id stays in step with these appends.
      if (statement.assignment() != nullptr) {
        add_parameter(context, std::nullopt, std::string(statement.key().text()), std::nullopt);
      }
    }
  }
}

void define_model_parameters(LoweringContext& context, const syntax::Block& block) {
  const ParameterId* first = context.declared_blocks.find(&block);
  std::optional<ParameterId> next;
  if (first != nullptr) next = *first;
  for (const syntax::Statement& statement : block.statements) {
    const syntax::AssignmentBody* assignment = statement.assignment();
    if (assignment == nullptr) continue;
    if (!next) {
      define_parameter(context, statement, *assignment, std::nullopt, std::string(statement.key().text()));
      continue;
    }
    set_value(context, *next, statement, *assignment, std::nullopt);
    ++next->index;
  }
}

void declare_local_parameters(LoweringContext& context, const syntax::Block& block, const std::string& owner) {
  for (const syntax::Statement& statement : block.statements) {
    if (!key_is(statement, sema::Key::Parameter)) continue;
    if (const syntax::AssignmentBody* assignment = local_assignment(statement)) {
      declare(context, statement, owner, std::string(assignment->target->text));
    }
  }
}

const syntax::AssignmentBody* local_assignment(const syntax::Statement& statement) {
  const syntax::AssignmentBody* assignment = statement.assignment();
  if (assignment == nullptr || assignment->target == nullptr) return nullptr;
  return assignment;
}

void unit_parameters_by_use(LoweringContext& context) {
  for (Parameter& parameter : context.graph.parameters) {
    auto read = context.read_dimensions.find(parameter.id.index);
    // A parameter with its own unit, or one no statement read, is left as is; a dimension name
    // that dimension_lookup does not know also leaves it without a unit.
    if (parameter.unit || read == context.read_dimensions.end()) continue;
    if (const sema::DimensionDef* dimension = sema::dimension_lookup(read->second)) {
      parameter.unit = std::string(dimension->base_unit);
    }
  }
}

ParameterId define_parameter(LoweringContext& context, const syntax::Statement& statement,
                             const syntax::AssignmentBody& assignment, std::optional<std::string> owner,
                             std::string name) {
  const ParameterId* declared = context.declared_parameters.find(&statement);
  // owner is copied here, not moved, because set_value still passes it on to the lowering of the
  // value.
  ParameterId id = declared != nullptr ? *declared : add_parameter(context, owner, std::move(name), std::nullopt);
  set_value(context, id, statement, assignment, owner);
  return id;
}

}  // namespace ovm::ir
