#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ir/graph/graph_provenance.hpp"
#include "ir/graph/model_graph.hpp"
#include "ir/lower/lower_context.hpp"
#include "ir/lower/lowering_defect.hpp"
#include "ir/lower/unread_parts.hpp"
#include "sema/analysis/analysis.hpp"
#include "sema/read/parameter_line.hpp"
#include "sema/schema/block_kind.hpp"
#include "syntax/tree.hpp"

namespace ovm::ir {

// Lowering reads the blocks in nine consecutive passes: each pass only finds what earlier
// passes, or earlier blocks of its own pass, have stored.
inline constexpr std::uint8_t lowering_pass_count = 9;

// The pass that lowers a kind, or none for a kind lowering leaves (`left_unread` excuses each
// such kind whole). A kind added without a case here fails to compile.
constexpr std::optional<std::uint8_t> lowering_pass(sema::BlockKind kind) {
  using enum sema::BlockKind;
  switch (kind) {
    case Units:
      return 0;
    case Title:
    case Meta:
    case Database:
    case Conditions:
      return 1;
    case Standard:
      return 2;
    case Phreeqc:
      return 3;
    case Parameters:
    case Species:
    case Isotopes:
      return 4;
    case Reservoir:
    case Sample:
      return 5;
    case Process:
      return 6;
    case Fractionation:
    case Kinetics:
      return 7;
    case Model:
    case Identify:
    case Output:
    case Export:
      return 8;
    case Law:
    case Rayleigh:
    case Adsorption:
    case Exchange:
    case Solution:
    case Initial:
    case Dataset:
    case Fit:
    case MonteCarlo:
    case Sensitivity:
    case Plot:
    case Report:
      return std::nullopt;
  }
  return std::nullopt;
}

// All that lowering reads of the analysis: the kind of each block the analysis matched its
// header to (null where it matched none), and the statements that define parameters, in file
// order, as resolution found them.
struct CheckedModel {
  std::vector<const sema::BlockSpec*> kinds;
  std::vector<sema::ParameterLine> parameter_lines;
};

CheckedModel checked_model(const sema::Analysis& analysis);

// The graph of a model, what of its tree lowering made nothing of, and what it did not carry
// as written. A model that passed the semantic checks has neither: every part of it reaches
// the graph once and as written, or `left_unread` says why not.
struct LoweredModel {
  ModelGraph graph;
  std::vector<UnreadPart> unread;
  std::vector<LoweringDefect> defects;  // in the order lowering met them
};

// The nine passes alone, and the state they leave: lower_model then holds what they made to
// the source. Apart so that the checks on that state can be shown to find a graph that strays.
LoweringContext lower_passes(const std::vector<syntax::Block>& blocks, std::string_view source,
                             const CheckedModel& checked, Provenance provenance);

// Lowers a model that passed the semantic checks. Never fails and reports nothing but what it
// left unread. `blocks` are the tree's, whose texts view `source`; only what checked_model
// takes of the analysis is read. The provenance is taken over with its version set.
LoweredModel lower_model(const std::vector<syntax::Block>& blocks, std::string_view source,
                         const sema::Analysis& analysis, Provenance provenance);
// The same from what checked_model took, so that the analysis can go before lowering.
LoweredModel lower_model(const std::vector<syntax::Block>& blocks, std::string_view source,
                         const CheckedModel& checked, Provenance provenance);

}  // namespace ovm::ir
