#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/engine_error.hpp"
#include "engine/phreeqc/phreeqc_exports.hpp"
#include "ir/graph/graph_backends.hpp"

namespace ovm::engine {

// The numeric cells of the last row of a selected output, by column name in byte order.
using LastRow = std::map<std::string, double>;

// One row of a selected output read as a time series.
struct SeriesRow {
  double time = 0;  // s, never negative
  std::map<std::string, double> values;

  friend bool operator==(const SeriesRow&, const SeriesRow&) = default;
};

// What a backend's selected output yields: one value per export, in export order, and the
// last-row value of every exported column for the record of the run.
struct ExtractedExports {
  std::vector<BackendExportValue> values;
  std::map<std::string, double> columns;
};

// The entries of a listing that are selected outputs, in listing order.
std::vector<std::filesystem::path> collect_selected_output_files(const std::vector<std::filesystem::path>& listing);

// The selected outputs in a directory, in byte order of their names; none when it cannot be
// listed.
std::vector<std::filesystem::path> list_selected_outputs(const std::filesystem::path& directory);

// The columns the model reads from a selected output, each of which must hold a finite number
// wherever it is read.
using ReadColumns = std::vector<std::string>;

// The header's column names paired by position with the numeric cells of the last row. A
// header that names a column twice is an error naming it; a column of `read` whose cell there is
// inf or nan is an error naming it and the text.
std::variant<LastRow, EngineError> last_row_values(std::string_view text, const std::string& backend,
                                                   const ReadColumns& read = {});

// Every row with a number in the "time" column, in file order, timed by `SeriesClock`; a
// cell that is inf or nan in a column of `read` of any of these rows is an error, and so is a
// header that names a column twice.
std::variant<std::vector<SeriesRow>, EngineError> series_rows(std::string_view text, const std::string& backend,
                                                              const ReadColumns& read = {});

// The (time, value) pairs of the rows that hold the column.
BackendSeries column_series(const std::vector<SeriesRow>& rows, const std::string& column);

// The names of the selected outputs a backend wrote: the one read and the others.
struct SelectedOutputFiles {
  std::string read;
  std::vector<std::string> others;
};

// The value (mode oneshot) or series (mode series) of every export of the backend, from the
// text of the file `files.read`. A column the header lacks names that file and the others; one
// whose cell in the last row is no number is named with that row and the cell's text (or that
// the row has no cell there). An exported cell that is inf or nan, in the last row or in a row
// of the series, is an error.
std::variant<ExtractedExports, EngineError> extract_exports(const ir::Backend& backend, std::string_view text,
                                                            const SelectedOutputFiles& files);

// Reads the first selected output in the work directory and extracts the backend's exports.
std::variant<ExtractedExports, EngineError> read_selected_output(const ir::Backend& backend,
                                                                 const std::filesystem::path& work_directory);

}  // namespace ovm::engine
