#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sema/schema/block_kind.hpp"
#include "sema/schema/statement_key.hpp"

namespace ovm::sema {

// The progress under which the run leaves a field unread: `Any` for one that no run reads.
enum class UnreadUnder : std::uint8_t { Time, Extent, Any };

// The fields of the model graph that lowering fills from a statement and the run reads under
// one progress only, or under none.
enum class LoweredField : std::uint8_t {
  ProcessExtent,       // a process's `extent`
  SimulationStep,      // the simulation's step
  SimulationStop,      // the simulation's stop condition
  SamplingInterval,    // the graph's sampling interval
  Kinetics,            // a process's rate law
  FractionationPhase,  // a fractionation's phase offset
};

// One field a lowered model may hold that the run does not read under `progress`: where the
// modeller states it (a statement of `key` in a block of `kind`, or the whole block when there
// is no key) and why it goes unread. The checks warn at each such statement from this table,
// and lowering's tests and the model-pipeline fuzz target hold the graph to it.
struct UnreadByProgress {
  UnreadUnder progress;
  LoweredField field;
  BlockKind kind;
  std::optional<Key> key;
  std::string_view reason;
  std::string_view help;
};

inline constexpr std::string_view advance_by_time_help = "remove it, or drop `progress extent` to advance the model by time";

inline constexpr auto unread_by_progress = std::to_array<UnreadByProgress>({
    {UnreadUnder::Time, LoweredField::ProcessExtent, BlockKind::Process, Key::Extent,
     "the model advances by time, so the run does not read this `extent`",
     "remove it, or declare `progress extent` in MODEL to apply each process once by its extent"},
    {UnreadUnder::Extent, LoweredField::SimulationStep, BlockKind::Model, Key::Step,
     "the model advances by extent, so the run does not read this `step`", advance_by_time_help},
    {UnreadUnder::Extent, LoweredField::SimulationStop, BlockKind::Model, Key::Until,
     "the model advances by extent, so the run does not read this `until`: it ends after the last process",
     advance_by_time_help},
    {UnreadUnder::Extent, LoweredField::SamplingInterval, BlockKind::Output, Key::Every,
     "the model advances by extent, so the run does not read this `every`: it records a row after each process",
     advance_by_time_help},
    {UnreadUnder::Extent, LoweredField::Kinetics, BlockKind::Kinetics, std::nullopt,
     "the model advances by extent, so the run does not read this KINETICS block",
     "remove the block, or drop `progress extent` to advance the model by time"},
    {UnreadUnder::Any, LoweredField::FractionationPhase, BlockKind::Fractionation, Key::Phase,
     "no run reads a FRACTIONATION `phase`, whatever the model's progress",
     "remove it: the factor alone sets how the process fractionates"},
});

// Whether the run leaves the row's field unread in a model that advances by extent (true) or by
// time (false). A model without a MODEL block (none) runs nothing at all: of it, only what no
// run reads is said to go unread.
constexpr bool unread_when(const UnreadByProgress& row, std::optional<bool> by_extent) {
  if (row.progress == UnreadUnder::Any) return true;
  return by_extent && (row.progress == UnreadUnder::Extent) == *by_extent;
}

}  // namespace ovm::sema
