#include "engine/phreeqc/phreeqc_output_scan.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

OutputScan scan_of(std::vector<std::string> errors, std::optional<std::string> database) {
  OutputScan scan;
  scan.errors = std::move(errors);
  scan.database = std::move(database);
  return scan;
}

using Warnings = std::vector<PhreeqcWarning>;

// PHREEQC's own messages start at the first column; the input it echoes is indented by a tab.
// Each warning is handed on once the line after it shows whether it continues.
TEST(ScanOutputLineTest, TakesErrorLinesWarningsAndTheFirstDatabaseLine) {
  struct Case {
    std::string lines;
    OutputScan scan;
    Warnings warnings;
  };
  const PhreeqcWarning missing{"WARNING: Could not find element in database, Cr(6).",
                               "WARNING: Could not find element in database, Cr(6). Concentration is set to zero."};
  const PhreeqcWarning iterations{"WARNING: Maximum iterations exceeded, 100", "WARNING: Maximum iterations exceeded, 100"};
  for (const Case& c : {
           Case{"Database file: ../db/phreeqc.dat\n", scan_of({}, "../db/phreeqc.dat"), {}},
           Case{"  Database file:   a b.dat \t\nDatabase file: later.dat\n", scan_of({}, "a b.dat"), {}},
           Case{"Database file:   \nDatabase file: named.dat\n", scan_of({}, "named.dat"), {}},
           Case{"ERROR: bad input  \r\n", scan_of({"ERROR: bad input"}, std::nullopt), {}},
           Case{"\t ERROR: echoed input\n\xC2\xA0""ERROR: wide space\n", scan_of({}, std::nullopt), {}},
           Case{"error: lower case\nan ERROR inside\nERROR estimate: none\n", scan_of({}, std::nullopt), {}},
           Case{"ERROR: \xFF\n", scan_of({"ERROR: \xEF\xBF\xBD"}, std::nullopt), {}},
           Case{"ERROR: 1\nERROR: 2\nERROR: 3\nERROR: 4\n", scan_of({"ERROR: 1", "ERROR: 2", "ERROR: 3"}, std::nullopt), {}},
           Case{"WARNING: Could not find element in database, Cr(6).\n\tConcentration is set to zero.\n",
                scan_of({}, std::nullopt), {missing}},
           Case{"\tWARNING: echoed\nWARNING: alone\n\n", scan_of({}, std::nullopt), {{"WARNING: alone", "WARNING: alone"}}},
           // A one-line warning keeps what PHREEQC writes next out of its text, and that line
           // is still read for what it says.
           Case{"WARNING: Maximum iterations exceeded, 100\nERROR: after it\n", scan_of({"ERROR: after it"}, std::nullopt),
                {iterations}},
           Case{"WARNING: Maximum iterations exceeded, 100\n    Database file: b.dat\n", scan_of({}, "b.dat"), {iterations}},
           Case{"WARNING: Maximum iterations exceeded, 100\nWARNING: Could not find element in database, Cr(6).\n"
                "\tConcentration is set to zero.\n",
                scan_of({}, std::nullopt), {iterations, missing}},
           // One on the last line is handed on at the end.
           Case{"WARNING: Maximum iterations exceeded, 100", scan_of({}, std::nullopt), {iterations}},
       }) {
    OutputScan scan;
    Warnings warnings;
    auto take = [&](const PhreeqcWarning& warning) { warnings.push_back(warning); };
    std::string_view rest = c.lines;
    while (!rest.empty()) {
      std::size_t feed = rest.find('\n');
      scan_output_line(rest.substr(0, feed), scan, take);
      rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
    }
    finish_output_scan(scan, take);
    EXPECT_EQ(scan, c.scan) << c.lines;
    EXPECT_EQ(warnings, c.warnings) << c.lines;
  }
}

// The file is read in pieces: lines that cross a piece, a last line without a line feed and
// a line longer than a piece are all seen as lines.
TEST(ScanOutputFileTest, ReadsEveryLineAcrossPieces) {
  testing::TempDir dir;
  std::string text = "   Input file: in.pqi\nDatabase file: db.dat\n";
  while (text.size() < 65536 - 3) text += "\tSOLUTION 1\n";
  text += "ERROR: across a piece\n" + std::string(200000, 'x') + "\n";
  text += "WARNING: after a long line\n\tgoes on\nERROR: after a long line\nERROR: at the end";
  Warnings warnings;
  auto take = [&](const PhreeqcWarning& warning) { warnings.push_back(warning); };
  EXPECT_EQ(scan_output_file(dir.write("phreeqc.out", text), take),
            scan_of({"ERROR: across a piece", "ERROR: after a long line", "ERROR: at the end"}, "db.dat"));
  EXPECT_EQ(warnings, (Warnings{{"WARNING: after a long line", "WARNING: after a long line goes on"}}));
  EXPECT_EQ(scan_output_file(dir.path() / "missing.out", take), OutputScan{});
  EXPECT_EQ(scan_output_file(dir.make_directory("folder.out"), take), OutputScan{});
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace ovm::engine
