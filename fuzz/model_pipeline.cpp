/*
 * Drives one source text through parsing, then, for each of three profiles, through analysis,
 * lowering, graph checks and a JSON write and read-back, returning the first disagreement as a
 * finding. check_model_pipeline parses once and hands the same tree to build_and_read for each
 * profile. build_and_read stops at the first failing stage, so each later stage only sees a graph
 * that passed the earlier ones. unread_field_unwarned ties the lowered graph back to the source:
 * stating_lines finds where a field is stated, and each of those lines must carry an OV306
 * diagnostic from the analysis. Inputs that are not UTF-8, or that parse or analyse with errors,
 * yield no finding.
 */
#include "model_pipeline.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics/diagnostic.hpp"
#include "diagnostics/utf8.hpp"
#include "engine/base/sha256.hpp"
#include "ir/codec/graph_file.hpp"
#include "ir/codec/graph_readable.hpp"
#include "ir/graph/graph_check.hpp"
#include "ir/lower/lower_model.hpp"
#include "ir/lower/unread_fields.hpp"
#include "sema/analysis/analysis.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_schema.hpp"
#include "syntax/parser.hpp"

namespace ovm::fuzz {
namespace {

// The lines that state the row's field: each statement of its key in a block of its kind, or
// the header of each such block when the row has no key.
std::vector<std::uint32_t> stating_lines(const syntax::ParseOutput& tree, std::span<const sema::BlockSpec* const> kinds,
                                         const diagnostics::SourceFile& file, const sema::UnreadByProgress& row) {
  std::vector<std::uint32_t> lines;
  // kinds is indexed in step with tree.blocks. The bound on both keeps a shorter kinds list from
  // being read past, and a null entry is passed over.
  for (std::size_t i = 0; i < tree.blocks.size() && i < kinds.size(); ++i) {
    if (kinds[i] == nullptr || kinds[i]->kind != row.kind) continue;
    const syntax::Block& block = tree.blocks[i];
    // A keyless row is stated by the block itself, so its keyword line counts once for each
    // matching block.
    if (!row.key) lines.push_back(file.line_column(block.keyword_span.start).line);
    for (const syntax::Statement& statement : block.statements) {
      if (row.key && sema::key_is(statement, *row.key)) lines.push_back(file.line_column(statement.span.start).line);
    }
  }
  return lines;
}

// Each field the lowered model holds and its run does not read, under the progress the graph
// runs by, is warned of (OV306) by the checks wherever the model states it.
Finding unread_field_unwarned(const syntax::ParseOutput& tree, const sema::Analysis& analysis,
                              const diagnostics::SourceFile& file, const ir::ModelGraph& graph) {
  // Only the line of each OV306 is kept, so a warning anywhere on a stating line counts as
  // covering it.
  std::vector<std::uint32_t> warned;
  for (const diagnostics::Diagnostic& d : analysis.diagnostics) {
    if (d.code == diagnostics::DiagnosticCode::OV306) warned.push_back(file.line_column(d.span.start).line);
  }
  const std::vector<const sema::BlockSpec*> kinds = ir::checked_model(analysis).kinds;
  const std::optional<bool> by_extent = ir::runs_by_extent(graph);
  for (const sema::UnreadByProgress& row : sema::unread_by_progress) {
    // A row is checked only when unread_when says that, under this progress, the field goes
    // unread, and holds_field says the lowered graph has the field at all.
    if (!sema::unread_when(row, by_extent) || !ir::holds_field(graph, row.field)) continue;
    std::vector<std::uint32_t> lines = stating_lines(tree, kinds, file, row);
    // A held field with no stating line is itself a finding, since no warning could point at it.
    if (lines.empty()) {
      return "a model that checks clean lowers a field its run does not read, which no statement states: " +
             std::string(row.reason);
    }
    // Every stating line must be warned, and the first unwarned one is reported.
    for (std::uint32_t line : lines) {
      if (std::ranges::find(warned, line) != warned.end()) continue;
      return "a model that checks clean states a field its run does not read, with no warning at line " +
             std::to_string(line) + ": " + std::string(row.reason);
    }
  }
  return std::nullopt;
}

Finding build_and_read(const syntax::ParseOutput& tree, std::string_view source, sema::Profile profile) {
  sema::Analysis analysis = sema::analyze(tree, profile);
  // Models with errors are outside what a build accepts, so they yield no finding here.
  if (diagnostics::has_errors(analysis.diagnostics)) return std::nullopt;

  ir::Provenance provenance;
  // The path and generator are fixed text; only the hash depends on the input.
  provenance.source_path = "fuzz.ovm";
  provenance.source_sha256 = engine::sha256_hex(source);
  provenance.generator = "ovm fuzz";
  ir::LoweredModel lowered = ir::lower_model(tree.blocks, source, analysis, std::move(provenance));
  // The source file is built only so that the first unread part or defect can be rendered with its
  // position.
  diagnostics::SourceFile file("fuzz.ovm", 0, std::string(source));
  if (!lowered.unread.empty()) {
    return "a model that checks clean leaves part of it unread by lowering: " +
           ir::unread_part_text(lowered.unread.front(), file);
  }
  if (!lowered.defects.empty()) {
    return "a model that checks clean does not reach the graph as written: " +
           ir::lowering_defect_text(lowered.defects.front(), file);
  }
  ir::ModelGraph& graph = lowered.graph;
  if (Finding finding = unread_field_unwarned(tree, analysis, file, graph)) return finding;

  std::vector<std::string> defects = ir::check_model_graph(graph);
  if (!defects.empty()) return "a model that checks clean lowers into an inconsistent graph: " + defects.front();
  // The checks refuse what the file cannot hold, so every model that checks clean reads back.
  std::vector<std::string> unreadable = ir::unreadable_parts(graph);
  if (!unreadable.empty()) return "a model that checks clean lowers into a file that cannot be read back: " + unreadable.front();
  // Writing yields either JSON text or a GraphFileError. Reading back must then give a graph equal
  // to the one written.
  auto written = ir::model_graph_to_json(graph);
  if (const auto* error = std::get_if<ir::GraphFileError>(&written)) {
    return "a model that checks clean does not write: " + ir::graph_file_error_text(*error);
  }
  auto read = ir::read_model_graph(std::get<std::string>(written));
  if (const auto* error = std::get_if<ir::GraphFileError>(&read)) {
    return "a model that checks clean builds a file that does not read: " + ir::graph_file_error_text(*error);
  }
  if (!(std::get<ir::ModelGraph>(read) == graph)) return "a built file reads back as another graph";
  return std::nullopt;
}

}  // namespace

Finding check_model_pipeline(std::string_view bytes) {
  // UTF-8 is tested before the copy and the parse, so invalid bytes never reach the parser.
  if (!diagnostics::is_valid_utf8(bytes)) return std::nullopt;
  std::string source(bytes);
  syntax::ParseOutput tree = syntax::parse_source(source, 0);
  if (diagnostics::has_errors(tree.diagnostics)) return std::nullopt;
  // The tree is parsed once and analysed anew under each profile. The first profile that gives a
  // finding ends the loop.
  for (sema::Profile profile : {sema::Profile::Core, sema::Profile::Identification, sema::Profile::Extended}) {
    if (Finding finding = build_and_read(tree, source, profile)) return finding;
  }
  return std::nullopt;
}

}  // namespace ovm::fuzz
