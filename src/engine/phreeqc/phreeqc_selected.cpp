#include "engine/phreeqc/phreeqc_selected.hpp"

#include <algorithm>
#include <cmath>

#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/phreeqc/phreeqc_cell.hpp"
#include "engine/phreeqc/phreeqc_lines.hpp"
#include "files/text_file.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view selected_output_extension = "sel";
constexpr std::size_t selected_output_limit = std::size_t{1} << 32;
constexpr std::string_view time_column_name = "time";

EngineError failure(std::string message) { return EngineError{backend_failure_code, std::move(message)}; }

std::string quoted(const std::string& name) { return "`" + name + "`"; }

// The lines of a selected output with the position of its header line. PHREEQC separates
// its cells with tabs; a file whose header holds none is split at white space.
struct Table {
  std::vector<std::string_view> lines;
  std::size_t header = 0;
  std::vector<std::string_view> names;
  bool tabbed = false;

  std::vector<std::string_view> cells(std::string_view line) const { return tabbed ? tab_fields(line) : line_fields(line); }
};

std::variant<Table, EngineError> read_table(std::string_view text, const std::string& backend) {
  Table table{text_lines(text), 0, {}};
  auto header = std::find_if(table.lines.begin(), table.lines.end(), [](std::string_view line) { return !is_blank_line(line); });
  if (header == table.lines.end()) return failure(quoted(backend) + " wrote an empty selected output");
  table.header = static_cast<std::size_t>(header - table.lines.begin());
  table.tabbed = header->find('\t') != std::string_view::npos;
  table.names = table.cells(*header);
  return table;
}

EngineError no_values(const std::string& backend) { return failure(quoted(backend) + " wrote headers but no values"); }

// A number cell with the text it was read from, so that a value the model cannot use is
// named as PHREEQC wrote it.
struct CellNumber {
  double value = 0;
  std::string_view text;
};

using RowNumbers = std::map<std::string, CellNumber>;

// Names and cells paired by position, as many as the shorter list holds; only numeric cells
// count, and a later column of the same name wins.
RowNumbers row_numbers(const Table& table, std::string_view line) {
  std::vector<std::string_view> cells = table.cells(line);
  RowNumbers numbers;
  for (std::size_t i = 0; i < std::min(table.names.size(), cells.size()); ++i) {
    if (std::optional<double> number = read_cell_number(cells[i])) {
      numbers.insert_or_assign(std::string(table.names[i]), CellNumber{*number, cells[i]});
    }
  }
  return numbers;
}

std::map<std::string, double> values_of(const RowNumbers& numbers) {
  std::map<std::string, double> values;
  for (const auto& [name, number] : numbers) values.emplace_hint(values.end(), name, number.value);
  return values;
}

// PHREEQC writes inf or nan where its arithmetic overflows or has no result (the logarithm of
// a total that is zero, a root of a negative number); no step can use such a value, so a
// column the model reads that holds one ends the backend's run before any step takes it.
EngineError non_finite_cell(const std::string& backend, const std::string& column, std::string_view text,
                            std::size_t line_index) {
  return failure(quoted(backend) + " wrote " + diagnostics::display_text(text) + " in the column " + quoted(column) +
                 " on line " + std::to_string(line_index + 1) +
                 " of its selected output; the model reads that column and can use only a finite number");
}

std::optional<EngineError> first_non_finite(const std::string& backend, const RowNumbers& numbers,
                                            const ReadColumns& read, std::size_t line_index) {
  for (const std::string& column : read) {
    auto found = numbers.find(column);
    if (found != numbers.end() && !std::isfinite(found->second.value)) {
      return non_finite_cell(backend, column, found->second.text, line_index);
    }
  }
  return std::nullopt;
}

std::string column_list(const LastRow& last_row) {
  if (last_row.empty()) return "nothing";
  std::string list;
  for (const auto& [name, value] : last_row) {
    if (!list.empty()) list += ", ";
    list += diagnostics::display_text(name);  // a name that is not UTF-8 is shown, not refused
  }
  return list;
}

// Which file lacked the column, and that ovm read no other: the column may be in one of them.
std::string missing_column(const std::string& backend, const std::string& column, const SelectedOutputFiles& files,
                           const LastRow& last_row) {
  std::string message = quoted(backend) + " produced no column named " + quoted(column) + " in " +
                        quoted(diagnostics::display_text(files.read)) + "; it has: " + column_list(last_row);
  if (files.others.empty()) return message;
  message += " (ovm reads only the first selected output; the input also wrote ";
  for (std::size_t i = 0; i < files.others.size(); ++i) {
    if (i > 0) message += ", ";
    message += quoted(diagnostics::display_text(files.others[i]));
  }
  return message + ")";
}

}  // namespace

std::vector<fs::path> collect_selected_output_files(const std::vector<fs::path>& listing) {
  return entries_with_extension(listing, selected_output_extension);
}

std::vector<fs::path> list_selected_outputs(const fs::path& directory) {
  std::optional<std::vector<fs::path>> listing = list_directory(directory);
  if (!listing) return {};
  std::vector<fs::path> files = collect_selected_output_files(*listing);
  std::sort(files.begin(), files.end());
  return files;
}

std::variant<LastRow, EngineError> last_row_values(std::string_view text, const std::string& backend,
                                                   const ReadColumns& read) {
  std::variant<Table, EngineError> parsed = read_table(text, backend);
  if (auto* error = std::get_if<EngineError>(&parsed)) return std::move(*error);
  const Table& table = std::get<Table>(parsed);
  for (std::size_t i = table.lines.size(); i > table.header + 1; --i) {
    if (is_blank_line(table.lines[i - 1])) continue;
    RowNumbers numbers = row_numbers(table, table.lines[i - 1]);
    if (auto error = first_non_finite(backend, numbers, read, i - 1)) return std::move(*error);
    return values_of(numbers);
  }
  return no_values(backend);
}

std::variant<std::vector<SeriesRow>, EngineError> series_rows(std::string_view text, const std::string& backend,
                                                              const ReadColumns& read) {
  std::variant<Table, EngineError> parsed = read_table(text, backend);
  if (auto* error = std::get_if<EngineError>(&parsed)) return std::move(*error);
  const Table& table = std::get<Table>(parsed);
  auto time_column = std::find(table.names.begin(), table.names.end(), time_column_name);
  if (time_column == table.names.end()) {
    return failure(quoted(backend) + " is declared `mode series` and its selected output has no `time` column; add `-time` to its SELECTED_OUTPUT");
  }
  auto time_index = static_cast<std::size_t>(time_column - table.names.begin());
  std::vector<SeriesRow> rows;
  std::string_view last_time;
  for (std::size_t i = table.header + 1; i < table.lines.size(); ++i) {
    std::vector<std::string_view> cells = table.cells(table.lines[i]);
    if (cells.size() <= time_index) continue;
    std::optional<double> time = read_cell_number(cells[time_index]);
    if (!time) continue;
    if (!std::isfinite(*time)) return non_finite_cell(backend, std::string(time_column_name), cells[time_index], i);
    double at = *time < 0 ? 0.0 : *time;
    // Each simulation of an input starts its clock again; rows of several would interleave
    // two histories, so they are never sorted into one.
    if (!rows.empty() && at < rows.back().time) {
      return failure(quoted(backend) + " wrote a `time` that goes back from " + diagnostics::display_text(last_time) +
                     " to " + diagnostics::display_text(cells[time_index]) +
                     " in its selected output: its input holds several simulations; a series backend takes one "
                     "simulation, so give each its own backend");
    }
    last_time = cells[time_index];
    RowNumbers numbers = row_numbers(table, table.lines[i]);
    if (auto error = first_non_finite(backend, numbers, read, i)) return std::move(*error);
    rows.push_back(SeriesRow{at, values_of(numbers)});
  }
  if (rows.empty()) return no_values(backend);
  return rows;
}

BackendSeries column_series(const std::vector<SeriesRow>& rows, const std::string& column) {
  BackendSeries series;
  for (const SeriesRow& row : rows) {
    auto found = row.values.find(column);
    if (found != row.values.end()) series.push_back(SeriesPoint{row.time, found->second});
  }
  return series;
}

std::variant<ExtractedExports, EngineError> extract_exports(const ir::Backend& backend, std::string_view text,
                                                            const SelectedOutputFiles& files) {
  ReadColumns exported;
  for (const ir::BackendExport& item : backend.exports) exported.push_back(item.column);
  std::variant<LastRow, EngineError> last = last_row_values(text, backend.name, exported);
  if (auto* error = std::get_if<EngineError>(&last)) return std::move(*error);
  const LastRow& last_row = std::get<LastRow>(last);
  std::vector<SeriesRow> rows;
  if (backend.mode == ir::BackendMode::Series) {
    std::variant<std::vector<SeriesRow>, EngineError> read = series_rows(text, backend.name, exported);
    if (auto* error = std::get_if<EngineError>(&read)) return std::move(*error);
    rows = std::move(std::get<std::vector<SeriesRow>>(read));
  }
  ExtractedExports extracted;
  for (const ir::BackendExport& item : backend.exports) {
    auto found = last_row.find(item.column);
    if (found == last_row.end()) {
      return failure(missing_column(backend.name, item.column, files, last_row));
    }
    extracted.columns.insert_or_assign(item.column, found->second);
    if (backend.mode == ir::BackendMode::Series) {
      extracted.values.push_back(BackendExportValue{BackendExportValue::Series{item.parameter, column_series(rows, item.column)}});
    } else {
      extracted.values.push_back(BackendExportValue{BackendExportValue::Oneshot{item.parameter, found->second}});
    }
  }
  return extracted;
}

std::variant<ExtractedExports, EngineError> read_selected_output(const ir::Backend& backend, const fs::path& work_directory) {
  std::vector<fs::path> files = list_selected_outputs(work_directory);
  if (files.empty()) {
    return failure(quoted(backend.name) + " wrote no selected output; the input needs a SELECTED_OUTPUT block for its results to reach the model");
  }
  // Only the first is read; the input decides what the others hold.
  std::string shown = diagnostics::display_text(files.front().string());
  // Read as bytes: a cell that is not UTF-8 matters only when an export reads it, and then it
  // is no number.
  std::variant<files::FileDescriptor, files::FileError> opened =
      files::open_regular_file(files.front().string());
  if (auto* error = std::get_if<files::FileError>(&opened)) return failure(shown + ": " + error->reason);
  std::string text;
  if (auto error = files::append_to_end(std::get<files::FileDescriptor>(opened).get(), text, selected_output_limit)) {
    return failure(shown + ": " + error->reason);
  }
  SelectedOutputFiles names{files.front().filename().string(), {}};
  for (std::size_t i = 1; i < files.size(); ++i) names.others.push_back(files[i].filename().string());
  return extract_exports(backend, text, names);
}

}  // namespace ovm::engine
