/*
 * Describes the results table's columns, one per model output in output order, which is the order
 * record_state fills cells. Each column takes the output's label as its name, plus the kind, unit,
 * reservoir name, species formula, isotope notation or parameter name its variable calls for. Ids
 * that outputs name are checked against the model's records through record_at. An amount's unit
 * comes from the run's reservoir states, so it reflects the pool kinds at the time of the call.
 */
#include "engine/simulation/result_columns.hpp"

#include <string_view>

#include "diagnostics/internal_error.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::engine {
namespace {

// Checks a record id against the model's list and reports an id out of range through
// internal_error, for example "an output names reservoir 7, which the model does not hold".
template <typename Record>
const Record& record_at(const std::vector<Record>& records, std::uint32_t id, std::string_view what) {
  if (id >= records.size()) {
    diagnostics::internal_error("an output names " + std::string(what) + " " + std::to_string(id) +
                                ", which the model does not hold");
  }
  return records[id];
}

const std::string& reservoir_name(const ir::ModelGraph& model, ir::ReservoirId id) {
  return record_at(model.reservoirs, id, "reservoir").name;
}

const std::string& species_formula(const ir::ModelGraph& model, ir::SpeciesId id) {
  return record_at(model.species, id, "species").formula;
}

const ir::IsotopeSystem& isotope_system(const ir::ModelGraph& model, ir::IsotopeId id) {
  return record_at(model.isotopes, id, "isotope system");
}

// A relative isotope system marks its unit as "permil (relative)".
std::string delta_unit(const ir::IsotopeSystem& system) { return system.relative ? "permil (relative)" : "permil"; }

// A pool's fraction of its start amount; a reacted fraction has no column kind of its own.
ir::ResultsColumn fraction_column(const ir::ModelGraph& model, ir::ReservoirId reservoir, ir::SpeciesId species) {
  // Remaining and reacted fractions get the same column kind and unit, so only their labels tell
  // them apart.
  return ir::ResultsColumn{{}, ir::ColumnKind::FractionRemaining,
                           std::string(sema::dimensionless_unit), reservoir_name(model, reservoir),
                           species_formula(model, species)};
}

// The engine keeps the model's number whatever the kind of the amount, so the column is in the
// unit of the pool's own kind.
std::string amount_column_unit(const std::vector<ReservoirState>& reservoirs, ir::ReservoirId reservoir,
                               ir::SpeciesId species) {
  // Falls back to "mol/kgw" when the reservoir is outside the run's states, the pool is missing,
  // or the pool has no kind.
  if (reservoir >= reservoirs.size()) return "mol/kgw";
  auto pool = reservoirs[reservoir].pools.find(species);
  if (pool == reservoirs[reservoir].pools.end() || !pool->second.kind) return "mol/kgw";
  // Gives the unit of the pool's kind as it stands at the time of the call.
  return std::string(amount_unit(*pool->second.kind));
}

ir::ResultsColumn column_of(const ir::ModelGraph& model, const std::vector<ReservoirState>& reservoirs,
                            const ir::Variable& variable) {
  if (const auto* amount = std::get_if<ir::Variable::Amount>(&variable.kind)) {
    // The name field is left empty here and filled from the output's label by result_columns.
    return ir::ResultsColumn{{}, ir::ColumnKind::Amount, amount_column_unit(reservoirs, amount->reservoir, amount->species),
                             reservoir_name(model, amount->reservoir), species_formula(model, amount->species)};
  }
  if (const auto* composition = std::get_if<ir::Variable::Composition>(&variable.kind)) {
    const ir::IsotopeSystem& system = isotope_system(model, composition->isotope);
    // A bulk composition has no species, so the species field is left empty.
    return ir::ResultsColumn{{}, ir::ColumnKind::Composition, delta_unit(system),
                             reservoir_name(model, composition->reservoir), std::nullopt, system.notation};
  }
  if (const auto* pool = std::get_if<ir::Variable::PoolComposition>(&variable.kind)) {
    const ir::IsotopeSystem& system = isotope_system(model, pool->isotope);
    return ir::ResultsColumn{{}, ir::ColumnKind::PoolComposition, delta_unit(system), reservoir_name(model, pool->reservoir),
                             species_formula(model, pool->species), system.notation};
  }
  if (const auto* remaining = std::get_if<ir::Variable::FractionRemaining>(&variable.kind)) {
    return fraction_column(model, remaining->reservoir, remaining->species);
  }
  if (const auto* reacted = std::get_if<ir::Variable::FractionReacted>(&variable.kind)) {
    return fraction_column(model, reacted->reservoir, reacted->species);
  }
  if (const auto* parameter = std::get_if<ir::Variable::Parameter>(&variable.kind)) {
    // Looks up the parameter by the index inside its id.
    const ir::Parameter& record = record_at(model.parameters, parameter->id.index, "parameter");
    // The unit falls back to dimensionless when the parameter states none, and the reservoir,
    // species and notation fields are left empty.
    return ir::ResultsColumn{{},           ir::ColumnKind::Parameter,
                             record.unit.value_or(std::string(sema::dimensionless_unit)),
                             std::nullopt, std::nullopt, std::nullopt, record.name};
  }
  // Every variable kind not matched above gets the time column, in seconds.
  return ir::ResultsColumn{{}, ir::ColumnKind::Time, "s"};
}

}  // namespace

std::vector<ir::ResultsColumn> result_columns(const ir::ModelGraph& model,
                                              const std::vector<ReservoirState>& reservoirs) {
  std::vector<ir::ResultsColumn> columns;
  for (const ir::Output& output : model.outputs) {
    ir::ResultsColumn& column = columns.emplace_back(column_of(model, reservoirs, output.variable));
    // The label is written after construction, replacing the empty name that column_of leaves.
    column.name = output.label;
  }
  return columns;
}

}  // namespace ovm::engine
