#include "engine/simulation/run_model.hpp"

#include <map>
#include <new>
#include <utility>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "engine/ovdb/ovdb_load.hpp"
#include "engine/ovdb/ovdb_standards.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/phreeqc/phreeqc_run.hpp"
#include "engine/simulation/distinct_diagnostics.hpp"
#include "engine/simulation/model_identity.hpp"
#include "engine/simulation/prepare_run.hpp"
#include "engine/simulation/simulation_loop.hpp"

namespace ovm::engine {
namespace {

constexpr const char* out_of_memory_message = "the run needs more memory than it could get, so it stopped";

ir::ResultsFile failed_with(const ir::ResultsModel& identity, const EngineError& error) {
  return failed_results(identity, error.code, error.message);
}

// The notations of the isotope systems still without a standard, joined with ", ".
std::string systems_without_standard(const ir::ModelGraph& model) {
  std::string joined;
  for (const ir::IsotopeSystem& system : model.isotopes) {
    if (system.standard) continue;
    if (!joined.empty()) joined += ", ";
    joined += system.notation;
    if (system.standard_name) joined += " (`" + *system.standard_name + "`)";
  }
  return joined;
}

// Oneshot values replace the exported parameters' values; series are kept by parameter for
// the state. A later export into the same parameter wins either way.
std::map<ir::ParameterId, BackendSeries> feed_backend_values(ir::ModelGraph& model,
                                                             std::vector<BackendExportValue>& values) {
  for (const BackendExportValue& value : values) {
    const auto* oneshot = std::get_if<BackendExportValue::Oneshot>(&value.kind);
    if (oneshot == nullptr || oneshot->parameter.index >= model.parameters.size()) continue;
    model.parameters[oneshot->parameter.index].value = ir::constant_expr(oneshot->value);
  }
  std::map<ir::ParameterId, BackendSeries> series;
  for (BackendExportValue& value : values) {
    auto* read = std::get_if<BackendExportValue::Series>(&value.kind);
    if (read != nullptr) series[read->parameter] = std::move(read->series);
  }
  return series;
}

// The stages of a run, each ending it with its error when it fails.
ir::ResultsFile run_stages(ir::ModelGraph model, const ir::ResultsModel& identity,
                           const std::optional<std::filesystem::path>& model_directory, std::uint32_t step_limit,
                           std::vector<std::string>& database_warnings) {
  DatabaseSet databases;
  std::vector<ir::ResultsDiagnostic> notes;
  if (!model.provenance.databases.empty()) {
    auto loaded = load_databases(model, model_directory, database_warnings);
    if (const auto* error = std::get_if<EngineError>(&loaded)) return failed_with(identity, *error);
    databases = std::get<DatabaseSet>(std::move(loaded));
    for (const TakenStandard& taken : fill_standards_from_databases(model, databases)) {
      notes.push_back(ir::ResultsDiagnostic{std::string(note_code), ir::ResultsSeverity::Note,
                                            diagnostics::fill_message("standard for {} taken from {}", {taken.notation, taken.source})});
    }
  }

  std::string missing = systems_without_standard(model);
  if (!missing.empty()) {
    return failed_results(identity, backend_failure_code,
                          diagnostics::fill_message("no standard for {}; declare one or name a database that carries it", {missing}));
  }

  std::vector<ir::BackendRun> runs;
  std::map<ir::ParameterId, BackendSeries> series;
  std::vector<ir::ResultsDiagnostic> backend_warnings;
  if (!model.backends.empty()) {
    auto ran = run_backends(model, model_directory);
    if (const auto* error = std::get_if<EngineError>(&ran)) return failed_with(identity, *error);
    BackendResults& done = std::get<BackendResults>(ran);
    series = feed_backend_values(model, done.values);
    runs = std::move(done.runs);
    for (std::string& message : done.warnings) {
      backend_warnings.push_back(ir::ResultsDiagnostic{backend_warning_code, ir::ResultsSeverity::Warning, std::move(message)});
    }
  }

  // From here on the backends have run, so a failure lists their runs; like every warning
  // gathered before it, theirs are dropped: a failed run holds its one error.
  auto failed_after_backends = [&](const EngineError& error) {
    ir::ResultsFile results = failed_with(identity, error);
    results.backends = std::move(runs);
    return results;
  };

  auto prepared = prepare_run(std::move(model));
  if (const auto* error = std::get_if<EngineError>(&prepared)) return failed_after_backends(*error);
  SimulationState& state = std::get<SimulationState>(prepared);
  state.databases = std::move(databases);
  state.series = std::move(series);
  state.step_limit = step_limit;

  auto simulated = simulate(std::move(state));
  if (const auto* error = std::get_if<EngineError>(&simulated)) return failed_after_backends(*error);
  ir::ResultsFile results = std::get<ir::ResultsFile>(std::move(simulated));
  // The backends ran first, so what they warned comes first.
  results.diagnostics.insert(results.diagnostics.begin(), backend_warnings.begin(), backend_warnings.end());
  results.diagnostics.insert(results.diagnostics.end(), notes.begin(), notes.end());
  drop_repeated_diagnostics(results.diagnostics);
  results.backends = std::move(runs);
  return results;
}

}  // namespace

ir::ResultsFile failed_results(ir::ResultsModel identity, std::string code, std::string message) {
  ir::ResultsFile results;
  results.model = std::move(identity);
  results.diagnostics.push_back(ir::ResultsDiagnostic{std::move(code), ir::ResultsSeverity::Error, std::move(message)});
  return results;
}

ir::ResultsFile run_model(ir::ModelGraph model, const std::optional<std::filesystem::path>& model_directory,
                          std::uint32_t step_limit) {
  const ir::ResultsModel identity = model_identity(model);
  std::vector<std::string> database_warnings;
  ir::ResultsFile results;
  try {
    results = run_stages(std::move(model), identity, model_directory, step_limit, database_warnings);
  } catch (const std::bad_alloc&) {
    // What the run had made is gone with the stack, so there is room to say why it stopped.
    return failed_results(identity, backend_failure_code, out_of_memory_message);
  }
  // What the run says of its databases (what the search would not read, the entries it leaves
  // out) is said first, whether or not the run then failed: a database or an entry the model
  // meant may be among it.
  std::vector<ir::ResultsDiagnostic> warnings;
  for (std::string& sentence : database_warnings) {
    warnings.push_back(ir::ResultsDiagnostic{database_passed_over_code, ir::ResultsSeverity::Warning, std::move(sentence)});
  }
  results.diagnostics.insert(results.diagnostics.begin(), warnings.begin(), warnings.end());
  return results;
}

}  // namespace ovm::engine
