#include "engine/phreeqc/phreeqc_lines.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine_test_support.hpp"
#include "files/file_descriptor.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;
using Views = std::vector<std::string_view>;
using Texts = std::vector<std::string>;

TEST(PhreeqcLinesTest, SplitsAtLineFeedsWithTheirCarriageReturns) {
  EXPECT_EQ(text_lines("a\r\nb\n\nc"), (Views{"a", "b", "", "c"}));
  // A carriage return that ends no line stays with its line.
  EXPECT_EQ(text_lines("a\rb\r"), (Views{"a\rb\r"}));
  EXPECT_EQ(text_lines(""), Views{});
}

TEST(PhreeqcLinesTest, FieldsAreSeparatedByUnicodeWhiteSpace) {
  // A no-break space (U+00A0) and an ideographic space (U+3000) separate like blanks do.
  EXPECT_EQ(line_fields("  sim\tstate\xC2\xA0time\xE3\x80\x80" "Ca  "), (Views{"sim", "state", "time", "Ca"}));
  EXPECT_EQ(line_fields("\xC3\xA9t\xC3\xA9 x"), (Views{"\xC3\xA9t\xC3\xA9", "x"}));
  EXPECT_TRUE(line_fields(" \t\xC2\xA0").empty());
  EXPECT_TRUE(is_blank_line(" \t\xE2\x80\x83"));
  EXPECT_FALSE(is_blank_line(" . "));
}

TEST(PhreeqcLinesTest, TabFieldsAreTrimmedAndKeepEmptyCells) {
  EXPECT_EQ(tab_fields("well 7 (deep)\t  4.2500e+01\t            \t  1.2500e-01\t"),
            (Views{"well 7 (deep)", "4.2500e+01", "", "1.2500e-01"}));
  EXPECT_EQ(tab_fields("a\t\tb"), (Views{"a", "", "b"}));  // no tab after the last cell
  EXPECT_EQ(tab_fields("\t"), (Views{""}));
  EXPECT_TRUE(tab_fields("").empty());
}

TEST(PhreeqcLinesTest, LastNonEmptyLinesKeepTheirOrderAndInnerBlanks) {
  EXPECT_EQ(last_nonempty_lines("a\n\nb\nc\nd\n", 3), (Texts{"b", "c", "d"}));
  EXPECT_EQ(last_nonempty_lines("  one  two \r\n \n", 3), (Texts{"  one  two "}));
  EXPECT_EQ(last_nonempty_lines(" \n\t\n", 3), Texts{});
}

TEST(PhreeqcLinesTest, ErrorLinesAreTheFirstThatBeginWithErrorAtTheFirstColumn) {
  std::string output =
      "Reading input\n\tTITLE ERROR: echoed\n   ERROR: indented\nerror: lower case\nx ERROR: not at the start\n"
      "ERROR: two \r\nERROR estimate: none\nERRORthree\nERROR: four\nERROR: five\n";
  EXPECT_EQ(error_lines(output, 2), (Texts{"ERROR: two", "ERROR: four"}));
  EXPECT_EQ(error_lines("all went well\n", 3), Texts{});
}

TEST(PhreeqcLinesTest, WarningLinesTakeATabIndentedContinuation) {
  std::string output =
      "WARNING: Could not find element in database, Cr(6).\r\n\tConcentration is set to zero.\n"
      "  WARNING: indented\n\tWARNING: echoed\nWARNING: alone \n\n\tnot a continuation\n"
      "WARNING: last\n\t \nWARNING:x";
  std::vector<PhreeqcWarning> warnings = warning_lines(output);
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_EQ(warnings[0].first_line, "WARNING: Could not find element in database, Cr(6).");
  EXPECT_EQ(warnings[0].text, "WARNING: Could not find element in database, Cr(6). Concentration is set to zero.");
  EXPECT_EQ(warnings[1].text, "WARNING: alone");
  EXPECT_EQ(warnings[2].text, "WARNING: last");
  EXPECT_EQ(warnings[3].text, "WARNING:x");
}

// Only a line indented by a tab continues a warning: whatever PHREEQC writes next at another
// indentation stays out of a one-line warning.
TEST(PhreeqcLinesTest, AOneLineWarningTakesNoOtherLine) {
  for (std::string next : {"Reading input data for simulation 2.", "    indented by blanks", "WARNING: the next one",
                           "ERROR: an error", "\xC2\xA0no-break space", " \tblank then tab", "-------"}) {
    std::vector<PhreeqcWarning> warnings = warning_lines("WARNING: Maximum iterations exceeded, 100\n" + next + "\n");
    ASSERT_FALSE(warnings.empty()) << next;
    EXPECT_EQ(warnings[0].text, "WARNING: Maximum iterations exceeded, 100") << next;
  }
}

// A file read a line at a time gives the lines `text_lines` gives of its text, however its
// lines fall across the pieces it is read in.
TEST(PhreeqcLinesTest, ReadLinesSplitsAFileAsTextLinesSplitsItsText) {
  testing::TempDir dir;
  std::string text = "a\r\n\nb\rc\n";
  while (text.size() < 65536 - 2) text += "\tSOLUTION 1\n";
  text += "across a piece\r\nlast\r";
  fs::path file = dir.write("f.txt", text);
  std::vector<std::string> read;
  files::FileDescriptor fd(::open(file.c_str(), O_RDONLY));
  EXPECT_EQ(read_lines(fd.get(), 1 << 20, [&](std::string_view line, bool cut) {
              EXPECT_FALSE(cut);
              read.emplace_back(line);
              return true;
            }),
            std::nullopt);
  Texts expected;
  for (std::string_view line : text_lines(text)) expected.emplace_back(line);
  EXPECT_EQ(read, expected);
}

// A line longer than the reader holds is handed cut once, and the reading goes on after it;
// a taker that says stop ends the reading.
TEST(PhreeqcLinesTest, ReadLinesCutsALongLineAndStopsWhenTold) {
  testing::TempDir dir;
  fs::path file = dir.write("f.txt", "short\n" + std::string(200000, 'x') + "\nafter\nnot read\n");
  std::vector<std::pair<std::string, bool>> read;
  files::FileDescriptor fd(::open(file.c_str(), O_RDONLY));
  read_lines(fd.get(), 10, [&](std::string_view line, bool cut) {
    read.emplace_back(line, cut);
    return line != "after";
  });
  EXPECT_EQ(read, (std::vector<std::pair<std::string, bool>>{{"short", false}, {"xxxxxxxxxx", true}, {"after", false}}));
  EXPECT_EQ(read_lines(-1, 10, [](std::string_view, bool) { return true; }), std::string(std::strerror(EBADF)));
}

TEST(PhreeqcLinesTest, JoinsWithASlashBetweenBlanks) {
  EXPECT_EQ(join_lines({"b", "c", "d"}), "b / c / d");
  EXPECT_EQ(join_lines({"only"}), "only");
}

}  // namespace
}  // namespace ovm::engine
