#include "engine/phreeqc/phreeqc_run.hpp"

#include <unistd.h>

#include <limits>
#include <string>
#include <system_error>

#include "diagnostics/number_text.hpp"
#include "diagnostics/text_match.hpp"
#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/base/sha256.hpp"
#include "engine/phreeqc/phreeqc_child.hpp"
#include "engine/phreeqc/phreeqc_exit_status.hpp"
#include "engine/phreeqc/phreeqc_files_read.hpp"
#include "engine/phreeqc/phreeqc_input.hpp"
#include "engine/phreeqc/phreeqc_lines.hpp"
#include "engine/phreeqc/phreeqc_locate.hpp"
#include "engine/phreeqc/phreeqc_output_scan.hpp"
#include "engine/phreeqc/phreeqc_selected.hpp"
#include "engine/phreeqc/phreeqc_warnings.hpp"
#include "engine/phreeqc/phreeqc_work_folder.hpp"
#include "files/ending_signals.hpp"
#include "files/text_file.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* output_file_name = "phreeqc.out";
constexpr std::size_t shown_lines = 3;

std::string shown(const fs::path& path) { return diagnostics::display_text(path.string()); }

EngineError failure(std::string message) { return EngineError{backend_failure_code, std::move(message)}; }

EngineError platform_failure(const fs::path& path, const std::string& reason) { return failure(shown(path) + ": " + reason); }

// Before each backend: no selected output of an earlier one. Only files are removed (unlink
// refuses directories); what cannot be removed stays.
void remove_stale_selected_output(const fs::path& directory) {
  for (const fs::path& stale : list_selected_outputs(directory)) ::unlink(stale.c_str());
}

// Every error of a backend says which backend it is about.
EngineError named(const ir::Backend& backend, EngineError error) {
  std::string name = "`" + backend.name + "`";
  if (error.message.find(name) == std::string::npos) error.message = name + ": " + error.message;
  return error;
}

// PHREEQC's own ERROR lines say what is wrong; the line that only says it stops does not.
std::vector<std::string> telling_error_lines(std::string_view standard_error) {
  std::vector<std::string> telling;
  for (std::string& line : error_lines(standard_error, std::numeric_limits<std::size_t>::max())) {
    if (telling.size() == shown_lines) break;
    if (line.find("Calculations terminating due to input errors") != std::string::npos) continue;
    telling.push_back(std::move(line));
  }
  return telling;
}

EngineError exited(const ChildOutcome& outcome) {
  std::string message = "PHREEQC exited with " + exit_status_text(outcome.status);
  std::string standard_error = diagnostics::display_text(outcome.standard_error);
  // What comes before "Initializing..." is only file names and the banner.
  constexpr std::string_view banner_end = "Initializing...";
  if (std::size_t end = standard_error.find(banner_end); end != std::string::npos) {
    standard_error.erase(0, end + banner_end.size());
  }
  std::vector<std::string> shown_error = telling_error_lines(standard_error);
  if (shown_error.empty()) shown_error = last_nonempty_lines(standard_error, shown_lines);
  if (!shown_error.empty()) message += ": " + join_lines(shown_error);
  return failure(std::move(message));
}

// The files PHREEQC was handed, by the word its prompt for another name uses.
struct HandedFiles {
  fs::path input;
  fs::path output;
  fs::path database;
};

// The file PHREEQC could not open, once its standard error shows the prompt it then repeats
// for ever ("Name of database file?"): the name in the "ERROR: Cannot open file, ...." line
// before it, or else the file of that kind it was handed.
std::optional<std::string> unopened_file(std::string_view standard_error, const HandedFiles& files) {
  // The last whole prompt: only the end of standard error is kept, so its start may be cut.
  constexpr std::string_view prompt_start = "Name of ";
  std::size_t question = standard_error.rfind(" file?\n");
  if (question == std::string_view::npos) return std::nullopt;
  std::size_t prompt = standard_error.rfind(prompt_start, question);
  if (prompt == std::string_view::npos) return std::nullopt;
  constexpr std::string_view cannot_open = "Cannot open file, ";
  std::size_t named = standard_error.rfind(cannot_open, prompt);
  if (named != std::string_view::npos) {
    std::size_t start = named + cannot_open.size();
    std::size_t end = standard_error.find('\n', start);
    std::string_view name = standard_error.substr(start, end == std::string_view::npos ? end : end - start);
    // The full stop ends the sentence, also on a line that ends with a carriage return.
    if (name.ends_with('\r')) name.remove_suffix(1);
    if (name.ends_with('.')) name.remove_suffix(1);
    if (!name.empty()) return diagnostics::display_text(name);
  }
  std::string_view kind = standard_error.substr(prompt + prompt_start.size(), question - prompt - prompt_start.size());
  if (kind == "input") return shown(files.input);
  if (kind == "output") return shown(files.output);
  if (kind == "database") return shown(files.database);
  return std::string(kind) + " file";
}

// The name the input gives its selected output with `-file`, when it gives one.
std::optional<std::string> selected_output_named_in(const fs::path& input) {
  std::variant<files::FileDescriptor, files::FileError> opened = files::open_regular_file(input.string());
  auto* fd = std::get_if<files::FileDescriptor>(&opened);
  std::string text;
  if (fd == nullptr || files::append_to_end(fd->get(), text, std::size_t{1} << 26)) return std::nullopt;
  return selected_output_file_named(text);
}

// Runs the program to its end within the limit; an output file that cannot be read says
// nothing, one with ERROR lines ends the run.
std::optional<EngineError> run_phreeqc(const fs::path& executable, const HandedFiles& files,
                                       const fs::path& work_directory, std::chrono::milliseconds time_limit,
                                       std::optional<std::string>& database_used, CollectedWarnings& warnings) {
  std::vector<std::string> arguments = {files.input.string(), files.output.string(), files.database.string()};
  std::variant<ChildProcess, std::string> started = ChildProcess::start(executable.string(), arguments, work_directory);
  if (auto* reason = std::get_if<std::string>(&started)) return platform_failure(executable, *reason);
  ChildProcess& child = std::get<ChildProcess>(started);
  std::optional<std::string> unopened;
  auto prompting = [&](const ChildProcess& running) {
    unopened = unopened_file(running.standard_error_so_far(), files);
    return unopened.has_value();
  };
  std::variant<WaitEnd, std::string> waited = wait_with_limit(child, time_limit, prompting);
  if (auto* reason = std::get_if<std::string>(&waited)) return platform_failure(executable, *reason);
  switch (std::get<WaitEnd>(waited)) {
    case WaitEnd::TimedOut: return phreeqc_timeout_error(time_limit);
    case WaitEnd::Interrupted: return failure("PHREEQC was stopped by a signal to ovm");
    case WaitEnd::GaveUp:
      return failure("PHREEQC could not open " + *unopened + " and stopped to ask for another name; it was ended");
    case WaitEnd::Ended: break;
  }
  std::variant<ChildOutcome, std::string> collected = child.collect();
  if (auto* reason = std::get_if<std::string>(&collected)) return platform_failure(executable, *reason);
  const ChildOutcome& outcome = std::get<ChildOutcome>(collected);
  if (!outcome.status.success()) return exited(outcome);
  ScreenWarnings screen(outcome.standard_error);
  OutputScan scan = scan_output_file(
      files.output, [&](const PhreeqcWarning& warning) { screen.collect_from_output(warnings, warning); });
  if (!scan.errors.empty()) return failure("PHREEQC refused its input: " + join_lines(scan.errors));
  database_used = std::move(scan.database);
  screen.collect_rest(warnings);
  return std::nullopt;
}

std::optional<EngineError> run_backend(const ir::Backend& backend, const std::optional<fs::path>& model_directory,
                                       const fs::path& work_directory, std::chrono::milliseconds time_limit,
                                       BackendResults& results) {
  std::optional<fs::path> executable = find_phreeqc_executable();
  if (!executable) {
    if (std::optional<std::string> unusable = unusable_setting(phreeqc_variable)) {
      return EngineError{backend_unavailable_code, *unusable + "; set it to the PHREEQC executable or unset it"};
    }
    return EngineError{backend_unavailable_code, "`" + backend.name + "` needs PHREEQC and no executable was found; set " +
                                                     phreeqc_variable + " to its path"};
  }
  fs::path input = backend_input_path(backend, model_directory);
  if (!is_existing_file(input)) return missing_file_error(input);
  remove_stale_selected_output(work_directory);
  fs::path output_file = work_directory / output_file_name;
  std::variant<fs::path, EngineError> database = choose_phreeqc_database(backend, model_directory, *executable);
  if (auto* failed = std::get_if<EngineError>(&database)) return std::move(*failed);
  const fs::path& database_path = std::get<fs::path>(database);
  // The child runs in the work directory, so a database named relative to ours (as the
  // variable or the directory near a bare executable name may give it) is handed over whole;
  // the run records it as it was chosen.
  fs::path database_argument = absolute_path(std::nullopt, database_path.string());
  // PHREEQC asks for another name for ever when it cannot open its database, so one that
  // cannot be read is refused before the start.
  std::variant<files::FileDescriptor, files::FileError> readable =
      files::open_regular_file(database_argument.string());
  if (auto* refused = std::get_if<files::FileError>(&readable)) return platform_failure(database_path, refused->reason);
  HandedFiles files{input, output_file, database_argument};
  std::optional<std::string> database_used;
  CollectedWarnings warnings;
  std::optional<EngineError> failed = run_phreeqc(*executable, files, work_directory, time_limit, database_used, warnings);
  // PHREEQC does not say when its writes fail for want of room; what it wrote is then cut short.
  if (no_room_left(work_directory)) {
    return failure("the disk is full: PHREEQC could not write its output in the temporary folder " +
                   shown(work_directory.parent_path()) + "; make room there or set TMPDIR to a folder on another disk");
  }
  if (failed) return failed;
  if (list_selected_outputs(work_directory).empty()) {
    if (std::optional<std::string> asked = selected_output_named_in(input)) {
      return failure("`" + backend.name + "` wrote no selected output where ovm reads it: its input names `" + *asked +
                     "` with -file; give -file a name without a folder that ends in .sel");
    }
  }
  std::variant<ExtractedExports, EngineError> extracted = read_selected_output(backend, work_directory);
  if (auto* failed = std::get_if<EngineError>(&extracted)) return std::move(*failed);
  ExtractedExports& exports = std::get<ExtractedExports>(extracted);
  // The run records the database PHREEQC says it used: a DATABASE keyword in the input wins
  // over the one it was handed, and is read from PHREEQC's working directory.
  std::string recorded = shown(database_path);
  fs::path digested = database_path;
  if (database_used && *database_used != database_argument.string()) {
    recorded = diagnostics::display_text(*database_used);
    digested = absolute_path(work_directory, *database_used);
  }
  ir::BackendRun run{backend.name, "phreeqc", executable->string(), recorded};
  // A database that cannot be read now only goes without its digest.
  std::variant<std::string, files::FileError> digest = sha256_file_hex(digested.string());
  if (auto* text = std::get_if<std::string>(&digest)) run.database_sha256 = std::move(*text);
  run.exports = std::move(exports.columns);
  results.runs.push_back(std::move(run));
  for (BackendExportValue& value : exports.values) results.values.push_back(std::move(value));
  for (std::string& message : warning_messages(warnings, backend.name)) results.warnings.push_back(std::move(message));
  return std::nullopt;
}

}  // namespace

EngineError phreeqc_timeout_error(std::chrono::milliseconds limit) {
  std::string seconds = diagnostics::plain_decimal(static_cast<double>(limit.count()) / 1000.0);
  // A file PHREEQC cannot open is caught at its prompt within a second, so reaching the limit
  // means a long or hung calculation.
  return EngineError{backend_timeout_code, "PHREEQC did not finish within " + seconds +
                                               " s and was stopped: its calculation ran longer than the time limit"};
}

std::variant<BackendResults, EngineError> run_backends_within(const ir::ModelGraph& graph,
                                                              const std::optional<fs::path>& model_directory,
                                                              std::chrono::milliseconds time_limit) {
  BackendResults results;
  if (graph.backends.empty()) return results;
  // Declared first so that it ends last: a signal is raised again only once the children have
  // been ended and the work directory removed.
  files::DeferredSignals signals;
  std::variant<BackendResults, EngineError> outcome = [&]() -> std::variant<BackendResults, EngineError> {
    std::variant<WorkDirectory, EngineError> work = WorkDirectory::create();
    if (auto* failed = std::get_if<EngineError>(&work)) return named(graph.backends.front(), std::move(*failed));
    const fs::path& directory = std::get<WorkDirectory>(work).path();
    for (const ir::Backend& backend : graph.backends) {
      if (files::deferred_signal() != 0) return named(backend, failure("not started: ovm was stopped by a signal"));
      std::optional<EngineError> error = run_backend(backend, model_directory, directory, time_limit, results);
      if (error) return named(backend, std::move(*error));
    }
    return std::move(results);
  }();
  signals.end_by_received();
  return outcome;
}

std::variant<BackendResults, EngineError> run_backends(const ir::ModelGraph& graph,
                                                       const std::optional<fs::path>& model_directory) {
  return run_backends_within(graph, model_directory, phreeqc_time_limit);
}

}  // namespace ovm::engine
