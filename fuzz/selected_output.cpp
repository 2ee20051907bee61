/*
 * Fuzzes the readers of a selected-output text against a model of them written here. Each cell of
 * every line is split with both engine::line_fields and engine::tab_fields. It must be read as a
 * number by engine::read_cell_number exactly when grammar_kind says so, and to the value strtod
 * gives. table_of then finds the header and the last data line. From them, expected_last_row,
 * expected_series and check_exports predict the values, or the exact error, that
 * engine::last_row_values, engine::series_rows and engine::extract_exports must give. Every
 * comparison of doubles is bitwise, and the first disagreement is returned as a finding.
 */
#include "selected_output.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "diagnostics/input_quote.hpp"
#include "engine/phreeqc/phreeqc_cell.hpp"
#include "engine/phreeqc/phreeqc_lines.hpp"
#include "engine/phreeqc/phreeqc_selected.hpp"
#include "engine/phreeqc/phreeqc_series_time.hpp"

namespace ovm::fuzz {
namespace {

using Values = std::map<std::string, double>;

// exporting_backend stops after this many distinct columns.
constexpr std::size_t exported_columns = 8;
const std::string backend_name = "fuzz";

bool same_number(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// The same keys must hold bitwise-equal values. std::map keeps both sides sorted, so a pairwise
// walk is enough.
bool same_values(const Values& a, const Values& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return x.first == y.first && same_number(x.second, y.second);
         });
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Capitals here include digits, since the Windows forms mix them after 1.#.
bool is_capital(char c) { return (c >= 'A' && c <= 'Z') || is_digit(c); }
bool is_word_byte(char c) { return is_capital(c) || (c >= 'a' && c <= 'z') || c == '_'; }

std::string folded(std::string_view text) {
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

// What a cell is, told apart by the grammar.
enum class CellKind { Text, Decimal, Infinity, NotANumber };

// The cell grammar as state machines over the bytes after an optional sign: a decimal number;
// inf, infinity or nan in any case, nan perhaps with a note of word bytes in parentheses; and
// the older Windows runtime's 1.# followed by capitals and digits and perhaps an exponent.
CellKind grammar_kind(std::string_view cell) {
  // Only one sign is dropped. A second sign, as in +-1, reaches the machine and is refused.
  if (!cell.empty() && (cell[0] == '+' || cell[0] == '-')) cell.remove_prefix(1);
  std::string lower = folded(cell);
  if (lower == "inf" || lower == "infinity") return CellKind::Infinity;
  // The case-folded text picks out nan, but the note is taken from the unfolded bytes after the
  // first three. So NaN and nan(q_1) are NaN, while nanx falls through to the machine, where n is
  // refused and the cell is text.
  if (lower.starts_with("nan")) {
    std::string_view note = cell.substr(3);
    bool noted = note.size() >= 2 && note.front() == '(' && note.back() == ')' &&
                 std::all_of(note.begin() + 1, note.end() - 1, is_word_byte);
    if (note.empty() || noted) return CellKind::NotANumber;
  }
  enum State { Start, Whole, PointAfterDigits, LonePoint, Fraction, Exponent, ExponentSign, ExponentDigits,
               One, OnePoint, Windows, Refused };
  State state = Start;
  std::size_t letters_at = 0;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    char c = cell[i];
    bool digit = is_digit(c);
    bool e = c == 'e' || c == 'E';
    switch (state) {
      // A leading 1 gets its own state because only 1. may continue into #. Any other digit goes
      // to Whole.
      case Start: state = c == '1' ? One : digit ? Whole : c == '.' ? LonePoint : Refused; break;
      case One: state = digit ? Whole : c == '.' ? OnePoint : e ? Exponent : Refused; break;
      case OnePoint:
        if (c == '#') {
          state = Windows;
          // letters_at marks the first byte after #, which is used below to demand at least one
          // capital.
          letters_at = i + 1;
        } else {
          state = digit ? Fraction : e ? Exponent : Refused;
        }
        break;
      // Capitals, which include digits and the upper-case E, keep the Windows state. Only a
      // lower-case e after at least one capital starts an exponent.
      case Windows: state = is_capital(c) ? Windows : e && i > letters_at ? Exponent : Refused; break;
      case Whole: state = digit ? Whole : c == '.' ? PointAfterDigits : e ? Exponent : Refused; break;
      case PointAfterDigits:
      case Fraction: state = digit ? Fraction : e ? Exponent : Refused; break;
      case LonePoint: state = digit ? Fraction : Refused; break;
      case Exponent: state = digit ? ExponentDigits : (c == '+' || c == '-') ? ExponentSign : Refused; break;
      case ExponentSign:
      case ExponentDigits: state = digit ? ExponentDigits : Refused; break;
      case Refused: break;
    }
  }
  // Trace 1.#INF: 1 goes to One, . to OnePoint, # to Windows with letters_at at 3, and I, N, F
  // stay in Windows. cell[3] is a capital, so the cell is Infinity, and 1.#QNAN ends the same way
  // as NaN. 1.# alone has letters_at equal to its size and falls through to Text.
  bool windows = letters_at > 0 && letters_at < cell.size() && is_capital(cell[letters_at]);
  if (windows && (state == Windows || state == ExponentDigits)) {
    return cell.substr(letters_at).starts_with("INF") ? CellKind::Infinity : CellKind::NotANumber;
  }
  // A # after 1. that did not finish as a Windows form makes the cell text, whatever state the
  // machine ended in.
  if (letters_at > 0) return CellKind::Text;
  // Trace 12.5e-3: One, Whole, PointAfterDigits, Fraction, Exponent, ExponentSign, ExponentDigits,
  // so it is decimal. 5. ends in PointAfterDigits and counts, while a lone ., 1e or 1e+ end in
  // other states and are text.
  bool decimal = state == Whole || state == One || state == PointAfterDigits || state == OnePoint ||
                 state == Fraction || state == ExponentDigits;
  return decimal ? CellKind::Decimal : CellKind::Text;
}

bool grammar_says_number(std::string_view cell) { return grammar_kind(cell) != CellKind::Text; }

Finding check_cell(std::string_view cell) {
  std::optional<double> read = engine::read_cell_number(cell);
  CellKind kind = grammar_kind(cell);
  // The engine's reader and the grammar must first agree on which cells are numbers at all.
  if (read.has_value() != (kind != CellKind::Text)) {
    return "the cell `" + std::string(cell) + "` is " + (read ? "" : "not ") + "read as a number";
  }
  if (!read) return std::nullopt;
  std::string text(cell);
  bool negative = text[0] == '-';
  // For decimals strtod gives the value, with the sign kept in the text.
  double expected = std::strtod(text.c_str(), nullptr);  // the C locale: a point, no grouping
  // The Windows forms are not strtod syntax, so infinities take HUGE_VAL with the cell's sign
  // instead.
  if (kind == CellKind::Infinity) expected = negative ? -HUGE_VAL : HUGE_VAL;
  if (kind == CellKind::NotANumber) expected = std::nan("");
  // Any NaN is accepted for a NaN cell, since payloads are not compared. Every other value must
  // match bitwise.
  if (std::isnan(expected) ? !std::isnan(*read) : !same_number(*read, expected)) {
    return "the cell `" + text + "` is read as another number than strtod gives";
  }
  return std::nullopt;
}

// The file as the reader must see it: the header, whether it is split at tabs, and the cells.
struct Table {
  std::vector<std::string_view> lines;
  // The first non-blank line; absent when every line is blank.
  std::optional<std::size_t> header;
  std::optional<std::size_t> last;  // the last non-blank line after the header
  // This is decided by the header alone: if the header holds a tab, every line is split at tabs.
  bool tabbed = false;
  std::vector<std::string_view> names;

  std::vector<std::string_view> cells(std::string_view line) const {
    return tabbed ? engine::tab_fields(line) : engine::line_fields(line);
  }
};

Table table_of(std::string_view text) {
  Table table;
  table.lines = engine::text_lines(text);
  for (std::size_t i = 0; i < table.lines.size(); ++i) {
    if (engine::is_blank_line(table.lines[i])) continue;
    if (table.header) {
      // Blank lines are skipped, so last ends as the last non-blank line after the header, and
      // stays absent when there is none.
      table.last = i;
    } else {
      table.header = i;
    }
  }
  if (!table.header) return table;
  table.tabbed = table.lines[*table.header].find('\t') != std::string_view::npos;
  table.names = table.cells(table.lines[*table.header]);
  return table;
}

Values row_values(const Table& table, std::string_view line) {
  std::vector<std::string_view> cells = table.cells(line);
  Values values;
  // Cells past the header's width, and names past the row's width, are ignored. A non-number cell
  // leaves its column out, and a repeated name keeps the later cell's value.
  for (std::size_t i = 0; i < table.names.size() && i < cells.size(); ++i) {
    if (grammar_says_number(cells[i])) values[std::string(table.names[i])] = *engine::read_cell_number(cells[i]);
  }
  return values;
}

// Every failure expected here carries the code OV402.
engine::EngineError failure(std::string message) { return engine::EngineError{"OV402", std::move(message)}; }

// What every reading of the file fails with before it looks at a row: no header, or a header
// that names a column twice (an empty cell names none).
std::optional<engine::EngineError> header_error(const Table& table) {
  if (!table.header) return failure("`fuzz` wrote an empty selected output");
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    if (table.names[i].empty()) continue;
    // Each name is looked for among the names before it, so the first repeat is the one reported.
    // For example, in the header a b a, the third name fails.
    if (std::find(table.names.begin(), table.names.begin() + static_cast<std::ptrdiff_t>(i), table.names[i]) !=
        table.names.begin() + static_cast<std::ptrdiff_t>(i)) {
      return failure("`fuzz` wrote the column `" + diagnostics::input_quote(table.names[i]) +
                     "` twice in the header of its selected output; ovm cannot tell which of them the model reads");
    }
  }
  return std::nullopt;
}

const engine::EngineError no_values = failure("`fuzz` wrote headers but no values");

// The first of the read columns whose number in the row is inf or nan.
std::optional<engine::EngineError> non_finite_read(const Table& table, const std::vector<std::string>& read,
                                                   std::size_t line) {
  Values values = row_values(table, table.lines[line]);
  for (const std::string& column : read) {
    auto found = values.find(column);
    // Columns absent from the row, or holding finite values, pass. The order of read decides which
    // non-finite column is reported.
    if (found == values.end() || std::isfinite(found->second)) continue;
    // The cell that gave the number: the last of that name in the row.
    std::vector<std::string_view> cells = table.cells(table.lines[line]);
    std::string_view text;
    for (std::size_t i = 0; i < table.names.size() && i < cells.size(); ++i) {
      if (table.names[i] == column && grammar_says_number(cells[i])) text = cells[i];
    }
    return engine::non_finite_cell("fuzz", column, text, line);
  }
  return std::nullopt;
}

// The values of the last row, or the error the reader must give.
std::variant<Values, engine::EngineError> expected_last_row(const Table& table, const std::vector<std::string>& read) {
  if (auto error = header_error(table)) return *error;
  // The header is checked before any row. A header with no line after it gives the no-values error
  // even when read is empty.
  if (!table.last) return no_values;
  // Only the read columns are tested for infinities and NaN; other columns may hold any number.
  if (auto error = non_finite_read(table, read, *table.last)) return *error;
  return row_values(table, table.lines[*table.last]);
}

// The rows of the series in file order, timed by the one rule for time cells, or the error.
std::variant<std::vector<engine::SeriesRow>, engine::EngineError> expected_series(const Table& table,
                                                                                   const std::vector<std::string>& read) {
  if (auto error = header_error(table)) return *error;
  // The first column named series_time_column is the time column. A repeat of that name would
  // already have been refused by header_error.
  auto time = std::find(table.names.begin(), table.names.end(), engine::series_time_column);
  if (time == table.names.end()) {
    return failure("`fuzz` is declared `mode series` and its selected output has no `time` column; add `-time` to "
                   "its SELECTED_OUTPUT");
  }
  auto column = static_cast<std::size_t>(time - table.names.begin());
  engine::SeriesClock clock("fuzz");
  std::vector<engine::SeriesRow> rows;
  for (std::size_t i = *table.header + 1; i < table.lines.size(); ++i) {
    if (engine::is_blank_line(table.lines[i])) continue;
    // The clock sees each row's cells in file order. It either fails, passes over the row, or
    // gives the row's time; i is the line it uses for errors.
    engine::SeriesClock::Reading at = clock.take(table.cells(table.lines[i]), column, i);
    if (auto* error = std::get_if<engine::EngineError>(&at)) return *error;
    if (std::holds_alternative<engine::SeriesClock::Passed>(at)) continue;
    if (auto error = non_finite_read(table, read, i)) return *error;
    rows.push_back(engine::SeriesRow{std::get<double>(at), row_values(table, table.lines[i])});
  }
  // Passed-over rows are dropped, so a file whose every row is passed over also gets the no-values
  // error.
  if (rows.empty()) return no_values;
  return rows;
}

bool same_rows(const std::vector<engine::SeriesRow>& a, const std::vector<engine::SeriesRow>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return same_number(x.time, y.time) && same_values(x.values, y.values);
         });
}

// A backend that exports the first distinct column names of the header, each into a
// parameter of its own.
ir::Backend exporting_backend(const Table& table, ir::BackendMode mode) {
  ir::Backend backend;
  backend.name = backend_name;
  backend.mode = mode;
  for (std::string_view name : table.names) {
    // The ParameterId is the export's index, so the ids run 0, 1, 2. For example, the header a b a
    // c exports a as 0, b as 1 and c as 2, skipping the repeat and any empty name.
    if (backend.exports.size() == exported_columns) break;
    bool known = name.empty() || std::any_of(backend.exports.begin(), backend.exports.end(),
                                             [&](const ir::BackendExport& e) { return e.column == name; });
    if (!known) backend.exports.push_back(ir::BackendExport{std::string(name), ir::ParameterId{static_cast<std::uint32_t>(backend.exports.size())}});
  }
  return backend;
}

std::vector<std::string> columns_of(const ir::Backend& backend) {
  std::vector<std::string> columns;
  for (const ir::BackendExport& e : backend.exports) columns.push_back(e.column);
  return columns;
}

const engine::SelectedOutputFiles fuzzed_file{"fuzz.sel", {}};

Finding check_error(const engine::EngineError& expected, const std::optional<engine::EngineError>& error,
                    std::string_view what) {
  // The expected error must match in full, code and message both.
  if (!error) return std::string(what) + " did not fail with: " + expected.message;
  if (*error != expected) return std::string(what) + " failed with another error: " + error->message;
  return std::nullopt;
}

template <class T>
std::optional<engine::EngineError> error_of(const std::variant<T, engine::EngineError>& result) {
  if (const auto* error = std::get_if<engine::EngineError>(&result)) return *error;
  return std::nullopt;
}

// The exports of `backend`, which reads every column it exports: they fail as the last row or
// the series read with those columns fail; an export without a number in the last row is named
// with that row; else each holds its last value or its rows' values.
Finding check_exports(const Table& table, const ir::Backend& backend, std::string_view text) {
  auto extracted = engine::extract_exports(backend, text, fuzzed_file);
  // The read list is the backend's own export columns, so only those are tested for non-finite
  // values.
  std::vector<std::string> read = columns_of(backend);
  auto last = expected_last_row(table, read);
  // The last-row error comes first, even for a series backend. Only when the last row reads does
  // the series error get its turn.
  if (const auto* error = std::get_if<engine::EngineError>(&last)) return check_error(*error, error_of(extracted), "the exports");
  std::optional<std::vector<engine::SeriesRow>> rows;
  if (backend.mode == ir::BackendMode::Series) {
    auto series = expected_series(table, read);
    if (const auto* error = std::get_if<engine::EngineError>(&series)) {
      return check_error(*error, error_of(extracted), "the series exports");
    }
    rows = std::get<std::vector<engine::SeriesRow>>(std::move(series));
  }
  const Values& last_values = std::get<Values>(last);
  auto missing = std::find_if(backend.exports.begin(), backend.exports.end(),
                              [&](const ir::BackendExport& e) { return !last_values.contains(e.column); });
  if (missing != backend.exports.end()) {
    const auto* error = std::get_if<engine::EngineError>(&extracted);
    std::string where = " in the column `" + missing->column + "` on line " + std::to_string(*table.last + 1) +
                        " of its selected output";
    if (error == nullptr || error->code != "OV402" || !error->message.starts_with("`fuzz` wrote ") ||
        error->message.find(where) == std::string::npos) {
      return "an export without a number in the last row was not named with its row";
    }
    return std::nullopt;
  }
  if (const auto* error = std::get_if<engine::EngineError>(&extracted)) return "the exports failed: " + error->message;
  const engine::ExtractedExports& exports = std::get<engine::ExtractedExports>(extracted);
  if (exports.values.size() != backend.exports.size()) return "not one value per export";
  for (std::size_t i = 0; i < backend.exports.size(); ++i) {
    const std::string& column = backend.exports[i].column;
    // The run record's columns map must carry each export's last value, in series mode too.
    if (!exports.columns.contains(column) || !same_number(exports.columns.at(column), last_values.at(column))) {
      return "the run record lacks the last value of `" + column + "`";
    }
    const engine::BackendExportValue& value = exports.values[i];
    if (!rows) {
      const auto* oneshot = std::get_if<engine::BackendExportValue::Oneshot>(&value.kind);
      if (oneshot == nullptr || !same_number(oneshot->value, last_values.at(column))) return "a oneshot export is not its last value";
      continue;
    }
    const auto* series = std::get_if<engine::BackendExportValue::Series>(&value.kind);
    if (series == nullptr) return "a series export holds no series";
    engine::BackendSeries expected;
    // The expected series skips rows in which the column has no number, so it may be shorter than
    // rows.
    for (const engine::SeriesRow& row : *rows) {
      if (auto found = row.values.find(column); found != row.values.end()) expected.push_back({row.time, found->second});
    }
    bool same = series->series.size() == expected.size() &&
                std::equal(expected.begin(), expected.end(), series->series.begin(), [](const auto& x, const auto& y) {
                  return same_number(x.time, y.time) && same_number(x.value, y.value);
                });
    if (!same) return "the series of `" + column + "` is not its rows' values";
  }
  return std::nullopt;
}

}  // namespace

Finding check_selected_output(std::string_view bytes) {
  Table table = table_of(bytes);
  // Every line is checked, the header included, under both ways of splitting, whatever the header
  // decides.
  for (std::string_view line : table.lines) {
    for (std::string_view cell : engine::line_fields(line)) {
      if (Finding finding = check_cell(cell)) return finding;
    }
    for (std::string_view cell : engine::tab_fields(line)) {
      if (Finding finding = check_cell(cell)) return finding;
    }
  }

  // An empty read list means no non-finite test on the last row, so infinities and NaNs there must
  // be read as values.
  auto expected_last = expected_last_row(table, {});
  auto last = engine::last_row_values(bytes, backend_name);
  // When the model expects an error, the reader must give that same error. Otherwise the reader
  // failing at all is a finding.
  if (const auto* error = std::get_if<engine::EngineError>(&expected_last)) return check_error(*error, error_of(last), "the last row");
  if (const auto* error = std::get_if<engine::EngineError>(&last)) return "the last row failed: " + error->message;
  if (!same_values(std::get<engine::LastRow>(last), std::get<Values>(expected_last))) return "the last row holds other values";

  auto series = expected_series(table, {});
  auto read = engine::series_rows(bytes, backend_name);
  if (const auto* error = std::get_if<engine::EngineError>(&series)) {
    if (Finding finding = check_error(*error, error_of(read), "the series")) return finding;
  } else {
    if (const auto* error = std::get_if<engine::EngineError>(&read)) return "the series failed: " + error->message;
    if (!same_rows(std::get<std::vector<engine::SeriesRow>>(read), std::get<std::vector<engine::SeriesRow>>(series))) {
      return "the series rows differ";
    }
  }

  // Both modes run with the same columns, taken from the header.
  for (ir::BackendMode mode : {ir::BackendMode::Oneshot, ir::BackendMode::Series}) {
    if (Finding finding = check_exports(table, exporting_backend(table, mode), bytes)) return finding;
  }
  return std::nullopt;
}

}  // namespace ovm::fuzz
