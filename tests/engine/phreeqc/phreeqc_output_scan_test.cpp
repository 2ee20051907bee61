#include "engine/phreeqc/phreeqc_output_scan.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

OutputScan scan_of(std::vector<std::string> errors, std::optional<std::string> database,
                   std::vector<PhreeqcWarning> warnings = {}) {
  OutputScan scan;
  scan.errors = std::move(errors);
  scan.database = std::move(database);
  scan.warnings = std::move(warnings);
  return scan;
}

// PHREEQC's own messages start at the first column; the input it echoes is indented by a tab.
TEST(ScanOutputLineTest, TakesErrorLinesWarningsAndTheFirstDatabaseLine) {
  struct Case {
    std::string lines;
    OutputScan scan;
  };
  const PhreeqcWarning missing{"WARNING: Could not find element in database, Cr(6).",
                               "WARNING: Could not find element in database, Cr(6). Concentration is set to zero."};
  for (const Case& c : {
           Case{"Database file: ../db/phreeqc.dat\n", scan_of({}, "../db/phreeqc.dat")},
           Case{"  Database file:   a b.dat \t\nDatabase file: later.dat\n", scan_of({}, "a b.dat")},
           Case{"Database file:   \nDatabase file: named.dat\n", scan_of({}, "named.dat")},
           Case{"ERROR: bad input  \r\n", scan_of({"ERROR: bad input"}, std::nullopt)},
           Case{"\t ERROR: echoed input\n\xC2\xA0""ERROR: wide space\n", scan_of({}, std::nullopt)},
           Case{"error: lower case\nan ERROR inside\nERROR estimate: none\n", scan_of({}, std::nullopt)},
           Case{"ERROR: \xFF\n", scan_of({"ERROR: \xEF\xBF\xBD"}, std::nullopt)},
           Case{"ERROR: 1\nERROR: 2\nERROR: 3\nERROR: 4\n", scan_of({"ERROR: 1", "ERROR: 2", "ERROR: 3"}, std::nullopt)},
           Case{"WARNING: Could not find element in database, Cr(6).\n\tConcentration is set to zero.\n",
                scan_of({}, std::nullopt, {missing})},
           Case{"\tWARNING: echoed\nWARNING: alone\n\n", scan_of({}, std::nullopt, {{"WARNING: alone", "WARNING: alone"}})},
       }) {
    OutputScan scan;
    std::string_view rest = c.lines;
    while (!rest.empty()) {
      std::size_t feed = rest.find('\n');
      scan_output_line(rest.substr(0, feed), scan);
      rest.remove_prefix(feed + 1);
    }
    EXPECT_EQ(scan, c.scan) << c.lines;
  }
}

// The file is read in pieces: lines that cross a piece, a last line without a line feed and
// a line longer than a piece are all seen as lines.
TEST(ScanOutputFileTest, ReadsEveryLineAcrossPieces) {
  testing::TempDir dir;
  std::string text = "   Input file: in.pqi\nDatabase file: db.dat\n";
  while (text.size() < 65536 - 3) text += "\tSOLUTION 1\n";
  text += "ERROR: across a piece\n" + std::string(200000, 'x') + "\n";
  text += "ERROR: after a long line\nERROR: at the end";
  EXPECT_EQ(scan_output_file(dir.write("phreeqc.out", text)),
            scan_of({"ERROR: across a piece", "ERROR: after a long line", "ERROR: at the end"}, "db.dat"));
  EXPECT_EQ(scan_output_file(dir.path() / "missing.out"), OutputScan{});
  EXPECT_EQ(scan_output_file(dir.make_directory("folder.out")), OutputScan{});
}

}  // namespace
}  // namespace ovm::engine
