#include "engine/simulation/step_dependence.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/run_codes.hpp"
#include "engine/simulation/fractionation.hpp"
#include "engine/simulation/process_reservoirs.hpp"

namespace ovm::engine {
namespace {

// A species in a reservoir.
struct PoolPlace {
  ir::ReservoirId reservoir = 0;
  ir::SpeciesId species = 0;

  friend auto operator<=>(const PoolPlace&, const PoolPlace&) = default;
};

// A transfer the run applies, with the pool it drains and the pool it feeds.
struct AppliedTransfer {
  const ir::Process* process;
  PoolPlace drains;
  PoolPlace feeds;
};

std::vector<AppliedTransfer> applied_transfers(const ir::ModelGraph& model, const ir::Simulation& simulation) {
  std::vector<bool> taken(model.processes.size(), false);
  std::vector<AppliedTransfer> transfers;
  for (ir::ProcessId id : simulation.processes) {
    if (id >= model.processes.size() || taken[id]) continue;
    taken[id] = true;
    const ir::Process& process = model.processes[id];
    const auto* transfer = std::get_if<ir::ProcessKind::Transfer>(&process.kind.kind);
    std::optional<ir::ReservoirId> source = drawn_reservoir(process);
    // A kinetic process of another kind, or one that names no reservoir, ends the run when it
    // acts, and a failed run keeps no warning.
    if (!process.kinetics || !transfer || !source) continue;
    transfers.push_back(AppliedTransfer{
        &process, {*source, transfer->reactant}, {delivered_reservoir(process).value_or(*source), transfer->product}});
  }
  return transfers;
}

// Whether the pool holds matter at the start; a not-a-number amount is not at or below 0, so
// its transfer acts.
bool held_at_start(const SimulationState& state, PoolPlace pool) {
  if (pool.reservoir >= state.reservoirs.size()) return false;
  const PoolState* held = pool_of(state.reservoirs[pool.reservoir], pool.species);
  return held && !(held->amount <= 0);
}

// The transfers that can move matter: those whose pool holds some at the start, or is fed by
// one that can. The others never act (their reactant is misspelt, or nothing makes it), so
// they change no row whatever the step.
std::vector<AppliedTransfer> acting_transfers(const SimulationState& state, const std::vector<AppliedTransfer>& transfers) {
  std::map<PoolPlace, std::vector<std::size_t>> drained_by;
  for (std::size_t i = 0; i < transfers.size(); ++i) drained_by[transfers[i].drains].push_back(i);
  std::set<PoolPlace> reached;
  std::vector<PoolPlace> pending;
  for (const auto& entry : drained_by) {
    if (held_at_start(state, entry.first)) {
      reached.insert(entry.first);
      pending.push_back(entry.first);
    }
  }
  std::vector<bool> acts(transfers.size(), false);
  while (!pending.empty()) {
    auto drainers = drained_by.find(pending.back());
    pending.pop_back();
    if (drainers == drained_by.end()) continue;
    for (std::size_t i : drainers->second) {
      acts[i] = true;
      if (reached.insert(transfers[i].feeds).second) pending.push_back(transfers[i].feeds);
    }
  }
  std::vector<AppliedTransfer> acting;
  for (std::size_t i = 0; i < transfers.size(); ++i) {
    if (acts[i]) acting.push_back(transfers[i]);
  }
  return acting;
}

// "`a`", "`a` and `b`", "`a`, `b` and `c`".
std::string joined_names(const std::vector<const ir::Process*>& processes) {
  std::string text;
  for (std::size_t i = 0; i < processes.size(); ++i) {
    if (i > 0) text += i + 1 == processes.size() ? " and " : ", ";
    text += "`" + processes[i]->name + "`";
  }
  return text;
}

// The verb's singular form for one process, else its plural.
std::string_view verb(const std::vector<const ir::Process*>& processes, std::string_view one, std::string_view more) {
  return processes.size() == 1 ? one : more;
}

std::string pool_name(const ir::ModelGraph& model, PoolPlace pool) {
  std::string reservoir = pool.reservoir < model.reservoirs.size() ? model.reservoirs[pool.reservoir].name : "";
  return "`" + reservoir + "." + std::string(formula_text(model, pool.species)) + "`";
}

// The transfers that drain a pool and those that feed it, in list order.
struct PoolUse {
  std::vector<const ir::Process*> drainers;
  std::vector<const ir::Process*> feeders;
  bool named = false;
};

// One reason for each pool that two transfers drain, or that one drains and another feeds, in
// the order the transfers first drain them. A transfer that turns a pool into itself changes
// neither its amount nor its composition, so it counts as neither.
void add_shared_pools(const ir::ModelGraph& model, const std::vector<AppliedTransfer>& transfers,
                      std::vector<std::string>& reasons) {
  std::map<PoolPlace, PoolUse> uses;
  for (const AppliedTransfer& transfer : transfers) {
    if (transfer.drains == transfer.feeds) continue;
    uses[transfer.drains].drainers.push_back(transfer.process);
    uses[transfer.feeds].feeders.push_back(transfer.process);
  }
  for (const AppliedTransfer& transfer : transfers) {
    auto found = uses.find(transfer.drains);
    if (found == uses.end() || found->second.named) continue;
    found->second.named = true;
    const std::vector<const ir::Process*>& drainers = found->second.drainers;
    const std::vector<const ir::Process*>& feeders = found->second.feeders;
    if (drainers.size() < 2 && feeders.empty()) continue;
    std::string reason = joined_names(drainers) + " " + std::string(verb(drainers, "drains", "drain")) + " " +
                         pool_name(model, transfer.drains);
    std::string fed = feeders.empty() ? "" : joined_names(feeders) + " " + std::string(verb(feeders, "feeds", "feed"));
    if (drainers.size() > 1) {
      reason += " in turn";
      if (!fed.empty()) reason += ", and " + fed + " it";
    } else {
      reason += ", which " + fed;
    }
    reasons.push_back(std::move(reason));
  }
}

// What makes an expression's value change in the course of a run.
enum class Clocked { No, Time, Series };

// Tells whether expressions read `time`, or a parameter a backend gives as a series, themselves
// or through the values of the parameters they read. A walk runs on an explicit stack, as every
// walk over an expression, and follows each parameter once; the marks carry the number of the
// walk that set them, so no walk has to clear them.
class ClockReader {
 public:
  explicit ClockReader(const SimulationState& state)
      : state_(state), followed_in_walk_(state.model.parameters.size(), 0) {}

  Clocked read(const ir::Expr& root) {
    ++walk_;
    const std::vector<ir::Parameter>& parameters = state_.model.parameters;
    std::vector<const ir::Expr*> pending{&root};
    while (!pending.empty()) {
      const ir::Expr& expr = *pending.back();
      pending.pop_back();
      if (std::holds_alternative<ir::Expr::Time>(expr.kind)) return Clocked::Time;
      if (const auto* parameter = std::get_if<ir::Expr::Parameter>(&expr.kind)) {
        std::size_t index = parameter->id.index;
        if (index >= parameters.size() || followed_in_walk_[index] == walk_) continue;
        followed_in_walk_[index] = walk_;
        // A series takes precedence over the parameter's value, as in evaluation.
        if (state_.series.contains(parameter->id)) return Clocked::Series;
        if (parameters[index].value) pending.push_back(&*parameters[index].value);
      } else if (const auto* unary = std::get_if<ir::Expr::Unary>(&expr.kind)) {
        pending.push_back(unary->operand.get());
      } else if (const auto* binary = std::get_if<ir::Expr::Binary>(&expr.kind)) {
        pending.push_back(binary->rhs.get());
        pending.push_back(binary->lhs.get());
      } else if (const auto* call = std::get_if<ir::Expr::Call>(&expr.kind)) {
        for (auto arg = call->args.rbegin(); arg != call->args.rend(); ++arg) pending.push_back(&*arg);
      }
    }
    return Clocked::No;
  }

 private:
  const SimulationState& state_;
  std::vector<std::uint32_t> followed_in_walk_;  // the walk that last followed each parameter
  std::uint32_t walk_ = 0;
};

// "the rate of `a` reads", "the rates of `a` and `b` read".
std::string rates_reading(const std::vector<const ir::Process*>& processes) {
  return std::string(verb(processes, "the rate of ", "the rates of ")) + joined_names(processes) +
         std::string(verb(processes, " reads", " read"));
}

void add_clocked_rates(const SimulationState& state, const std::vector<AppliedTransfer>& transfers,
                       std::vector<std::string>& reasons) {
  ClockReader reader(state);
  std::vector<const ir::Process*> by_time;
  std::vector<const ir::Process*> by_series;
  for (const AppliedTransfer& transfer : transfers) {
    const ir::Expr& constant =
        std::visit([](const auto& law) -> const ir::Expr& { return law.constant; }, transfer.process->kinetics->rate.kind);
    Clocked clocked = reader.read(constant);
    if (clocked == Clocked::Time) by_time.push_back(transfer.process);
    if (clocked == Clocked::Series) by_series.push_back(transfer.process);
  }
  if (!by_time.empty()) reasons.push_back(rates_reading(by_time) + " `time`");
  if (!by_series.empty()) reasons.push_back(rates_reading(by_series) + " a `mode series` export");
}

void add_closed_forms(const std::vector<AppliedTransfer>& transfers, std::vector<std::string>& reasons) {
  std::vector<const ir::Process*> closed;
  for (const AppliedTransfer& transfer : transfers) {
    if (fractionation_form(*transfer.process) == FractionationForm::Closed) closed.push_back(transfer.process);
  }
  if (closed.empty()) return;
  reasons.push_back(joined_names(closed) + " " + std::string(verb(closed, "fractionates", "fractionate")) +
                    " in the closed-system form (`regime equilibrium`) anew in each step");
}

}  // namespace

std::optional<ir::ResultsDiagnostic> step_dependence_warning(const SimulationState& state,
                                                             const ir::Simulation& simulation) {
  std::vector<AppliedTransfer> transfers = acting_transfers(state, applied_transfers(state.model, simulation));
  std::vector<std::string> reasons;
  add_shared_pools(state.model, transfers, reasons);
  add_clocked_rates(state, transfers, reasons);
  add_closed_forms(transfers, reasons);
  if (reasons.empty()) return std::nullopt;
  std::string message = "the results depend on the step: ";
  for (std::size_t i = 0; i < reasons.size(); ++i) {
    if (i > 0) message += "; ";
    message += reasons[i];
  }
  message += " (run again with a smaller step to see by how much)";
  return ir::ResultsDiagnostic{std::string(step_dependence_warning_code), ir::ResultsSeverity::Warning, std::move(message)};
}

}  // namespace ovm::engine
