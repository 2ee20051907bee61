#include "engine/phreeqc/phreeqc_selected.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "diagnostics/input_quote.hpp"
#include "diagnostics/utf8.hpp"
#include "engine/base/file_listing.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/phreeqc/phreeqc_cell.hpp"
#include "engine/phreeqc/phreeqc_lines.hpp"
#include "engine/phreeqc/phreeqc_series_time.hpp"
#include "files/text_file.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view selected_output_extension = "sel";
// A row of thousands of columns is a few hundred KB.
constexpr std::size_t selected_line_longest = std::size_t{16} << 20;

EngineError failure(std::string message) { return EngineError{backend_failure_code, std::move(message)}; }

std::string quoted(const std::string& name) { return "`" + name + "`"; }

// The header of a selected output, its first non-blank line. PHREEQC separates its cells with
// tabs; a file whose header holds none is split at white space.
struct Table {
  std::vector<std::string> names;
  bool tabbed = false;

  std::vector<std::string_view> cells(std::string_view line) const { return tabbed ? tab_fields(line) : line_fields(line); }
};

Table read_table(std::string_view header) {
  Table table;
  table.tabbed = header.find('\t') != std::string_view::npos;
  for (std::string_view name : table.cells(header)) table.names.emplace_back(name);
  return table;
}

// The first column name the header writes a second time; an empty header cell names no column.
std::optional<std::string> name_written_twice(const Table& table) {
  std::set<std::string_view> seen;
  for (const std::string& name : table.names) {
    if (!name.empty() && !seen.insert(name).second) return name;
  }
  return std::nullopt;
}

EngineError column_written_twice(const std::string& backend, const std::string& name) {
  return failure(quoted(backend) + " wrote the column " + quoted(diagnostics::input_quote(name)) +
                 " twice in the header of its selected output; ovm cannot tell which of them the model reads");
}

EngineError empty_output(const std::string& backend) { return failure(quoted(backend) + " wrote an empty selected output"); }

EngineError no_values(const std::string& backend) { return failure(quoted(backend) + " wrote headers but no values"); }

// A number cell with the text it was read from, so that a value the model cannot use is
// named as PHREEQC wrote it.
struct CellNumber {
  double value = 0;
  std::string_view text;
};

using RowNumbers = std::map<std::string, CellNumber>;

// Names and cells paired by position, as many as the shorter list holds; only numeric cells
// count. The header names no column twice, though it may leave several cells empty.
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
    list += diagnostics::input_quote(name);  // a name that is not UTF-8 is shown, not refused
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

// Reads a selected output a line at a time, keeping only what a backend reads: the header,
// the last row and, for a series, what `take_row` keeps of each row (its time and the numbers
// of its cells by column).
class SelectedOutputReader {
 public:
  using RowTaker = std::function<void(double time, const RowNumbers& numbers)>;

  SelectedOutputReader(std::string backend, ReadColumns read, RowTaker take_row = {})
      : backend_(std::move(backend)), read_(std::move(read)), take_row_(std::move(take_row)) {}

  void take(std::string_view line) {
    std::size_t index = line_index_++;
    if (is_blank_line(line)) return;
    if (!table_) {
      table_ = read_table(line);
      if (std::optional<std::string> twice = name_written_twice(*table_)) {
        header_error_ = column_written_twice(backend_, *twice);
      } else if (take_row_) {
        find_time_column();
      }
      return;
    }
    if (header_error_) return;
    last_line_.assign(line);
    last_index_ = index;
    if (take_row_ && !series_error_) take_series_row(line, index);
  }

  // The numeric cells of the last row by column; an error for a file without one, or with a
  // read column that holds no finite number there.
  std::variant<LastRow, EngineError> last_row() const {
    if (!table_) return empty_output(backend_);
    if (header_error_) return *header_error_;
    if (!last_index_) return no_values(backend_);
    RowNumbers numbers = row_numbers(*table_, last_line_);
    if (auto error = first_non_finite(backend_, numbers, read_, *last_index_)) return std::move(*error);
    return values_of(numbers);
  }

  // What ended the series: the first row it could not take, or a file without rows.
  std::optional<EngineError> series_error() const {
    if (!table_) return empty_output(backend_);
    if (header_error_) return header_error_;
    if (series_error_) return series_error_;
    if (!any_row_) return no_values(backend_);
    return std::nullopt;
  }

  // Why a column of the header holds no number in the last row: the text of its cell there, or
  // that the row ends before it. Nothing when the header does not name the column.
  std::optional<EngineError> not_a_number(const std::string& column) const {
    if (!table_ || !last_index_) return std::nullopt;
    auto named = std::find(table_->names.begin(), table_->names.end(), column);
    if (named == table_->names.end()) return std::nullopt;
    auto index = static_cast<std::size_t>(named - table_->names.begin());
    std::vector<std::string_view> cells = table_->cells(last_line_);
    std::string where = " in the column " + quoted(column) + " on line " + std::to_string(*last_index_ + 1) +
                        " of its selected output";
    if (index >= cells.size()) return failure(quoted(backend_) + " wrote no cell" + where);
    if (cells[index].empty()) return failure(quoted(backend_) + " wrote an empty cell" + where);
    return failure(quoted(backend_) + " wrote " + quoted(diagnostics::input_quote(cells[index])) + where +
                   ", which is not a number");
  }

 private:
  void find_time_column() {
    auto time_column = std::find(table_->names.begin(), table_->names.end(), series_time_column);
    if (time_column == table_->names.end()) {
      series_error_ = failure(quoted(backend_) + " is declared `mode series` and its selected output has no `time` column; add `-time` to its SELECTED_OUTPUT");
      return;
    }
    time_index_ = static_cast<std::size_t>(time_column - table_->names.begin());
  }

  void take_series_row(std::string_view line, std::size_t index) {
    std::vector<std::string_view> cells = table_->cells(line);
    SeriesClock::Reading time = clock_.take(cells, time_index_, index);
    if (auto* error = std::get_if<EngineError>(&time)) {
      series_error_ = std::move(*error);
      return;
    }
    if (std::holds_alternative<SeriesClock::Passed>(time)) return;
    RowNumbers numbers = row_numbers(*table_, line);
    if (auto error = first_non_finite(backend_, numbers, read_, index)) {
      series_error_ = std::move(*error);
      return;
    }
    any_row_ = true;
    take_row_(std::get<double>(time), numbers);
  }

  const std::string backend_;
  const ReadColumns read_;
  RowTaker take_row_;
  std::optional<Table> table_;
  std::optional<EngineError> header_error_;
  SeriesClock clock_{backend_};
  std::size_t line_index_ = 0;
  std::string last_line_;
  std::optional<std::size_t> last_index_;
  std::size_t time_index_ = 0;
  std::optional<EngineError> series_error_;
  bool any_row_ = false;
};

// What a backend's exports need of its selected output, taken a line at a time: for a series,
// the points of each exported column and nothing else of the rows.
class ExportReader {
 public:
  explicit ExportReader(const ir::Backend& backend)
      : backend_(backend), reader_(backend.name, exported_columns(backend), series_taker()) {}
  ExportReader(const ExportReader&) = delete;
  ExportReader& operator=(const ExportReader&) = delete;

  void take(std::string_view line) { reader_.take(line); }

  std::variant<ExtractedExports, EngineError> finish(const SelectedOutputFiles& files) {
    std::variant<LastRow, EngineError> last = reader_.last_row();
    if (auto* error = std::get_if<EngineError>(&last)) return std::move(*error);
    const LastRow& last_row = std::get<LastRow>(last);
    if (backend_.mode == ir::BackendMode::Series) {
      if (std::optional<EngineError> error = reader_.series_error()) return std::move(*error);
    }
    ExtractedExports extracted;
    for (const ir::BackendExport& item : backend_.exports) {
      auto found = last_row.find(item.column);
      if (found == last_row.end()) {
        if (std::optional<EngineError> error = reader_.not_a_number(item.column)) return std::move(*error);
        return failure(missing_column(backend_.name, item.column, files, last_row));
      }
      extracted.columns.insert_or_assign(item.column, found->second);
      if (backend_.mode == ir::BackendMode::Series) {
        extracted.values.push_back(BackendExportValue{BackendExportValue::Series{item.parameter, series_[item.column]}});
      } else {
        extracted.values.push_back(BackendExportValue{BackendExportValue::Oneshot{item.parameter, found->second}});
      }
    }
    return extracted;
  }

 private:
  static ReadColumns exported_columns(const ir::Backend& backend) {
    ReadColumns exported;
    for (const ir::BackendExport& item : backend.exports) exported.push_back(item.column);
    return exported;
  }

  SelectedOutputReader::RowTaker series_taker() {
    if (backend_.mode != ir::BackendMode::Series) return {};
    for (const ir::BackendExport& item : backend_.exports) series_.emplace(item.column, BackendSeries{});
    return [this](double time, const RowNumbers& numbers) {
      for (auto& [column, series] : series_) {
        auto found = numbers.find(column);
        if (found != numbers.end()) series.push_back(SeriesPoint{time, found->second.value});
      }
    };
  }

  const ir::Backend& backend_;
  std::map<std::string, BackendSeries> series_;
  SelectedOutputReader reader_;
};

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
  SelectedOutputReader reader(backend, read);
  for (std::string_view line : text_lines(text)) reader.take(line);
  return reader.last_row();
}

std::variant<std::vector<SeriesRow>, EngineError> series_rows(std::string_view text, const std::string& backend,
                                                              const ReadColumns& read) {
  std::vector<SeriesRow> rows;
  SelectedOutputReader reader(backend, read, [&](double time, const RowNumbers& numbers) {
    rows.push_back(SeriesRow{time, values_of(numbers)});
  });
  for (std::string_view line : text_lines(text)) reader.take(line);
  if (std::optional<EngineError> error = reader.series_error()) return std::move(*error);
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
  ExportReader reader(backend);
  for (std::string_view line : text_lines(text)) reader.take(line);
  return reader.finish(files);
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
  // Read a line at a time: a long run's selected output reaches gigabytes, of which a oneshot
  // reads one row.
  ExportReader reader(backend);
  std::optional<std::size_t> long_line;
  std::size_t line_index = 0;
  std::optional<std::string> failed =
      read_lines(std::get<files::FileDescriptor>(opened).get(), selected_line_longest, [&](std::string_view line, bool cut) {
        if (cut) {
          long_line = line_index;
          return false;
        }
        ++line_index;
        reader.take(line);
        return true;
      });
  if (failed) return failure(shown + ": " + *failed);
  if (long_line) {
    return failure(quoted(backend.name) + " wrote a line longer than " + std::to_string(selected_line_longest >> 20) +
                   " MiB on line " + std::to_string(*long_line + 1) + " of its selected output; ovm reads no longer line");
  }
  SelectedOutputFiles names{files.front().filename().string(), {}};
  for (std::size_t i = 1; i < files.size(); ++i) names.others.push_back(files[i].filename().string());
  return reader.finish(names);
}

}  // namespace ovm::engine
