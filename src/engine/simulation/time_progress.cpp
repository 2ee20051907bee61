#include "engine/simulation/time_progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "engine/simulation/apply_process.hpp"
#include "engine/simulation/evaluate_expr.hpp"
#include "engine/simulation/evaluate_subject.hpp"
#include "engine/simulation/idle_processes.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/simulation/record_state.hpp"
#include "engine/simulation/step_dependence.hpp"
#include "engine/simulation/stop_comparison.hpp"
#include "ir/graph/debug_text.hpp"

namespace ovm::engine {
namespace {

EngineError setup_error(std::string message) { return EngineError{backend_failure_code, std::move(message)}; }

void warn_on_extents(SimulationState& state, const ir::Simulation& simulation) {
  std::string names;
  for (ir::ProcessId id : simulation.processes) {
    if (id >= state.model.processes.size() || !state.model.processes[id].extent) continue;
    if (!names.empty()) names += ", ";
    names += state.model.processes[id].name;
  }
  if (names.empty()) return;
  state.diagnostics.push_back(ir::ResultsDiagnostic{
      std::string(unread_code), ir::ResultsSeverity::Warning,
      diagnostics::fill_message("the model advances by time, so the extent stated by {} is not read", {names})});
}

// Only kinetic transfers act in a step, so a process of any other kind would be silently
// passed over in every one of them.
bool never_applied(const ir::Process& process) {
  return !process.kinetics || std::holds_alternative<ir::ProcessKind::Mixing>(process.kind.kind);
}

void warn_on_unapplied(SimulationState& state, const ir::Simulation& simulation) {
  std::string names = listed_process_names(
      state, simulation, [&](ir::ProcessId id) { return never_applied(state.model.processes[id]); });
  if (names.empty()) return;
  state.diagnostics.push_back(ir::ResultsDiagnostic{
      std::string(unread_code), ir::ResultsSeverity::Warning,
      diagnostics::fill_message(
          "the model advances by time and applies only transfers with KINETICS, so it never applies {}", {names})});
}

// A stop met before the first step leaves a results file of one row, which reads like a run
// that went wrong unless it says so.
void warn_nothing_simulated(SimulationState& state) {
  state.diagnostics.push_back(ir::ResultsDiagnostic{
      std::string(unread_code), ir::ResultsSeverity::Warning, "the stopping condition holds at the start, so nothing was simulated"});
}

// The reacted fraction of a zero-order transfer in one step, or nothing when it does not act.
EvalResult zero_order_fraction(const SimulationState& state, const ir::Process& process,
                               const ir::ProcessKind::Transfer& transfer, const ir::Expr& constant, double dt) {
  EvalResult k = eval_expr(state, constant);
  if (std::holds_alternative<EngineError>(k)) return k;
  const PoolState* pool = drawn_pool(state, process, transfer.reactant);
  // A not-a-number amount is not at or below 0: its quotient is not a number, which reacts the whole pool.
  if (!pool || pool->amount <= 0) return 0.0;
  double quotient = std::get<double>(k) * dt / pool->amount;
  // A rate that is not a number gives an extent of NaN, which the process refuses; only a
  // not-a-number amount (whose quotient is not a number either) reacts the whole pool.
  if (std::isnan(quotient) && !std::isnan(pool->amount)) return quotient;
  if (!(quotient < 1)) return 1.0;
  // Steps meant to drain the pool leave a rounding of it, which would show as matter with an
  // absurd delta: a step that leaves no more than that takes the whole pool.
  if (quotient > 0 && pool->amount - quotient * pool->amount <= drain_rounding * pool->amount) return 1.0;
  return quotient;
}

// A kinetic process of the run as the steps use it, resolved once before the first.
struct KineticStep {
  ir::ProcessId id;
  const ir::Process* process;
  const ir::ProcessKind::Transfer* transfer;  // null when it moves no species, which fails when reached
  const double* first_order_constant;         // when the rate is first order in a constant
  ProcessTarget target;
  bool moved = false;  // whether any step has changed its source pool
  // A rate first order in a constant reacts the same fraction in every step of one length,
  // worked out again only when the length changes (a step cut short to land on a stop time).
  double fraction_step = std::numeric_limits<double>::quiet_NaN();
  double fraction = 0;  // of a step of `fraction_step`
};

std::vector<KineticStep> kinetic_steps(const SimulationState& state, const ir::Simulation& simulation) {
  std::vector<KineticStep> steps;
  for (ir::ProcessId id : simulation.processes) {
    if (id >= state.model.processes.size()) continue;
    const ir::Process& process = state.model.processes[id];
    if (!process.kinetics) continue;
    const auto* first = std::get_if<ir::RateLaw::FirstOrder>(&process.kinetics->rate.kind);
    steps.push_back(KineticStep{id, &process, std::get_if<ir::ProcessKind::Transfer>(&process.kind.kind),
                                first ? constant_value(state, first->constant) : nullptr, {}});
  }
  return steps;
}

// The reacted fraction of a first-order transfer of rate constant `k` in a step of `dt`.
double first_order_fraction(double k, double dt) { return 1 - std::exp(-k * dt); }

// The reacted fraction in one step of a kinetic transfer whose rate is not first order in a
// constant; at or below 0 it does not act.
EvalResult step_fraction(const SimulationState& state, const KineticStep& step, double dt) {
  const ir::Process& process = *step.process;
  const ir::RateLaw& law = process.kinetics->rate;
  if (const auto* zero = std::get_if<ir::RateLaw::ZeroOrder>(&law.kind)) {
    return zero_order_fraction(state, process, *step.transfer, zero->constant, dt);
  }
  if (const auto* first = std::get_if<ir::RateLaw::FirstOrder>(&law.kind)) {
    EvalResult k = eval_expr(state, first->constant);
    if (const double* value = std::get_if<double>(&k)) return first_order_fraction(*value, dt);
    return k;
  }
  return setup_error(diagnostics::fill_message("rate law {} is not implemented yet", {ir::debug_text(law)}));
}

// The source pool's amount, looked up only while the step has moved nothing yet.
std::optional<double> held_amount(const SimulationState& state, const KineticStep& step) {
  if (step.moved) return std::nullopt;
  return drawn_amount(state, *step.process, step.transfer->reactant);
}

std::optional<EngineError> run_kinetics(SimulationState& state, std::vector<KineticStep>& steps, double dt) {
  for (KineticStep& step : steps) {
    if (!step.transfer) {
      return setup_error(diagnostics::fill_message("`{}` is kinetic but does not move a species", {step.process->name}));
    }
    double f = 0;
    if (step.first_order_constant) {
      // Most rates, read without an evaluation.
      if (dt != step.fraction_step) {
        step.fraction_step = dt;
        step.fraction = first_order_fraction(*step.first_order_constant, dt);
      }
      f = step.fraction;
    } else {
      EvalResult fraction = step_fraction(state, step, dt);
      if (auto* error = std::get_if<EngineError>(&fraction)) return std::move(*error);
      f = std::get<double>(fraction);
    }
    if (f <= 0) continue;
    std::optional<double> held = held_amount(state, step);
    auto failed = apply_process(state, *step.process, step.transfer->reactant, step.transfer->product, f, step.target);
    if (failed) return failed;
    if (!step.moved) step.moved = held != held_amount(state, step);
  }
  return std::nullopt;
}

MovedProcesses moved_processes(const SimulationState& state, const std::vector<KineticStep>& steps) {
  MovedProcesses moved(state.model.processes.size(), false);
  for (const KineticStep& step : steps) {
    if (step.moved) moved[step.id] = true;
  }
  return moved;
}

// A run that stopped after its first step names the processes it applied that moved nothing;
// those it never applies have their own warning.
void warn_on_idle_steps(SimulationState& state, const ir::Simulation& simulation, const std::vector<KineticStep>& steps) {
  MovedProcesses moved = moved_processes(state, steps);
  warn_on_idle(state, simulation,
               [&](ir::ProcessId id) { return !moved[id] && !never_applied(state.model.processes[id]); });
}

// The step limit error, naming the processes that moved nothing in all those steps, as they
// are where a run that never stops usually goes wrong. The error is all a failed run keeps, so
// it names the processes the run never applies too.
EngineError step_limit_reached(const SimulationState& state, const ir::Simulation& simulation,
                               const std::vector<KineticStep>& steps) {
  MovedProcesses moved = moved_processes(state, steps);
  std::string idle = listed_process_names(state, simulation, [&](ir::ProcessId id) { return !moved[id]; });
  EngineError error = step_limit_error();
  if (!idle.empty()) error.message += diagnostics::fill_message("; {} moved nothing", {idle});
  return error;
}

bool row_due(const SimulationState& state, double dt) {
  const std::optional<double>& sampling = state.model.sampling_seconds;
  if (!sampling || *sampling <= 0) return true;
  return state.clock - state.last_recorded >= *sampling - dt / 2;
}

}  // namespace

std::optional<EngineError> progress_by_time(SimulationState& state, const ir::Simulation& simulation) {
  warn_on_extents(state, simulation);
  warn_on_unapplied(state, simulation);
  if (!simulation.step_seconds) return setup_error("time-driven progress needs a step");
  if (!simulation.stop) return setup_error("time-driven progress needs a stopping condition");
  double step = *simulation.step_seconds;
  if (step <= 0) return setup_error("the step must be positive");
  const ir::StopCondition& stop = *simulation.stop;

  std::vector<KineticStep> kinetic = kinetic_steps(state, simulation);
  std::optional<ir::ResultsDiagnostic> step_dependence = step_dependence_warning(state, simulation);

  double origin = state.clock;
  std::uint64_t whole_steps = 0;
  for (std::uint32_t n = 0;; ++n) {
    EvalResult v = eval_stop_subject(state, stop);
    if (auto* error = std::get_if<EngineError>(&v)) return std::move(*error);
    if (stop_holds(stop.comparison, std::get<double>(v), stop.value)) {
      if (n == 0) {
        warn_nothing_simulated(state);
      } else {
        warn_on_idle_steps(state, simulation, kinetic);
      }
      if (state.clock > state.last_recorded) return record_state(state);
      return std::nullopt;
    }
    // Said once the run takes its first step: a run that simulates nothing depends on no step.
    if (n == 0 && step_dependence) state.diagnostics.push_back(std::move(*step_dependence));

    // The clock is where it last landed plus the count of whole steps since times the step, a
    // single rounding, and a step cut short to land on a stop time lands on it: adding the step
    // again and again would carry the rounding of every addition into the times the rows show.
    double dt = step;
    double next = origin + static_cast<double>(whole_steps + 1) * step;
    bool lands = std::holds_alternative<ir::Subject::Time>(stop.subject.kind) && 0 < stop.value - state.clock &&
                 stop.value - state.clock <= step;
    if (lands) {
      dt = stop.value - state.clock;
      next = stop.value;
    }
    if (auto failed = run_kinetics(state, kinetic, dt)) return failed;
    state.clock = next;
    whole_steps = lands ? 0 : whole_steps + 1;
    if (lands) origin = next;
    if (row_due(state, dt)) {
      if (auto failed = record_state(state)) return failed;
    }
    if (n >= state.step_limit) return step_limit_reached(state, simulation, kinetic);
  }
}

}  // namespace ovm::engine
