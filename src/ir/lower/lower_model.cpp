#include "ir/lower/lower_model.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "diagnostics/text_match.hpp"
#include "ir/lower/lower_blocks.hpp"
#include "ir/lower/lower_context.hpp"
#include "ir/lower/lower_declared.hpp"
#include "ir/lower/lower_values.hpp"
#include "ir/lower/lowered_as_written.hpp"
#include "sema/schema/block_table.hpp"

namespace ovm::ir {

namespace {

// The lower-cased keyword of every non-core kind the model uses, each once, sorted; kinds that
// no pass lowers count too, so the engine can refuse a model it cannot run.
std::vector<std::string> required_capabilities(std::span<const sema::BlockSpec* const> kinds) {
  std::vector<std::string> needed;
  for (const sema::BlockSpec* kind : kinds) {
    if (kind == nullptr || kind->profile == sema::Profile::Core) continue;
    std::string keyword = diagnostics::lowered_ascii(kind->name);
    if (std::find(needed.begin(), needed.end(), keyword) == needed.end()) needed.push_back(std::move(keyword));
  }
  std::sort(needed.begin(), needed.end());
  return needed;
}

// Room for the records that blocks add one each, and for a parameter per definition, counted
// before lowering: a large model's graph lists then take their size at once instead of
// doubling, which holds the old and the new copy together while the tree is still held, and
// their name indexes never place every name again as they grow.
void reserve_graph(LoweringContext& context, std::span<const sema::BlockSpec* const> kinds) {
  std::size_t reservoirs = 0;
  std::size_t processes = 0;
  std::size_t samples = 0;
  for (const sema::BlockSpec* spec : kinds) {
    if (spec == nullptr) continue;
    if (spec->kind == sema::BlockKind::Reservoir) ++reservoirs;
    if (spec->kind == sema::BlockKind::Process) ++processes;
    if (spec->kind == sema::BlockKind::Sample) ++samples;
  }
  context.graph.reservoirs.reserve(reservoirs);
  context.graph.processes.reserve(processes);
  context.graph.samples.reserve(samples);
  context.graph.parameters.reserve(context.parameter_definitions.size());
  context.reservoirs_by_name.reserve(reservoirs);
  context.processes_by_name.reserve(processes);
  context.samples_by_name.reserve(samples);
  context.parameters_by_owner.reserve(context.parameter_definitions.size());
}

// Past the last pass: the mark of a block that no pass lowers.
constexpr std::uint8_t no_pass = lowering_pass_count;

// Every kind no pass lowers is excused whole by the table of what lowering leaves, and no kind
// a pass lowers is.
constexpr bool passes_agree_with_left_unread() {
  for (const sema::BlockSpec& kind : sema::block_table) {
    bool excused = std::any_of(left_unread.begin(), left_unread.end(), [&](const LeftUnread& entry) {
      return entry.kind == kind.kind && !entry.key && !entry.after_the_first;
    });
    std::optional<std::uint8_t> pass = lowering_pass(kind.kind);
    if (pass.has_value() == excused || (pass && *pass >= lowering_pass_count)) return false;
  }
  return true;
}
static_assert(passes_agree_with_left_unread());

// The pass that lowers each block: the passes then read a byte per block.
std::vector<std::uint8_t> block_passes(std::span<const sema::BlockSpec* const> kinds) {
  std::vector<std::uint8_t> passes;
  passes.reserve(kinds.size());
  for (const sema::BlockSpec* kind : kinds) {
    passes.push_back(kind == nullptr ? no_pass : lowering_pass(kind->kind).value_or(no_pass));
  }
  return passes;
}

}  // namespace

CheckedModel checked_model(const sema::Analysis& analysis) {
  CheckedModel checked;
  checked.kinds.reserve(analysis.resolution.blocks.size());
  for (const sema::BlockResolution& block : analysis.resolution.blocks) checked.kinds.push_back(block.spec);
  checked.parameter_lines = analysis.resolution.parameter_lines;
  return checked;
}

LoweredModel lower_model(const std::vector<syntax::Block>& blocks, std::string_view source,
                         const sema::Analysis& analysis, Provenance provenance) {
  return lower_model(blocks, source, checked_model(analysis), std::move(provenance));
}

LoweringContext lower_passes(const std::vector<syntax::Block>& blocks, std::string_view source,
                             const CheckedModel& checked, Provenance provenance) {
  std::span<const sema::BlockSpec* const> kinds = checked.kinds;
  LoweringContext context;
  context.source = source;
  context.read = ReadLedger(source.size());
  context.graph.provenance = std::move(provenance);
  context.graph.provenance.ir_version = std::string(lowered_ir_version);

  gather_parameter_definitions(context, checked.parameter_lines);
  reserve_graph(context, kinds);
  std::vector<std::uint8_t> passes = block_passes(kinds);
  for (std::uint8_t p = 0; p < lowering_pass_count; ++p) {
    if (p == lowering_pass(sema::BlockKind::Parameters)) declare_model_parameters(context, blocks, kinds);
    lower_blocks(context, blocks, kinds, passes, p);
  }
  unit_parameters_by_use(context);
  context.graph.requires_ = required_capabilities(kinds);
  return context;
}

LoweredModel lower_model(const std::vector<syntax::Block>& blocks, std::string_view source,
                         const CheckedModel& checked, Provenance provenance) {
  LoweringContext context = lower_passes(blocks, source, checked, std::move(provenance));
  check_lowered_as_written(context, blocks, checked.kinds);
  std::vector<UnreadPart> unread = unread_parts(blocks, checked.kinds, context.read);
  return LoweredModel{std::move(context.graph), std::move(unread), std::move(context.defects)};
}

}  // namespace ovm::ir
