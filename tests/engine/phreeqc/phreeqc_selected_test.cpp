#include "engine/phreeqc/phreeqc_selected.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

template <typename T>
T value_of(std::variant<T, EngineError> result) {
  if (const auto* error = std::get_if<EngineError>(&result)) ADD_FAILURE() << error->code << " " << error->message;
  if (auto* value = std::get_if<T>(&result)) return std::move(*value);
  return T{};
}

template <typename T>
EngineError error_of(const std::variant<T, EngineError>& result) {
  if (const auto* error = std::get_if<EngineError>(&result)) return *error;
  ADD_FAILURE() << "expected an error";
  return {};
}

ir::Backend backend(ir::BackendMode mode, std::vector<std::string> columns) {
  ir::Backend result{"calcite", ir::BackendKind::Phreeqc, "in.pqi", std::nullopt, mode, {}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    result.exports.push_back(ir::BackendExport{columns[i], ir::ParameterId{static_cast<std::uint32_t>(i + 7)}});
  }
  return result;
}

const SelectedOutputFiles one_file{"out.sel", {}};

TEST(SelectedOutputTest, LastRowHoldsTheNumericCellsByColumn) {
  EXPECT_EQ(value_of(last_row_values("sim state time Ca\n1 react 120 0.5\n", "b")),
            (LastRow{{"Ca", 0.5}, {"sim", 1.0}, {"time", 120.0}}));
  // Blank lines around rows are passed over; the last non-blank line is the row read.
  EXPECT_EQ(value_of(last_row_values("\n  \r\n a  b\r\n1 2\r\n 3 4 \r\n\n \t\n", "b")), (LastRow{{"a", 3.0}, {"b", 4.0}}));
  // A short row fills the first columns; cells beyond the header are ignored.
  EXPECT_EQ(value_of(last_row_values("a b c\n1 2\n", "b")), (LastRow{{"a", 1.0}, {"b", 2.0}}));
  EXPECT_EQ(value_of(last_row_values("a b\n1 2 3 4\n", "b")), (LastRow{{"a", 1.0}, {"b", 2.0}}));
}

// Which of two columns of one name the model meant cannot be told, in any reading of the file.
TEST(SelectedOutputTest, AColumnNameWrittenTwiceIsRefused) {
  const std::string twice = " twice in the header of its selected output; ovm cannot tell which of them the model reads";
  struct Case {
    std::string text;
    std::string name;
  };
  for (const Case& c : {Case{"x y x\n1 2 3", "x"}, Case{"x x\n1 none", "x"}, Case{"time\tCa\tCa\t\n1\t2\t3\t\n", "Ca"},
                        Case{"time a b a b\n1 2 3 4 5\n", "a"}}) {
    EngineError expected{"OV402", "`b` wrote the column `" + c.name + "`" + twice};
    EXPECT_EQ(error_of(last_row_values(c.text, "b")), expected) << c.text;
    EXPECT_EQ(error_of(series_rows(c.text, "b")), expected) << c.text;
    for (ir::BackendMode mode : {ir::BackendMode::Oneshot, ir::BackendMode::Series}) {
      EXPECT_EQ(error_of(extract_exports(backend(mode, {"time"}), c.text, one_file)).message,
                "`calcite` wrote the column `" + c.name + "`" + twice)
          << c.text;
    }
  }
  // Empty cells of a tab-separated header name no column, however many there are.
  EXPECT_EQ(value_of(last_row_values("a\t\t\tb\t\n1\t\t\t2\t\n", "b")), (LastRow{{"a", 1.0}, {"b", 2.0}}));
}

TEST(SelectedOutputTest, FilesWithoutValuesAreRefused) {
  struct Case {
    std::string text;
    std::string message;
  };
  for (const Case& c : {Case{"", "`calc` wrote an empty selected output"},
                        Case{" \n\t\r\n\xC2\xA0\n", "`calc` wrote an empty selected output"},
                        Case{"sim time Ca\n", "`calc` wrote headers but no values"},
                        Case{"\nsim time Ca\n\n  \n", "`calc` wrote headers but no values"}}) {
    EXPECT_EQ(error_of(last_row_values(c.text, "calc")), (EngineError{"OV402", c.message})) << c.text;
    EXPECT_EQ(error_of(series_rows(c.text, "calc")), (EngineError{"OV402", c.message})) << c.text;
  }
}

TEST(SelectedOutputTest, SeriesRowsKeepTheirOrderWithNegativeTimesAtZero) {
  std::vector<SeriesRow> rows = value_of(series_rows("step time Ca\n1 -5 0.2\n2 0 0.3\n3 x 0.4\n4 10 0.1\n5\n", "b"));
  std::vector<SeriesRow> expected = {
      {0.0, {{"Ca", 0.2}, {"step", 1.0}, {"time", -5.0}}},
      {0.0, {{"Ca", 0.3}, {"step", 2.0}, {"time", 0.0}}},
      {10.0, {{"Ca", 0.1}, {"step", 4.0}, {"time", 10.0}}},
  };
  EXPECT_EQ(rows, expected);
  EXPECT_EQ(column_series(rows, "Ca"), (BackendSeries{{0.0, 0.2}, {0.0, 0.3}, {10.0, 0.1}}));
  EXPECT_EQ(column_series(rows, "step"), (BackendSeries{{0.0, 1.0}, {0.0, 2.0}, {10.0, 4.0}}));
  EXPECT_EQ(column_series(rows, "Mg"), BackendSeries{});
}

// Each simulation of an input starts its clock again: a time that goes back is never sorted
// into the other simulation's rows. A negative time reads as 0, so a second initial row goes
// back too; the message quotes the cells as written.
TEST(SelectedOutputTest, ATimeThatGoesBackIsRefused) {
  struct Case {
    std::string text;
    std::string from_to;
  };
  for (const Case& c : {Case{"time Ca\n0 1\n60 2\n30 3\n", "from 60 to 30"},
                        Case{"time Ca\n-99 1\n3600 2\n-99 1\n3600 2\n", "from 3600 to -99"},
                        Case{"time Ca\n5 1\nx 2\n4 3\n", "from 5 to 4"},
                        Case{"time\tCa\t\n  1.0000e+01\t1\t\n  9.9990e+00\t2\t\n", "from 1.0000e+01 to 9.9990e+00"},
                        Case{"time Ca\n1" + std::string(199, '0') + " 1\n5 2\n", "from 1" + std::string(119, '0') + "... to 5"}}) {
    EXPECT_EQ(error_of(series_rows(c.text, "kinetics")),
              (EngineError{"OV402", "`kinetics` wrote a `time` that goes back " + c.from_to +
                                        " in its selected output: its input holds several simulations; a series "
                                        "backend takes one simulation, so give each its own backend"}))
        << c.text;
  }
  // Equal times and a time at 0 after a negative one keep their order.
  EXPECT_EQ(value_of(series_rows("time Ca\n-99 1\n0 2\n0 3\n", "b")).size(), 3u);
}

TEST(SelectedOutputTest, TheTimeColumnIsTheFirstOneNamedExactlyTime) {
  // A second column named time is refused as any name written twice is.
  for (std::string text : {"time time\n5 6\n", "time x time\nq 1 2\n"}) {
    EXPECT_EQ(error_of(series_rows(text, "b")).message,
              "`b` wrote the column `time` twice in the header of its selected output; ovm cannot tell which of them "
              "the model reads");
  }
  for (std::string text : {"Time Ca\n1 2\n", "TIME Ca\n1 2\n", "Ca\n1\n"}) {
    EXPECT_EQ(error_of(series_rows(text, "eq")),
              (EngineError{"OV402", "`eq` is declared `mode series` and its selected output has no `time` column; add "
                                    "`-time` to its SELECTED_OUTPUT"}))
        << text;
  }
}

// A row whose time cell is text has no place in the series and is passed over.
TEST(SelectedOutputTest, SeriesRowsWithoutATimeNumberAreLeftOut) {
  std::vector<SeriesRow> rows = value_of(series_rows("time v\nnone 1\n1 2\n(s) 3\n3 4\n", "b"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (SeriesRow{1.0, {{"time", 1.0}, {"v", 2.0}}}));
  EXPECT_EQ(rows[1], (SeriesRow{3.0, {{"time", 3.0}, {"v", 4.0}}}));
}

// What PHREEQC writes where its arithmetic has no finite result, as glibc, the Windows C
// runtime and the older one write it with the formats PHREEQC punches with; a number too large
// for a double reads as an infinity too.
constexpr const char* non_finite_cells[] = {
    "inf",    "-inf",   "nan",     "-nan",        "nan(ind)",    "-nan(ind)",           "nan(snan)",
    "1.#INF", "-1.#INF", "1.#QNAN", "-1.#IND",    "1.#SNAN",     "1.#INFe+000",         "-1.#INDe+000",
    "1.#QNBe+000", "1.#INF00000000e+000", "1.#QNAN0000000e+000", "1.#IO", "1.#QNB", "1e999"};

std::string unusable(const std::string& backend, const std::string& cell, const std::string& column, int line) {
  return "`" + backend + "` wrote " + cell + " in the column `" + column + "` on line " + std::to_string(line) +
         " of its selected output; the model reads that column and can use only a finite number";
}

// A row as PHREEQC lays it out: each cell right-aligned in 12 characters and followed by a tab.
std::string row(const std::vector<std::string>& cells) {
  std::string line;
  for (const std::string& cell : cells) line += std::string(cell.size() < 12 ? 12 - cell.size() : 0, ' ') + cell + "\t";
  return line + "\n";
}

TEST(SelectedOutputTest, ANonFiniteCellOfAnExportedColumnEndsTheRun) {
  for (std::string cell : non_finite_cells) {
    SCOPED_TRACE(cell);
    // Oneshot: the last row is read; the same cell elsewhere is not.
    std::string text = row({"pH", "log_cr", "k_red"}) + row({"7", "-3", cell}) + row({"7", cell, "1e-05"});
    EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {"k_red", "log_cr"}), text, one_file)),
              (EngineError{"OV402", unusable("calcite", cell, "log_cr", 3)}));
    auto extracted = value_of(extract_exports(backend(ir::BackendMode::Oneshot, {"k_red", "pH"}), text, one_file));
    EXPECT_EQ(extracted.columns, (std::map<std::string, double>{{"k_red", 1e-5}, {"pH", 7.0}}));

    // Series: every row of the series is read, and so is the last row.
    std::string series = row({"time", "Cr", "k_red"}) + row({"-99", "2e-05", "1e-05"}) +
                         row({"3600", cell, "1e-05"}) + row({"7200", "1e-05", "2e-05"});
    EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Series, {"k_red", "Cr"}), series, one_file)),
              (EngineError{"OV402", unusable("calcite", cell, "Cr", 3)}));
    EXPECT_EQ(error_of(series_rows(series, "kinetics", {"Cr"})), (EngineError{"OV402", unusable("kinetics", cell, "Cr", 3)}));
    std::string last = row({"time", "Cr"}) + row({"-99", "2e-05"}) + row({"end", cell});
    EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Series, {"Cr"}), last, one_file)),
              (EngineError{"OV402", unusable("calcite", cell, "Cr", 3)}));
    EXPECT_EQ(value_of(extract_exports(backend(ir::BackendMode::Series, {"k_red"}), series, one_file)).columns,
              (std::map<std::string, double>{{"k_red", 2e-5}}));

    // The time column of a series is read whether or not it is exported; a oneshot reads it only
    // when it is.
    std::string clock = row({"time", "k_red"}) + row({"-99", "1e-05"}) + row({cell, "2e-05"}) + row({"60", "3e-05"});
    EXPECT_EQ(error_of(series_rows(clock, "kinetics")), (EngineError{"OV402", unusable("kinetics", cell, "time", 3)}));
    EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Series, {"k_red"}), clock, one_file)),
              (EngineError{"OV402", unusable("calcite", cell, "time", 3)}));
    EXPECT_EQ(value_of(extract_exports(backend(ir::BackendMode::Oneshot, {"k_red"}), clock, one_file)).columns,
              (std::map<std::string, double>{{"k_red", 3e-5}}));
    std::string ends = row({"time", "k_red"}) + row({"60", "1e-05"}) + row({cell, "2e-05"});
    EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {"time"}), ends, one_file)),
              (EngineError{"OV402", unusable("calcite", cell, "time", 3)}));
  }
}

// Blank lines count in the line number as PHREEQC's own file would show them.
TEST(SelectedOutputTest, TheNonFiniteCellReadIsTheOneNamed) {
  EXPECT_EQ(error_of(last_row_values("x y\n1 -inf\n", "b", {"y"})), (EngineError{"OV402", unusable("b", "-inf", "y", 2)}));
  // A cell longer than a message quotes is cut.
  std::string long_nan = "nan(" + std::string(200, 'q') + ")";
  EXPECT_EQ(error_of(last_row_values("x\n" + long_nan + "\n", "b", {"x"})),
            (EngineError{"OV402", unusable("b", long_nan.substr(0, 120) + "...", "x", 2)}));
  EXPECT_EQ(error_of(last_row_values("\nx y\n\n1 2\n\n3 nan\n\n", "b", {"x", "y"})),
            (EngineError{"OV402", unusable("b", "nan", "y", 6)}));
  // A column nobody reads may hold anything.
  EXPECT_TRUE(std::isinf(value_of(last_row_values("x y\n1 -inf\n", "b", {"x"})).at("y")));
  EXPECT_EQ(value_of(series_rows("time v w\n1 2 inf\nend nan 3\n", "b", {"v"})).size(), 1u);
}

TEST(SelectedOutputTest, OneshotExportsTakeTheLastRow) {
  auto extracted = value_of(extract_exports(backend(ir::BackendMode::Oneshot, {"Ca", "time"}), "sim state time Ca\n0 i 0 0.1\n1 react 120 0.5\n", one_file));
  ASSERT_EQ(extracted.values.size(), 2u);
  EXPECT_EQ(extracted.values[0], (BackendExportValue{BackendExportValue::Oneshot{ir::ParameterId{7}, 0.5}}));
  EXPECT_EQ(extracted.values[1], (BackendExportValue{BackendExportValue::Oneshot{ir::ParameterId{8}, 120.0}}));
  EXPECT_EQ(extracted.columns, (std::map<std::string, double>{{"Ca", 0.5}, {"time", 120.0}}));
}

TEST(SelectedOutputTest, SeriesExportsTakeEveryRowAndRecordTheLastRow) {
  std::string text = "time Ca pH\n-1 0.0 6\n10 0.1 x\n20 0.2 7\n";
  auto extracted = value_of(extract_exports(backend(ir::BackendMode::Series, {"pH", "Ca"}), text, one_file));
  ASSERT_EQ(extracted.values.size(), 2u);
  EXPECT_EQ(extracted.values[0], (BackendExportValue{BackendExportValue::Series{ir::ParameterId{7}, {{0.0, 6.0}, {20.0, 7.0}}}}));
  EXPECT_EQ(extracted.values[1],
            (BackendExportValue{BackendExportValue::Series{ir::ParameterId{8}, {{0.0, 0.0}, {10.0, 0.1}, {20.0, 0.2}}}}));
  EXPECT_EQ(extracted.columns, (std::map<std::string, double>{{"Ca", 0.2}, {"pH", 7.0}}));
  // A time that goes back refuses the exports, whichever column they read.
  EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Series, {"Ca"}), "time Ca\n10 1\n0 2\n", one_file)).code, "OV402");
}

// A column the header has is no missing column: its cell in the last row is named with its line.
TEST(SelectedOutputTest, AnExportedColumnMustHaveANumberInTheLastRow) {
  std::string text = "sim state time Ca\n1 react 120 0.5\n";
  for (ir::BackendMode mode : {ir::BackendMode::Oneshot, ir::BackendMode::Series}) {
    EXPECT_EQ(error_of(extract_exports(backend(mode, {"Ca", "state"}), text, one_file)),
              (EngineError{"OV402", "`calcite` wrote `react` in the column `state` on line 2 of its selected output, "
                                    "which is not a number"}));
    EXPECT_EQ(error_of(extract_exports(backend(mode, {"Ca", "k"}), text, one_file)),
              (EngineError{"OV402", "`calcite` produced no column named `k` in `out.sel`; it has: Ca, sim, time"}));
  }
  EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {"Ca"}), "Ca Mg\nx y\n", one_file)).message,
            "`calcite` wrote `x` in the column `Ca` on line 2 of its selected output, which is not a number");
  // In series the last row decides too, though earlier rows hold the column.
  EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Series, {"Ca"}), "time Ca\n1 2\n\n3 x\n", one_file)).message,
            "`calcite` wrote `x` in the column `Ca` on line 4 of its selected output, which is not a number");
  // PHREEQC leaves a cell it does not punch empty, or ends the row before it.
  EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {"k"}), "Ca\tk\tpH\t\n1\t   \t7\t\n", one_file)).message,
            "`calcite` wrote an empty cell in the column `k` on line 2 of its selected output");
  EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {"pH"}), "Ca k pH\n1 2\n", one_file)).message,
            "`calcite` wrote no cell in the column `pH` on line 2 of its selected output");
  // A cell of a 16 MB line is quoted by its first 120 bytes.
  std::string long_cell(16 << 20, 'w');
  EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {"Ca"}), "Ca\n" + long_cell + "\n", one_file)).message,
            "`calcite` wrote `" + std::string(120, 'w') + "...` in the column `Ca` on line 2 of its selected output, "
            "which is not a number");
}

TEST(SelectedOutputTest, ASeriesMayBeEmptyWhenOnlyTheLastRowHoldsTheColumn) {
  auto extracted = value_of(extract_exports(backend(ir::BackendMode::Series, {"Ca"}), "time Ca\n1 x\nend 0.5\n", one_file));
  ASSERT_EQ(extracted.values.size(), 1u);
  EXPECT_EQ(extracted.values[0], (BackendExportValue{BackendExportValue::Series{ir::ParameterId{7}, {}}}));
  EXPECT_EQ(extracted.columns, (std::map<std::string, double>{{"Ca", 0.5}}));
}

TEST(SelectedOutputTest, SelectedOutputsAreListedByExtensionInByteOrder) {
  testing::TempDir dir;
  for (const char* name : {"b.sel", "B.SEL", "a.Sel", ".sel", "x.sel.txt", "sel", "phreeqc.out", "c.sel"}) dir.write(name, "");
  dir.make_directory("d.sel");
  std::vector<fs::path> expected;
  for (const char* name : {"B.SEL", "a.Sel", "b.sel", "c.sel", "d.sel"}) expected.push_back(dir.path() / name);
  EXPECT_EQ(list_selected_outputs(dir.path()), expected);
  EXPECT_TRUE(list_selected_outputs(dir.path() / "missing").empty());
}

TEST(SelectedOutputTest, TheFirstFileInByteOrderIsRead) {
  testing::TempDir dir;
  dir.write("a.sel", "Ca\n2\n");
  dir.write("B.sel", "Ca\n1\n");
  auto extracted = value_of(read_selected_output(backend(ir::BackendMode::Oneshot, {"Ca"}), dir.path()));
  EXPECT_EQ(extracted.columns, (std::map<std::string, double>{{"Ca", 1.0}}));
}

// With several SELECTED_OUTPUT blocks the column may be in a file ovm did not read.
TEST(SelectedOutputTest, AMissingColumnNamesTheFileReadAndTheOthers) {
  testing::TempDir dir;
  dir.write("selected_output_1.sel", "pH\n7\n");
  dir.write("selected_output_2.sel", "k_fe\n2e-5\n");
  dir.write("zinc.sel", "k_zn\n3e-5\n");
  EXPECT_EQ(error_of(read_selected_output(backend(ir::BackendMode::Oneshot, {"k_fe"}), dir.path())),
            (EngineError{"OV402", "`calcite` produced no column named `k_fe` in `selected_output_1.sel`; it has: pH "
                                  "(ovm reads only the first selected output; the input also wrote "
                                  "`selected_output_2.sel`, `zinc.sel`)"}));
}

TEST(SelectedOutputTest, MissingOrUnreadableFilesAreReported) {
  testing::TempDir dir;
  ir::Backend calcite = backend(ir::BackendMode::Oneshot, {"Ca"});
  EXPECT_EQ(error_of(read_selected_output(calcite, dir.path())),
            (EngineError{"OV402", "`calcite` wrote no selected output; the input needs a SELECTED_OUTPUT block for its "
                                  "results to reach the model"}));
  // Bytes that are not UTF-8 are no number, in the one cell an export reads as anywhere else.
  dir.write("out.sel", "Ca\n\xFF\n");
  EXPECT_EQ(error_of(read_selected_output(calcite, dir.path())),
            (EngineError{"OV402", "`calcite` wrote `\xEF\xBF\xBD` in the column `Ca` on line 2 of its selected output, "
                                  "which is not a number"}));
  dir.write("out.sel", "Ca\tn\xFF\t\n1\t2\t\n");
  EXPECT_EQ(error_of(read_selected_output(backend(ir::BackendMode::Oneshot, {"K"}), dir.path())),
            (EngineError{"OV402", "`calcite` produced no column named `K` in `out.sel`; it has: Ca, n\xEF\xBF\xBD"}));
}

// The files PHREEQC 3.8.9 wrote: cells right-aligned in 12 characters, each followed by a tab.
std::string sample(const std::string& name) {
  std::ifstream in(std::string(OVM_PHREEQC_SAMPLES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty() && name != "err/bad_input.sel") << name;
  return text.str();
}

TEST(SelectedOutputTest, TabSeparatedCellsKeepTheirColumns) {
  // `sample` holds "well 7 (deep)" and `note` is an empty text cell: k stays in its column.
  EXPECT_EQ(value_of(last_row_values(sample("ok/text_cells.sel"), "b")), (LastRow{{"k", 0.125}, {"value", 42.5}}));
  LastRow speciation = value_of(last_row_values(sample("ok/speciation.sel"), "b"));
  EXPECT_EQ(speciation.at("pH"), 7.2);
  EXPECT_EQ(speciation.at("Ca"), 1e-3);
  EXPECT_EQ(speciation.at("m_Fe+2"), 4.1467e-06);
  EXPECT_EQ(speciation.at("dist_x"), -99);
  EXPECT_FALSE(speciation.contains("state"));  // the text cell `i_soln`

  auto series = value_of(series_rows(sample("ok/series.sel"), "b"));
  ASSERT_EQ(series.size(), 13u);
  EXPECT_EQ(series.front().time, 0);  // the initial row's -99
  EXPECT_EQ(series.front().values.at("Na"), 1e-3);
  EXPECT_EQ(series.back().time, 43200);
  EXPECT_EQ(series.back().values.at("k_rate"), 2.0864e-05);

  // Two simulations in one input: the time starts again, and the series is refused.
  EXPECT_EQ(error_of(series_rows(sample("series2/two_simulations.sel"), "b")).message,
            "`b` wrote a `time` that goes back from 3600 to -99 in its selected output: its input holds several "
            "simulations; a series backend takes one simulation, so give each its own backend");

  // An overflow, the logarithm of an absent element's total and square roots of -1.
  struct Punched {
    std::string column;
    std::string cell;
  };
  std::string non_finite = sample("nonfinite/non_finite.sel");
  for (const Punched& punched : {Punched{"big", "inf"}, Punched{"log_na", "-inf"}, Punched{"root", "-nan"},
                                 Punched{"minus_root", "nan"}}) {
    EXPECT_EQ(error_of(extract_exports(backend(ir::BackendMode::Oneshot, {punched.column}), non_finite, one_file)),
              (EngineError{"OV402", unusable("calcite", punched.cell, punched.column, 2)}));
  }

  // What a failed run leaves behind.
  EXPECT_EQ(error_of(last_row_values(sample("err/bad_input.sel"), "b")),
            (EngineError{"OV402", "`b` wrote an empty selected output"}));
  // Blanks and empty cells in the same layout, written here.
  EXPECT_EQ(value_of(last_row_values("  a\t   b\t   c\t\n   x y\t    \t 3\t\n", "b")), (LastRow{{"c", 3.0}}));
}

}  // namespace
}  // namespace ovm::engine
