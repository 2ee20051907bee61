/*
 * Serialises a ResultsFile as JSON through a JsonWriter. write_results writes the top-level object
 * in a fixed member order and hands the engine, model, columns, rows, diagnostics and backends to
 * their own writers. results_to_json collects the whole text, while results_json_error runs the
 * same walk without the rows and only reports a writer error. write_results_json runs that check
 * first, then streams the full text to a caller's sink.
 */
#include "ir/results/results_json.hpp"

namespace ovm::ir {
namespace {

// A member that only stands in the file when it has a value.
void present_string(JsonWriter& w, std::string_view key, const std::optional<std::string>& text) {
  // An absent value writes neither key nor value, so the member is missing from the object.
  if (text) json_member_string(w, key, *text);
}

void write_engine(JsonWriter& w, const ResultsEngine& engine) {
  json_begin_object(w);
  json_member_string(w, "name", engine.name);
  json_member_string(w, "version", engine.version);
  json_end_object(w);
}

void write_model(JsonWriter& w, const ResultsModel& model) {
  json_begin_object(w);
  json_member_string(w, "ir_version", model.ir_version);
  json_member_optional_string(w, "source_path", model.source_path);
  json_member_optional_string(w, "source_sha256", model.source_sha256);
  json_member_optional_string(w, "simulation", model.simulation);
  json_end_object(w);
}

void write_column(JsonWriter& w, const ResultsColumn& column) {
  json_begin_object(w);
  json_member_string(w, "name", column.name);
  json_member_string(w, "kind", column_kind_name(column.kind));
  json_member_string(w, "unit", column.unit);
  present_string(w, "reservoir", column.reservoir);
  present_string(w, "species", column.species);
  present_string(w, "isotope", column.isotope);
  present_string(w, "parameter", column.parameter);
  json_end_object(w);
}

void write_rows(JsonWriter& w, const ResultsTable& table) {
  json_key(w, "rows");
  json_begin_list(w);
  // The loop counts table.rows, not cells, so a table of width 0 still writes one empty list per
  // row: rows 3 and width 0 give [[],[],[]].
  for (std::size_t i = 0; i < table.rows; ++i) {
    json_item(w);
    json_begin_list(w);
    for (double cell : table_row(table, i)) {
      json_item(w);
      json_double(w, cell);  // a cell without a value is not a number, which is written null
    }
    json_end_list(w);
  }
  json_end_list(w);
}

void write_diagnostic(JsonWriter& w, const ResultsDiagnostic& diagnostic) {
  json_begin_object(w);
  json_member_string(w, "code", diagnostic.code);
  json_member_string(w, "severity", severity_name(diagnostic.severity));
  json_member_string(w, "message", diagnostic.message);
  // A diagnostic tied to no row has no at_row member.
  if (diagnostic.at_row) json_member_unsigned(w, "at_row", *diagnostic.at_row);
  json_end_object(w);
}

void write_backend(JsonWriter& w, const BackendRun& run) {
  json_begin_object(w);
  json_member_string(w, "name", run.name);
  json_member_string(w, "kind", run.kind);
  json_member_string(w, "executable", run.executable);
  json_member_string(w, "database", run.database);
  present_string(w, "database_sha256", run.database_sha256);
  json_key(w, "exports");
  json_begin_object(w);
  // exports is a std::map, so its members come out in ascending key order and equal runs write
  // equal text.
  for (const auto& [column, value] : run.exports) json_member_double(w, column, value);
  json_end_object(w);
  json_end_object(w);
}

}  // namespace

std::string_view column_kind_name(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Time: return "time";
    case ColumnKind::Amount: return "amount";
    case ColumnKind::Composition: return "composition";
    case ColumnKind::PoolComposition: return "pool_composition";
    case ColumnKind::FractionRemaining: return "fraction_remaining";
    case ColumnKind::Parameter: return "parameter";
  }
  // Reached only for a value outside the enumerators, such as one cast from a number; it is
  // written as "time".
  return "time";
}

std::string_view severity_name(ResultsSeverity severity) {
  switch (severity) {
    case ResultsSeverity::Note: return "note";
    case ResultsSeverity::Warning: return "warning";
    case ResultsSeverity::Error: return "error";
  }
  // As above, a value outside the enumerators is written as "error".
  return "error";
}

std::string results_error_text(const ResultsError& error) {
  return "writing results: " + error.writer_error.message;
}

namespace {

void write_results(JsonWriter& w, const ResultsFile& results, bool with_rows) {
  json_begin_object(w);
  json_member_string(w, "format_version", results.format_version);
  json_key(w, "engine");
  write_engine(w, results.engine);
  json_key(w, "model");
  write_model(w, results.model);
  json_member_list(w, "columns", results.columns, write_column);
  // Without rows an empty table is written, so the "rows" key still appears, with an empty list.
  write_rows(w, with_rows ? results.rows : ResultsTable{});
  json_member_list(w, "diagnostics", results.diagnostics, write_diagnostic);
  // The "backends" key is written only when at least one backend run was recorded.
  if (!results.backends.empty()) json_member_list(w, "backends", results.backends, write_backend);
  json_end_object(w);
}

}  // namespace

std::variant<std::string, ResultsError> results_to_json(const ResultsFile& results) {
  JsonWriter w;
  write_results(w, results, true);
  auto finished = json_finish(std::move(w));
  // A failure reported when finishing becomes a ResultsError, and no partial text is returned.
  if (auto* error = std::get_if<JsonWriteError>(&finished)) return ResultsError{*error};
  return std::get<std::string>(std::move(finished));
}

std::optional<ResultsError> results_json_error(const ResultsFile& results) {
  JsonWriter w;
  // The rows are skipped, so the check's cost does not grow with the table; only an error the
  // writer records outside them is found here.
  write_results(w, results, false);
  if (w.error) return ResultsError{*w.error};
  return std::nullopt;
}

bool write_results_json(const ResultsFile& results, const std::function<bool(std::string_view)>& put) {
  // This check runs before the sink is attached, so a writer error found outside the rows ends the
  // call before put receives any text.
  if (results_json_error(results)) return false;
  JsonWriter w;
  w.sink = put;
  write_results(w, results, true);
  return json_finish_to_sink(w);
}

}  // namespace ovm::ir
