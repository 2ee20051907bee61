#include "cli/build_command.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <filesystem>
#include <variant>

#include "cli/output_file.hpp"
#include "cli/relocated_paths.hpp"
#include "cli/source_check.hpp"
#include "cli/version.hpp"
#include "diagnostics/utf8.hpp"
#include "engine/base/sha256.hpp"
#include "engine/ovdb/ovdb_resolve.hpp"
#include "files/text_file.hpp"
#include "ir/codec/graph_file.hpp"
#include "ir/codec/graph_readable.hpp"
#include "ir/graph/graph_check.hpp"
#include "ir/lower/lower_model.hpp"
#include "sema/analysis/analysis.hpp"

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* lowered_too_large_text =
    "the lowered model would be 4 GiB or larger, which run cannot read, so it is not written";

// The diagnostics, sorted, on the standard error as check prints them.
void write_diagnostics(const ParsedSource& parsed, const diagnostics::Diagnostics& list, Console& console) {
  print_diagnostics(parsed.sources, parsed.id, diagnostics::sort_and_dedup(list), parsed.tree,
                    [&](std::string_view text) { write_err(console, text); });
}

// A compiler defect: the heading, then each part as `text` says it, indented, a line each.
template <class Parts, class Text>
void write_defect_list(Console& console, const std::string& heading, const Parts& parts, Text text) {
  write_err_line(console, heading);
  for (const auto& part : parts) write_err_line(console, "  " + text(part));
}

std::string as_is(const std::string& message) { return message; }

// Records where each database of the model was found and its digest, when the file can be
// read; a database that cannot be read is left for the run to report. Returns the files read.
std::vector<FileRead> record_databases(ir::Provenance& provenance, const std::string& source_path) {
  std::optional<fs::path> model_directory = fs::path(source_path).parent_path();
  std::vector<FileRead> read;
  for (ir::DatabaseRef& database : provenance.databases) {
    fs::path resolved = engine::resolve_database_path(model_directory, database.path);
    auto digest = engine::sha256_file_hex(resolved.string());
    database.resolved.reset();
    database.sha256.reset();
    if (auto* hex = std::get_if<std::string>(&digest)) {
      database.resolved = diagnostics::display_text(resolved.string());
      database.sha256 = std::move(*hex);
      read.push_back(FileRead{resolved.string(), "the isotope database " + *database.resolved + " that " +
                                                     diagnostics::display_text(source_path) + " names"});
    }
  }
  return read;
}

}  // namespace

std::string ir_output_path(const std::string& source_path) {
  // A trailing separator does not hide the last name: "dir/" names "dir".
  std::size_t end = source_path.find_last_not_of('/');
  fs::path source(end == std::string::npos ? source_path : source_path.substr(0, end + 1));
  fs::path file_name = source.filename();
  bool names_a_file = !file_name.empty() && file_name != "." && file_name != "..";
  std::string stem = names_a_file ? diagnostics::display_text(source.stem().string()) : "model";
  std::string name = stem + ".ovmir.json";
  fs::path parent = source.parent_path();
  if (parent.empty() || parent == source) return name;  // a bare name, or a root
  return (parent / name).string();
}

int write_lowered_model(const std::string& source_path, const std::string& target, const ir::ModelGraph& graph,
                        std::uint64_t size_limit, Console& console) {
  // Written as it is made; a graph that does not serialise fails the write, which leaves the
  // file as it was.
  std::optional<ir::GraphFileError> encoding;
  auto pieces = [&](const std::function<bool(std::string_view)>& put) {
    auto written = ir::write_model_graph_json(graph, put);
    if (auto* error = std::get_if<ir::GraphFileError>(&written)) encoding = std::move(*error);
    return encoding ? false : std::get<bool>(written);
  };
  // Run reads no file of 4 GiB or more, so build writes none.
  bool too_large = false;
  bool written = write_output_file(source_path, target, files::within_size(pieces, size_limit, too_large), console);
  if (encoding) {
    write_err_line(console, "the lowered graph does not serialise, which is a compiler defect: " +
                                ir::graph_file_error_text(*encoding));
    return 3;
  }
  if (too_large) {
    write_err_line(console, diagnostics::display_text(target) + ": " + lowered_too_large_text);
    return 1;
  }
  if (!written) return 2;
  return 0;
}

int cmd_build(std::span<const std::string> positionals, const std::optional<std::string>& output,
              sema::Profile profile, Console& console) {
  std::optional<ParsedSource> parsed = parse_first_file(positionals, "build", console);
  if (!parsed) return 2;
  const std::string& path = positionals[0];
  // The references to the model text and its tree end with this block: both are let go before
  // the file is written.
  ir::LoweredModel lowered;
  {
    const std::string& source = parsed->text();
    const syntax::ParseOutput& tree = parsed->tree;
    if (diagnostics::has_errors(tree.diagnostics)) {
      write_diagnostics(*parsed, tree.diagnostics, console);
      return 1;
    }
    sema::Analysis analysis = sema::analyze(tree, profile);
    write_diagnostics(*parsed, analysis.diagnostics, console);
    if (diagnostics::has_errors(analysis.diagnostics)) return 1;

    // Lowering reads only each block's kind and where parameters are defined: the rest of the
    // analysis goes first, as the graph grows beside the tree.
    const ir::CheckedModel checked = ir::checked_model(analysis);
    analysis = sema::Analysis{};

    ir::Provenance provenance;
    provenance.source_path = diagnostics::display_text(path);
    provenance.source_sha256 = engine::sha256_hex(source);
    provenance.generator = std::string(program_version);
    lowered = ir::lower_model(tree.blocks, source, checked, std::move(provenance));
    const diagnostics::SourceFile& file = parsed->sources.file(parsed->id);
    if (!lowered.unread.empty()) {
      write_defect_list(console,
                        diagnostics::display_text(path) +
                            ": lowering made nothing of these parts of a model the checks accept, which is a "
                            "compiler defect, so nothing is written:",
                        lowered.unread, [&](const ir::UnreadPart& part) { return ir::unread_part_text(part, file); });
    }
    if (!lowered.defects.empty()) {
      write_defect_list(console,
                        diagnostics::display_text(path) +
                            ": lowering did not carry these parts of a model the checks accept into the graph as "
                            "written, which is a compiler defect, so nothing is written:",
                        lowered.defects,
                        [&](const ir::LoweringDefect& defect) { return ir::lowering_defect_text(defect, file); });
    }
    if (!lowered.unread.empty() || !lowered.defects.empty()) return 3;
  }
  ir::ModelGraph& graph = lowered.graph;
  std::vector<FileRead> read = record_databases(graph.provenance, path);
  std::string target = output ? *output : ir_output_path(path);
  if (output_is_a_file_read(target, read, console)) return 2;
  // The run reads the model's relative paths from the folder the file is written to.
  relocate_paths(graph, fs::path(path).parent_path(), fs::path(target).parent_path());
  // The graph holds what it needs of them, the model text too: their memory goes before the
  // file is written, so that the file's pages are made of it rather than of fresh memory.
  parsed->tree = syntax::ParseOutput{};
  parsed->sources = diagnostics::SourceMap{};

  std::vector<std::string> defects = ir::check_model_graph(graph);
  if (!defects.empty()) {
    write_defect_list(console, "the lowered graph is inconsistent, which is a compiler defect:", defects, as_is);
    return 3;
  }
  // The checks refuse every number and nesting the file cannot hold, so what is left to find
  // here is a compiler defect.
  std::vector<std::string> unreadable = ir::unreadable_parts(graph);
  if (!unreadable.empty()) {
    write_defect_list(console,
                      diagnostics::display_text(path) +
                          ": build could not read back the lowered model it would write, which is a compiler "
                          "defect, so nothing is written:",
                      unreadable, as_is);
    return 3;
  }
  // What the tree left free inside malloc's heap goes back too, for the same reason.
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
  int status = write_lowered_model(path, target, graph, files::max_text_size, console);
  if (status != 0) return status;
  write_out_line(console, diagnostics::display_text(target));
  return 0;
}

}  // namespace ovm::cli
