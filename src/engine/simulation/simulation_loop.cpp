/*
 * Runs a prepared simulation state and turns it into a results file. `simulate` refuses a model
 * with no MODEL block, records every pool's start amount, records the first row, then advances the
 * run either by extent or by time, depending on the simulation's progress setting. A failure at
 * any of these steps returns its `EngineError` at once. On success, `complete` moves the rows and
 * diagnostics out of the state, adds one note for each database factor taken, and drops repeated
 * diagnostics.
 */
#include "engine/simulation/simulation_loop.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "engine/simulation/distinct_diagnostics.hpp"
#include "engine/simulation/extent_progress.hpp"
#include "engine/simulation/model_identity.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/record_state.hpp"
#include "engine/simulation/result_columns.hpp"
#include "engine/simulation/time_progress.hpp"

namespace ovm::engine {
namespace {

// Clears first so no entry from an earlier fill survives. Keys are reservoir names, not ids, so
// when two reservoirs share a name and a species, the later one in `reservoirs` overwrites the
// earlier amount.
void fill_start_amounts(SimulationState& state) {
  state.start_amounts.clear();
  for (const ReservoirState& reservoir : state.reservoirs) {
    for (const auto& [species, pool] : reservoir.pools) state.start_amounts[{reservoir.name, species}] = pool.amount;
  }
}

// Each factor gives a Note naming its citation; a factor applied outside its measured range also
// gives a Warning, placed right after that Note.
void append_factor_notes(const std::vector<FactorNote>& notes, std::vector<ir::ResultsDiagnostic>& diagnostics) {
  for (const FactorNote& note : notes) {
    diagnostics.push_back(ir::ResultsDiagnostic{std::string(note_code), ir::ResultsSeverity::Note,
                                                diagnostics::fill_message("{}: factor from {}", {note.subject, note.citation})});
    if (note.warning) {
      diagnostics.push_back(ir::ResultsDiagnostic{std::string(factor_range_warning_code), ir::ResultsSeverity::Warning,
                                                  diagnostics::fill_message("{}: {}", {note.subject, *note.warning})});
    }
  }
}

// Factor notes go after the diagnostics raised while simulating; repeats are dropped only after
// both are joined. The row width is set from the column count, so it matches the columns built
// here.
ir::ResultsFile complete(SimulationState& state) {
  std::vector<FactorNote> notes = std::move(state.factor_notes);
  ir::ResultsFile results;
  results.model = model_identity(state.model);
  results.columns = result_columns(state.model, state.reservoirs);
  results.rows = std::move(state.rows);
  results.rows.width = results.columns.size();
  results.diagnostics = std::move(state.diagnostics);
  append_factor_notes(notes, results.diagnostics);
  drop_repeated_diagnostics(results.diagnostics);
  return results;
}

}  // namespace

std::variant<ir::ResultsFile, EngineError> simulate(SimulationState state) {
  if (!state.model.simulation) {
    return EngineError{backend_failure_code, "the model declares no MODEL block, there is nothing to run"};
  }
  const ir::Simulation& simulation = *state.model.simulation;
  fill_start_amounts(state);
  // The start state is recorded as the first row before any progress step runs.
  if (auto failed = record_state(state)) return std::move(*failed);
  std::optional<EngineError> failed = simulation.progress == ir::Progress::Extent
                                          ? progress_by_extent(state, simulation)
                                          : progress_by_time(state, simulation);
  if (failed) return std::move(*failed);
  return complete(state);
}

}  // namespace ovm::engine
