#include "cli/run_command.hpp"

#include <filesystem>
#include <system_error>
#include <variant>

#include "cli/build_command.hpp"
#include "cli/output_file.hpp"
#include "cli/source_check.hpp"
#include "diagnostics/terminal_text.hpp"
#include "diagnostics/utf8.hpp"
#include "engine/ovdb/ovdb_load.hpp"
#include "engine/phreeqc/phreeqc_files_read.hpp"
#include "engine/phreeqc/phreeqc_work_folder.hpp"
#include "engine/simulation/run_model.hpp"
#include "files/text_file.hpp"
#include "ir/codec/graph_file.hpp"
#include "ir/results/results_json.hpp"

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;

// The directory database names and backend inputs are resolved against: the model path's
// parent, empty for a bare file name, none for a root.
std::optional<fs::path> model_directory(const std::string& model_path) {
  fs::path path(model_path);
  fs::path parent = path.parent_path();
  if (!parent.empty() && parent == path) return std::nullopt;
  return parent;
}

// The stem with every ".ovmir" taken out, wherever it stands.
std::string without_ovmir(const std::string& stem) {
  static constexpr std::string_view infix = ".ovmir";
  std::string kept;
  std::size_t from = 0;
  for (std::size_t at = stem.find(infix); at != std::string::npos; at = stem.find(infix, from)) {
    kept.append(stem, from, at - from);
    from = at + infix.size();
  }
  kept.append(stem, from);
  return kept;
}

// A model source handed to run instead of its lowered model is the usual first mistake: the
// reader's error alone points at JSON syntax, not at the missing build step.
bool names_a_source(const std::string& path) {
  return fs::path(path).extension() == ".ovm";
}

// A path the run made absolute, shown from the current folder when it lies below it.
std::string shown_from_here(const fs::path& path) {
  std::error_code error;
  fs::path here = fs::current_path(error);
  fs::path relative = error || !path.is_absolute() ? fs::path() : path.lexically_relative(here);
  bool below = !relative.empty() && *relative.begin() != "..";
  return diagnostics::display_text((below ? relative : path).string());
}

// Every file the run reads besides the model, and the source the model was built from: the
// results must go over none of them. The source is looked for where the build was run (its
// path as recorded) and beside the model (where the build writes it unless told otherwise).
std::vector<FileRead> files_the_run_reads(const ir::ModelGraph& graph, const std::string& model_path) {
  std::optional<fs::path> directory = model_directory(model_path);
  std::string model = diagnostics::display_text(model_path);
  std::vector<FileRead> read;
  if (const std::optional<std::string>& source = graph.provenance.source_path; source && !source->empty()) {
    std::vector<std::string> places = {*source};
    if (directory) places.push_back((*directory / fs::path(*source).filename()).string());
    for (const std::string& place : places) {
      read.push_back(FileRead{place, "the model source " + diagnostics::display_text(place) + " that " + model + " names"});
    }
  }
  for (const fs::path& database : engine::database_paths_read(graph, directory)) {
    std::string shown = diagnostics::display_text(database.string());
    read.push_back(FileRead{database.string(), "the isotope database " + shown + " that the run loads"});
  }
  for (const engine::BackendPathRead& backend : engine::backend_paths_read(graph, directory)) {
    read.push_back(FileRead{backend.path.string(), (backend.database ? "the PHREEQC database " : "the PHREEQC input ") +
                                                       shown_from_here(backend.path) + " that the run hands PHREEQC"});
  }
  return read;
}

bool has_error(const ir::ResultsFile& results) {
  for (const ir::ResultsDiagnostic& diagnostic : results.diagnostics) {
    if (diagnostic.severity == ir::ResultsSeverity::Error) return true;
  }
  return false;
}

}  // namespace

std::string results_output_path(const std::string& model_path) {
  // The results go where the build would put a lowered model of the same name, under the
  // results' own extension.
  static constexpr std::string_view ir_extension = ".ovmir.json";
  fs::path beside(ir_output_path(model_path));
  std::string stem = beside.filename().string();
  stem.resize(stem.size() - ir_extension.size());
  return beside.replace_filename(without_ovmir(stem) + ".results.json").string();
}

int cmd_run(std::span<const std::string> positionals, const std::optional<std::string>& output, Console& console) {
  if (positionals.empty()) {
    write_err_line(console, "run needs a lowered model");
    return 2;
  }
  const std::string& path = positionals[0];
  std::optional<std::string> text = read_source(path, console);
  if (!text) return 2;
  auto graph = ir::read_model_graph(*text);
  if (const auto* error = std::get_if<ir::GraphFileError>(&graph)) {
    // The text of dangling references is a list of lines of its own.
    write_err(console, diagnostics::escape_controls(diagnostics::display_text(path)) + ": " +
                           ir::graph_file_error_text(*error) + "\n");
    if (names_a_source(path)) {
      write_err_line(console, "help: run takes the lowered model that ovm build writes (ovm build " +
                                  diagnostics::display_text(path) + " writes " +
                                  diagnostics::display_text(ir_output_path(path)) + ")");
    }
    return 1;
  }

  ir::ModelGraph& model = std::get<ir::ModelGraph>(graph);
  std::string target = output ? *output : results_output_path(path);
  // Refused before the run: its work would be lost, and what it reads must stay as it is.
  if (output_is_a_file_read(target, files_the_run_reads(model, path), console)) return 2;
  if (!model.backends.empty()) {
    if (std::optional<std::string> missing = engine::missing_temporary_folder()) {
      write_err_line(console, *missing);
      return 2;
    }
  }

  ir::ResultsFile results = engine::run_model(std::move(model), model_directory(path));
  if (std::optional<ir::ResultsError> error = ir::results_json_error(results)) {
    write_err_line(console, "the results do not serialise, which is an engine defect: " + ir::results_error_text(*error));
    return 3;
  }
  // Written as it is made: the text of a long run's rows is larger than the rows themselves.
  auto pieces = [&results](const std::function<bool(std::string_view)>& put) {
    return ir::write_results_json(results, put);
  };
  if (!write_output_file(path, target, pieces, console)) return 2;
  for (const ir::ResultsDiagnostic& diagnostic : results.diagnostics) {
    write_err_line(console, "[" + diagnostic.code + "] " + diagnostic.message);
  }
  write_out_line(console, diagnostics::display_text(target));
  return has_error(results) ? 1 : 0;
}

}  // namespace ovm::cli
