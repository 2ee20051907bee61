/*
 * Answers, for each field named in the progress table, whether the graph holds it, and which
 * progress the graph's simulation runs by.
 */
#include "ir/lower/unread_fields.hpp"

#include <algorithm>

namespace ovm::ir {

bool holds_field(const ModelGraph& graph, sema::LoweredField field) {
  // Wraps a predicate so each process-level case reads as one test over all processes; with no
  // processes these fields are never held.
  const auto any_process = [&](auto holds) { return std::ranges::any_of(graph.processes, holds); };
  switch (field) {
    case sema::LoweredField::ProcessExtent:
      return any_process([](const Process& process) { return process.extent.has_value(); });
    case sema::LoweredField::SimulationStep:
      // A graph without a simulation holds neither the step nor the stop.
      return graph.simulation && graph.simulation->step_seconds;
    case sema::LoweredField::SimulationStop:
      return graph.simulation && graph.simulation->stop;
    case sema::LoweredField::SamplingInterval:
      return graph.sampling_seconds.has_value();
    case sema::LoweredField::Kinetics:
      return any_process([](const Process& process) { return process.kinetics.has_value(); });
    case sema::LoweredField::FractionationPhase:
      return any_process([](const Process& process) {
        // The phase counts as held once any fractionation of any process sets one.
        return std::ranges::any_of(process.fractionations,
                                   [](const Fractionation& fractionation) { return fractionation.phase_permil.has_value(); });
      });
  }
  // Reached only for a value outside the enumeration, since every case returns.
  return false;
}

std::optional<bool> runs_by_extent(const ModelGraph& graph) {
  if (!graph.simulation) return std::nullopt;
  return graph.simulation->progress == Progress::Extent;
}

}  // namespace ovm::ir
