#include "engine/simulation/record_state.hpp"

#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/evaluate_expr.hpp"
#include "engine/simulation/reservoir_measures.hpp"
#include "engine/simulation/unknown_composition.hpp"

namespace ovm::engine {
namespace {

constexpr double no_value = std::numeric_limits<double>::quiet_NaN();

// A cell as a row reads it. A cell without a value by a rule (a fraction without a start
// amount, an empty pool's delta) is not computed, so that a computed value that is not finite
// is one the run lost, and says so.
struct Cell {
  double value = no_value;
  bool computed = false;
};

Cell computed(double value) { return Cell{value, true}; }

// What one reservoir gives a cell: nothing when it does not hold the quantity, so that a
// namesake before it may; or the error that ends the run.
using ReservoirCell = std::variant<std::monostate, Cell, EngineError>;

Cell parameter_cell(const SimulationState& state, ir::ParameterId id) {
  EvalResult result = eval_expr(state, ir::parameter_expr(id));
  const double* value = std::get_if<double>(&result);
  return computed(value ? *value : no_value);  // a parameter that fails is one the run lost
}

// The reservoir of an output and every other one of its name, last first.
std::vector<ir::ReservoirId> namesakes(const SimulationState& state, ir::ReservoirId reservoir) {
  std::vector<ir::ReservoirId> ids;
  if (reservoir >= state.reservoirs.size()) return ids;
  const std::string& name = state.reservoirs[reservoir].name;
  for (std::size_t i = state.reservoirs.size(); i-- > 0;) {
    if (state.reservoirs[i].name == name) ids.push_back(static_cast<ir::ReservoirId>(i));
  }
  return ids;
}

template <typename Kind>
std::optional<ir::ReservoirId> reservoir_of(const Kind& kind) {
  if constexpr (requires { kind.reservoir; }) {
    return kind.reservoir;
  } else {
    return std::nullopt;
  }
}

RowReader reader_of(const SimulationState& state, const ir::Variable& variable) {
  RowReader reader{variable, {}, true};
  std::visit([&](const auto& kind) {
    if (std::optional<ir::ReservoirId> reservoir = reservoir_of(kind)) reader.reservoirs = namesakes(state, *reservoir);
  }, variable.kind);
  // A parameter's cell has a value only when a parameter carries its id.
  if (const auto* parameter = std::get_if<ir::Variable::Parameter>(&variable.kind)) {
    reader.recorded = false;
    for (const ir::Parameter& each : state.model.parameters) reader.recorded |= each.id == parameter->id;
  }
  return reader;
}

ReservoirCell pool_delta_cell(const PoolState* pool, ir::IsotopeId isotope) {
  if (!pool) return std::monostate{};
  // The pool is there, so no namesake before it lends its delta; the loss was warned of.
  if (composition_unknown(*pool, isotope)) return Cell{};
  auto delta = pool->deltas.find(isotope);
  if (delta == pool->deltas.end()) return std::monostate{};
  // A delta is a ratio of the pool's matter: it means nothing once the amount is lost or gone.
  if (!std::isfinite(pool->amount)) return computed(no_value);
  if (is_empty(pool)) return Cell{};
  return computed(delta->second);
}

ReservoirCell reservoir_cell(const SimulationState& state, const ReservoirState& reservoir,
                             const ir::Variable& variable) {
  if (const auto* composition = std::get_if<ir::Variable::Composition>(&variable.kind)) {
    // Matter of unknown composition is part of the bulk, whose delta the run then does not know.
    if (reservoir_composition_unknown(reservoir, composition->isotope)) return Cell{};
    MeanComposition mean = mean_composition(state.model, reservoir, composition->isotope);
    if (auto* error = std::get_if<EngineError>(&mean)) return std::move(*error);
    const std::optional<double>& value = std::get<std::optional<double>>(mean);
    return value ? ReservoirCell{computed(*value)} : ReservoirCell{std::monostate{}};
  }
  if (const auto* amount = std::get_if<ir::Variable::Amount>(&variable.kind)) {
    const PoolState* pool = pool_of(reservoir, amount->species);
    return pool ? ReservoirCell{computed(pool->amount)} : ReservoirCell{std::monostate{}};
  }
  if (const auto* of_pool = std::get_if<ir::Variable::PoolComposition>(&variable.kind)) {
    return pool_delta_cell(pool_of(reservoir, of_pool->species), of_pool->isotope);
  }
  bool reacted = std::holds_alternative<ir::Variable::FractionReacted>(variable.kind);
  ir::SpeciesId species = reacted ? std::get<ir::Variable::FractionReacted>(variable.kind).species
                                  : std::get<ir::Variable::FractionRemaining>(variable.kind).species;
  if (!pool_of(reservoir, species)) return std::monostate{};
  std::optional<double> remaining = remaining_fraction(state.start_amounts, reservoir, species);
  if (!remaining) return Cell{};  // the pool is there: its cell has no value
  return computed(reacted ? 1 - *remaining : *remaining);
}

std::variant<Cell, EngineError> cell_of(const SimulationState& state, const RowReader& reader) {
  const ir::Variable& variable = reader.variable;
  if (std::holds_alternative<ir::Variable::Time>(variable.kind)) return computed(state.clock);
  if (const auto* parameter = std::get_if<ir::Variable::Parameter>(&variable.kind)) {
    return reader.recorded ? parameter_cell(state, parameter->id) : Cell{};
  }
  for (ir::ReservoirId id : reader.reservoirs) {
    ReservoirCell cell = reservoir_cell(state, state.reservoirs[id], variable);
    if (auto* error = std::get_if<EngineError>(&cell)) return std::move(*error);
    if (const Cell* held = std::get_if<Cell>(&cell)) return *held;
  }
  return Cell{};
}

// One warning per column, at the first row whose value the run lost.
void warn_on_lost_value(SimulationState& state, RowReader& reader, const std::string& column) {
  if (reader.lost_a_value) return;
  reader.lost_a_value = true;
  std::uint64_t row = state.rows.rows;
  state.diagnostics.push_back(ir::ResultsDiagnostic{
      non_finite_code, ir::ResultsSeverity::Warning,
      diagnostics::fill_message(
          "the run could not compute `{}` as a finite number in row {}, so that cell and any later one like it have no value",
          {column, std::to_string(row)}),
      row});
}

}  // namespace

std::optional<EngineError> record_state(SimulationState& state) {
  state.last_recorded = state.clock;
  if (!state.row_readers) {
    std::vector<RowReader>& readers = state.row_readers.emplace();
    for (const ir::Output& output : state.model.outputs) readers.push_back(reader_of(state, output.variable));
  }
  ir::ResultsTable& rows = state.rows;
  rows.width = state.row_readers->size();
  std::size_t row_start = rows.cells.size();
  for (std::size_t i = 0; i < state.row_readers->size(); ++i) {
    RowReader& reader = (*state.row_readers)[i];
    std::variant<Cell, EngineError> read = cell_of(state, reader);
    if (auto* error = std::get_if<EngineError>(&read)) {
      rows.cells.resize(row_start);
      return std::move(*error);
    }
    Cell cell = std::get<Cell>(read);
    if (cell.computed && !std::isfinite(cell.value)) {
      warn_on_lost_value(state, reader, state.model.outputs[i].label);
      cell.value = no_value;
    }
    rows.cells.push_back(cell.value);
  }
  ++rows.rows;
  return std::nullopt;
}

}  // namespace ovm::engine
