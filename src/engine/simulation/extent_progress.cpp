/*
 * Runs a model that advances by extent rather than by a clock. progress_by_extent first warns
 * about parameters fed by series, then walks the simulation's process list and lets each process
 * act once, recording a row after every act. act sends a mixing to mix and every other kind to
 * apply_process, using the reacted fraction from extent_of. It decides whether matter moved by
 * comparing the drawn pool's amount before and after the act. A vector of flags indexed by process
 * id collects what moved, and warn_on_idle reads it at the end; the first error returns at once
 * and leaves earlier rows in place.
 */
#include "engine/simulation/extent_progress.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/number_text.hpp"
#include "engine/simulation/apply_process.hpp"
#include "engine/simulation/evaluate_expr.hpp"
#include "engine/simulation/idle_processes.hpp"
#include "engine/simulation/mixing.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/record_state.hpp"

namespace ovm::engine {
namespace {

// Collects the name of each parameter that has a series entry and sorts the names, so series for
// `k2` and `k1` read "k1, k2". A parameter whose index lies outside the model's list is passed
// over, and no warning is added when no name is left.
void warn_on_series(SimulationState& state) {
  std::vector<std::string> names;
  for (const auto& [parameter, series] : state.series) {
    if (parameter.index < state.model.parameters.size()) names.push_back(state.model.parameters[parameter.index].name);
  }
  if (names.empty()) return;
  std::ranges::stable_sort(names);
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  // A single warning names every such parameter, rather than one warning per series.
  state.diagnostics.push_back(ir::ResultsDiagnostic{
      std::string(unread_code), ir::ResultsSeverity::Warning,
      diagnostics::fill_message(
          "the model advances by extent, so it has no clock, and {} is read at the backend's first recorded state "
          "and nowhere else",
          {joined})});
}

// The species a process moves: the source species first, then the product species.
struct SpeciesPair {
  ir::SpeciesId source = 0;
  ir::SpeciesId product = 0;
};

// Maps the process kind to its (source, product) species. Any kind that is not a transfer,
// adsorption or uptake is read as an exchange, and std::get throws std::bad_variant_access for a
// kind that is none of these four; act handles mixings before it calls this.
SpeciesPair species_pair(const ir::ProcessKind& kind) {
  if (const auto* transfer = std::get_if<ir::ProcessKind::Transfer>(&kind.kind)) {
    return {transfer->reactant, transfer->product};
  }
  if (const auto* adsorption = std::get_if<ir::ProcessKind::Adsorption>(&kind.kind)) {
    return {adsorption->reactant, adsorption->sorbent};
  }
  if (const auto* uptake = std::get_if<ir::ProcessKind::Uptake>(&kind.kind)) return {uptake->reactant, uptake->sorbent};
  const auto& exchange = std::get<ir::ProcessKind::Exchange>(kind.kind);
  return {exchange.phase_a, exchange.phase_b};
}

// The reacted fraction of a process that is not a mixing: its extent, or 0 for a process other
// than a transfer that states none.
EvalResult extent_of(const SimulationState& state, const ir::Process& process) {
  // Without an extent, a transfer is an error, while every other kind acts with fraction 0.
  if (!process.extent) {
    if (std::holds_alternative<ir::ProcessKind::Transfer>(process.kind.kind)) {
      return EngineError{backend_failure_code,
                         diagnostics::fill_message("`{}` has no extent and the model is extent-driven", {process.name})};
    }
    return 0.0;
  }
  EvalResult value = eval_expr(state, *process.extent);
  const double* v = std::get_if<double>(&value);
  // The negated test also rejects NaN: 1.2 and NaN fail, while 0 and 1 pass. A result that is not
  // a double passes through unchanged to the caller.
  if (v && !(*v >= 0 && *v <= 1)) {
    return EngineError{extent_range_code, diagnostics::fill_message("`{}` reached an extent of {}, and a reacted fraction lies between 0 and 1",
                                                   {process.name, diagnostics::plain_decimal(*v)})};
  }
  return value;
}

// Acts once, setting `moved` when matter moved: what a mixing's sources bring, or a change of
// the pool any other process draws from.
std::optional<EngineError> act(SimulationState& state, const ir::Process& process, bool& moved) {
  if (const auto* mixing = std::get_if<ir::ProcessKind::Mixing>(&process.kind.kind)) {
    // Checked before mix runs, so it reflects the sources as mix is about to read them.
    moved = brings_matter(state, *mixing);
    return mix(state, process.name, *mixing);
  }
  EvalResult extent = extent_of(state, process);
  // An extent error returns before any pool is touched.
  if (auto* error = std::get_if<EngineError>(&extent)) return std::move(*error);
  SpeciesPair species = species_pair(process.kind);
  // Taking the amount before and after the act detects movement. For example, 2.0 before and 1.4
  // after means moved, and two empty optionals compare equal, which means not moved.
  std::optional<double> held = drawn_amount(state, process, species.source);
  // The extent is read as a double only after the error case has returned.
  auto failed = apply_process(state, process, species.source, species.product, std::get<double>(extent));
  moved = held != drawn_amount(state, process, species.source);
  return failed;
}

}  // namespace

std::optional<EngineError> progress_by_extent(SimulationState& state, const ir::Simulation& simulation) {
  warn_on_series(state);
  // Indexed by process id over every process of the model, not just the listed ones.
  MovedProcesses moved(state.model.processes.size(), false);
  for (ir::ProcessId id : simulation.processes) {
    // An unknown id stops the run there; the effects and rows of the processes before it stay.
    if (id >= state.model.processes.size()) {
      return EngineError{backend_failure_code,
                         diagnostics::fill_message("the model lists process {} which does not exist", {std::to_string(id)})};
    }
    bool moved_now = false;
    if (auto failed = act(state, state.model.processes[id], moved_now)) return failed;
    // A flag is only ever set, never cleared, so a process listed twice counts as moved if any of
    // its acts moved matter.
    if (moved_now) moved[id] = true;
    // A row follows every act, including acts that moved nothing.
    if (auto failed = record_state(state)) return failed;
  }
  // Idle means the process never moved matter in any of its acts.
  warn_on_idle(state, simulation, [&](ir::ProcessId id) { return !moved[id]; });
  return std::nullopt;
}

}  // namespace ovm::engine
