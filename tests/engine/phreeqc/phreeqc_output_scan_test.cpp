#include "engine/phreeqc/phreeqc_output_scan.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

TEST(ScanOutputLineTest, TakesErrorLinesAndTheFirstDatabaseLine) {
  struct Case {
    std::string lines;
    OutputScan scan;
  };
  for (const Case& c : {
           Case{"Database file: ../db/phreeqc.dat\n", {{}, "../db/phreeqc.dat"}},
           Case{"  Database file:   a b.dat \t\nDatabase file: later.dat\n", {{}, "a b.dat"}},
           Case{"Database file:   \nDatabase file: named.dat\n", {{}, "named.dat"}},
           Case{"\t ERROR: bad input  \r\n", {{"ERROR: bad input"}, std::nullopt}},
           Case{"\xC2\xA0""ERROR: wide space\n", {{"ERROR: wide space"}, std::nullopt}},
           Case{"error: lower case\nan ERROR inside\n", {{}, std::nullopt}},
           Case{"ERROR: \xFF\n", {{"ERROR: \xEF\xBF\xBD"}, std::nullopt}},
           Case{"ERROR: 1\nERROR: 2\nERROR: 3\nERROR: 4\n", {{"ERROR: 1", "ERROR: 2", "ERROR: 3"}, std::nullopt}},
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
            (OutputScan{{"ERROR: across a piece", "ERROR: after a long line", "ERROR: at the end"}, "db.dat"}));
  EXPECT_EQ(scan_output_file(dir.path() / "missing.out"), OutputScan{});
  EXPECT_EQ(scan_output_file(dir.make_directory("folder.out")), OutputScan{});
}

}  // namespace
}  // namespace ovm::engine
