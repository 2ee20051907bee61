/*
 * Checks how OVDB database files become a DatabaseSet: read_database_path reads a file and
 * parse_database_text parses text already in memory under a given display path. A file that cannot
 * be read, is not UTF-8, is not TOML or has an unsupported ovdb_version gives an EngineError with
 * code OV105 and a message that begins with the path. Otherwise [[standard]] and [[fractionation]]
 * tables fill set.standards and set.fractionations in file order. An entry that lacks a required
 * key, or has one of the wrong type, is dropped, while an optional key of the wrong type is only
 * ignored; both are noted in set.left_unread. The [database] table's name labels every entry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/ovdb/ovdb_parse.hpp"
#include "engine/ovdb/ovdb_read.hpp"
#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// Reads one database text from a file and returns the set, failing the test on an error.
DatabaseSet read_text(const std::string& text) {
  testing::TempDir dir;
  fs::path file = dir.write("x.ovdb", text);
  DatabaseSet set;
  std::optional<EngineError> error = read_database_path(set, file);
  // EXPECT rather than ASSERT, since an ASSERT cannot return from a function that returns a value;
  // on an error the test fails and goes on with whatever the set holds.
  EXPECT_FALSE(error.has_value()) << (error ? error->message : "");
  return set;
}

// What the set says it left unread, each sentence from the file's name on.
std::vector<std::string> unread_of(const DatabaseSet& set) {
  std::vector<std::string> sentences;
  // Each sentence begins with the full temporary path; cutting at "x.ovdb" keeps only the stable
  // part, so "/tmp/d/x.ovdb: standard entry 2 ..." becomes "x.ovdb: standard entry 2 ...". A
  // sentence without "x.ovdb" makes find return npos, and then substr throws.
  for (const std::string& sentence : set.left_unread) sentences.push_back(sentence.substr(sentence.find("x.ovdb")));
  return sentences;
}

TEST(DatabaseFileTest, FileWithoutDatabaseTableIsUnnamed) {
  // With no [database] table, the source is the citation followed by "(unnamed)".
  DatabaseSet set = read_text(
      "[[standard]]\ncitation = \"Smith 2001\"\nname = \"SRM 979\"\nratio = \"53Cr/52Cr\"\n"
      "value = 0.113459\nuncertainty = 0.00001\n");
  ASSERT_EQ(set.standards.size(), 1u);
  EXPECT_EQ(set.standards[0].name, "SRM 979");
  EXPECT_EQ(set.standards[0].ratio, "53Cr/52Cr");
  EXPECT_EQ(set.standards[0].value, 0.113459);
  EXPECT_EQ(set.standards[0].uncertainty, 0.00001);
  EXPECT_EQ(set.standards[0].source, "Smith 2001 (unnamed)");
}

TEST(DatabaseFileTest, DatabaseNameRules) {
  struct Case {
    const char* header;
    const char* name;
  };
  // Only a string `name` inside a [database] table counts, and an empty one is kept as it is; a
  // number, another key, a top-level `database` key or no header at all each give "unnamed".
  const Case cases[] = {
      {"[database]\nname = \"crdb\"\n", "crdb"},
      {"[database]\nname = \"\"\n", ""},
      {"[database]\nname = 7\n", "unnamed"},
      {"[database]\ntitle = \"crdb\"\n", "unnamed"},
      {"database = \"crdb\"\n", "unnamed"},
      {"", "unnamed"},
  };
  for (const Case& c : cases) {
    // The header is followed by one valid fractionation entry, whose database_name shows which
    // name was taken.
    DatabaseSet set = read_text(std::string(c.header) +
                                "[[fractionation]]\ncitation = \"Ellis 2002\"\nalpha = 0.9966\n"
                                "ratio = \"53Cr/52Cr\"\nprocess = \"reduction\"\n");
    ASSERT_EQ(set.fractionations.size(), 1u) << c.header;
    EXPECT_EQ(set.fractionations[0].database_name, c.name) << c.header;
  }
}

TEST(DatabaseFileTest, VersionTexts) {
  struct Case {
    const char* value;  // as written in TOML
    bool accepted;
  };
  // A string version passes only when its part before the first dot is exactly "1": "10.1" and
  // "01" fail on that part, while "" and ".1" fail because it is empty.
  const Case cases[] = {
      {"\"1\"", true},   {"\"1.0\"", true},  {"\"1.x\"", true}, {"\"1.7.3\"", true},
      {"1", true},       {"2.5", true},      {"true", true},  // not a string: never tested
      {"\"2.0\"", false}, {"\"10.1\"", false}, {"\"01\"", false}, {"\"\"", false}, {"\".1\"", false},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    fs::path file = dir.write("db/x.ovdb", std::string("[database]\novdb_version = ") + c.value +
                                               "\n[[standard]]\ncitation = \"c\"\nname = \"n\"\n"
                                               "ratio = \"53Cr/52Cr\"\nvalue = 1\n");
    DatabaseSet set;
    std::optional<EngineError> error = read_database_path(set, file);
    EXPECT_EQ(error.has_value(), !c.accepted) << c.value;
    // A rejected version fails the whole file, so its otherwise valid standard is not added
    // either.
    EXPECT_EQ(set.standards.size(), c.accepted ? 1u : 0u) << c.value;
  }
}

TEST(DatabaseFileTest, UnsupportedVersionMessage) {
  testing::TempDir dir;
  fs::path file = dir.write("db/x.ovdb", "[database]\nname = \"x\"\novdb_version = \"2.0\"\n");
  DatabaseSet set;
  std::optional<EngineError> error = read_database_path(set, file);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, "OV105");
  // The message names the version found and the only major version accepted.
  EXPECT_EQ(error->message, file.string() + ": OVDB format 2.0, expected 1.x");
}

// What the reader quotes of the text, its own words or the parser's, is cut to 120 bytes.
TEST(DatabaseFileTest, LongTextsAreQuotedByTheirFirst120Bytes) {
  testing::TempDir dir;
  // A version of "2." plus 2^20 nines (1,048,578 bytes) is unsupported, so the message quotes it,
  // cut to its first 120 bytes followed by "...".
  std::string version = "2." + std::string(1 << 20, '9');
  fs::path file = dir.write("v.ovdb", "[database]\novdb_version = \"" + version + "\"\n");
  DatabaseSet set;
  std::optional<EngineError> error = read_database_path(set, file);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->message, file.string() + ": OVDB format " + version.substr(0, 120) + "..., expected 1.x");

  // The parser names the table defined twice (and cuts its own message at 512 bytes).
  std::string key(100000, 'k');
  file = dir.write("t.ovdb", "[" + key + "]\n[" + key + "]\n");
  error = read_database_path(set, file);
  ASSERT_TRUE(error.has_value());
  // No 121-byte run of the key appears, so the quote really stops at 120 bytes; the next check
  // finds exactly those 120 bytes, then "..." and the position.
  EXPECT_EQ(error->message.find(key.substr(0, 121)), std::string::npos) << error->message.size();
  EXPECT_NE(error->message.find("'" + key.substr(0, 120) + "... at line 2, column 1"), std::string::npos)
      << error->message.substr(0, 300);
  // The whole message stays within 300 bytes of the path's length, which bounds the parser's own
  // words around the quote as well.
  EXPECT_LT(error->message.size(), file.string().size() + 300);
}

TEST(DatabaseFileTest, VersionSupportedIsThePartBeforeTheFirstDot) {
  // Only the text before the first dot is compared: "1." has the first part "1", while "1 .0"
  // gives "1 " and " 1" keeps its leading space, so neither equals "1".
  EXPECT_TRUE(database_version_supported("1"));
  EXPECT_TRUE(database_version_supported("1."));
  EXPECT_FALSE(database_version_supported("1 .0"));
  EXPECT_FALSE(database_version_supported(" 1"));
}

TEST(DatabaseFileTest, StandardsKeepFileOrderAndSkipBrokenEntries) {
  // Of six entries, entries 2 to 5 each lack or mistype a required key; entry 6 is kept even
  // though `uncertainty` is text and it has an unknown key `extra`, which is not reported.
  DatabaseSet set = read_text(
      "[database]\nname = \"db\"\n"
      "[[standard]]\ncitation = \"A\"\nname = \"one\"\nratio = \"53Cr/52Cr\"\nvalue = 1\n"
      "[[standard]]\ncitation = \"B\"\nratio = \"53Cr/52Cr\"\nvalue = 2.0\n"  // no name
      "[[standard]]\ncitation = \"C\"\nname = \"three\"\nratio = \"53Cr/52Cr\"\nvalue = \"3\"\n"
      "[[standard]]\nname = \"four\"\nratio = \"53Cr/52Cr\"\nvalue = 4.0\n"  // no citation
      "[[standard]]\ncitation = \"E\"\nname = \"five\"\nratio = 5\nvalue = 5.0\n"
      "[[standard]]\ncitation = \"F\"\nname = \"six\"\nratio = \"65Cu/63Cu\"\nvalue = 0.4456\n"
      "uncertainty = \"0.1\"\nextra = true\n");
  ASSERT_EQ(set.standards.size(), 2u);
  EXPECT_EQ(set.standards[0].name, "one");
  EXPECT_EQ(set.standards[0].value, 1.0);  // the integer 1
  // Having no `uncertainty` key gives nullopt, just as a value that is not a number does.
  EXPECT_EQ(set.standards[0].uncertainty, std::nullopt);
  EXPECT_EQ(set.standards[0].source, "A (db)");
  EXPECT_EQ(set.standards[1].name, "six");
  EXPECT_EQ(set.standards[1].uncertainty, std::nullopt);  // not a number
  EXPECT_EQ(set.standards[1].source, "F (db)");
  // Nothing is left out unsaid: a standard dropped for a value written as text would otherwise
  // surface only as a ratio without a standard, in a file that has one.
  EXPECT_EQ(unread_of(set), (std::vector<std::string>{
                                "x.ovdb: standard entry 2 is left out: it has no `name`",
                                "x.ovdb: standard entry 3 is left out: its `value` is not a number",
                                "x.ovdb: standard entry 4 is left out: it has no `citation`",
                                "x.ovdb: standard entry 5 is left out: its `ratio` is not a text",
                                "x.ovdb: standard entry 6: `uncertainty` is not a number, so it is not read",
                            }));
}

TEST(DatabaseFileTest, FactorFromAlphaEpsilonOrLn1000Alpha) {
  struct Case {
    const char* keys;
    std::optional<double> alpha;  // absent: the entry is skipped
  };
  // A numeric alpha is taken as it is, even beside epsilon. Otherwise epsilon e gives e/1000 + 1
  // (3 gives 1.003, -3 gives 0.997) and ln1000alpha L gives exp(L/1000). Alpha written as text
  // falls through to epsilon, and a boolean epsilon falls through to ln1000alpha.
  const Case cases[] = {
      {"alpha = 0.9966\nepsilon = 3.0\n", 0.9966},
      {"alpha = 1\n", 1.0},
      {"alpha = \"1.002\"\nepsilon = 3.0\n", 3.0 / 1000 + 1},
      {"epsilon = -3\n", -3.0 / 1000 + 1},
      {"ln1000alpha = 2.0\n", std::exp(0.002)},
      {"epsilon = true\nln1000alpha = 2.0\n", std::exp(0.002)},
      {"alpha = \"1.002\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    DatabaseSet set = read_text(std::string("[[fractionation]]\ncitation = \"c\"\nratio = \"53Cr/52Cr\"\n"
                                            "process = \"reduction\"\n") +
                                c.keys);
    // With no usable number the entry is dropped and one sentence says so, even when alpha is
    // present as text.
    if (!c.alpha) {
      EXPECT_TRUE(set.fractionations.empty()) << c.keys;
      EXPECT_EQ(unread_of(set), (std::vector<std::string>{"x.ovdb: fractionation entry 1 is left out: it has no "
                                                          "number for `alpha`, `epsilon` or `ln1000alpha`"}))
          << c.keys;
      continue;
    }
    ASSERT_EQ(set.fractionations.size(), 1u) << c.keys;
    // Exact equality: the reader must give the same double as these expressions.
    EXPECT_EQ(set.fractionations[0].alpha, *c.alpha) << c.keys;
  }
}

TEST(DatabaseFileTest, FractionationRequiredAndOptionalKeys) {
  // Entry 1 sets every optional key; entries 2 to 4 each lack one required key (citation, process,
  // ratio); entry 5 gives each optional text key a value of another type.
  DatabaseSet set = read_text(
      "[database]\nname = \"crdb\"\n"
      "[[fractionation]]\ncitation = \"full\"\nalpha = 0.9966\nratio = \"53Cr/52Cr\"\nprocess = \"reduction\"\n"
      "reactant = \"CrO4-2\"\nproduct = \"Cr+3\"\nregime = \"kinetic\"\ncontext = \"groundwater\"\n"
      "temperature_range = [273.15, 323.15]\nph_range = [6, 8.5]\n"
      "[[fractionation]]\nalpha = 1.0\nratio = \"53Cr/52Cr\"\nprocess = \"reduction\"\n"  // no citation
      "[[fractionation]]\ncitation = \"no process\"\nalpha = 1.0\nratio = \"53Cr/52Cr\"\n"
      "[[fractionation]]\ncitation = \"no ratio\"\nalpha = 1.0\nprocess = \"reduction\"\n"
      "[[fractionation]]\ncitation = \"bare\"\nalpha = 1.001\nratio = \"53Cr/52Cr\"\nprocess = \"uptake\"\n"
      "reactant = 1\nproduct = false\nregime = [\"kinetic\"]\ncontext = 2.0\n");
  ASSERT_EQ(set.fractionations.size(), 2u);
  const FractionationEntry& full = set.fractionations[0];
  EXPECT_EQ(full.citation, "full");
  EXPECT_EQ(full.database_name, "crdb");
  EXPECT_EQ(full.ratio, "53Cr/52Cr");
  EXPECT_EQ(full.process, "reduction");
  EXPECT_EQ(full.reactant, "CrO4-2");
  EXPECT_EQ(full.product, "Cr+3");
  EXPECT_EQ(full.regime, "kinetic");
  EXPECT_EQ(full.context, "groundwater");
  EXPECT_EQ(full.temperature_range, (NumberRange{273.15, 323.15}));
  EXPECT_EQ(full.ph_range, (NumberRange{6.0, 8.5}));
  const FractionationEntry& bare = set.fractionations[1];
  EXPECT_EQ(bare.citation, "bare");
  EXPECT_EQ(bare.reactant, std::nullopt);
  EXPECT_EQ(bare.product, std::nullopt);
  EXPECT_EQ(bare.regime, std::nullopt);
  EXPECT_EQ(bare.context, std::nullopt);
  EXPECT_EQ(bare.temperature_range, std::nullopt);
  // Where each kept entry is, for the run's messages: the file as shown, and the entry's place
  // among the file's fractionation tables, the dropped ones counted.
  EXPECT_TRUE(full.file.ends_with("/x.ovdb")) << full.file;
  EXPECT_EQ(bare.file, full.file);
  EXPECT_EQ(full.position, 1u);
  EXPECT_EQ(bare.position, 5u);
  // A key of the wrong type is said, whether it leaves the entry out or widens it: `bare`,
  // meant for one reactant, now matches any.
  EXPECT_EQ(unread_of(set), (std::vector<std::string>{
                                "x.ovdb: fractionation entry 2 is left out: it has no `citation`",
                                "x.ovdb: fractionation entry 3 is left out: it has no `process`",
                                "x.ovdb: fractionation entry 4 is left out: it has no `ratio`",
                                "x.ovdb: fractionation entry 5: `reactant` is not a text, so it is not read",
                                "x.ovdb: fractionation entry 5: `product` is not a text, so it is not read",
                                "x.ovdb: fractionation entry 5: `regime` is not a text, so it is not read",
                                "x.ovdb: fractionation entry 5: `context` is not a text, so it is not read",
                            }));
}

TEST(DatabaseFileTest, Ranges) {
  struct Case {
    const char* value;
    std::optional<NumberRange> range;
  };
  // A range is kept only when the value is an array whose first two elements are both numbers;
  // elements past the second are ignored whatever their type. Fewer than two elements, text among
  // the first two, a bare number or a string each give nullopt.
  const Case cases[] = {
      {"[300]", std::nullopt},
      {"[300, \"310\"]", std::nullopt},
      {"[\"290\", 310]", std::nullopt},
      {"[]", std::nullopt},
      {"300", std::nullopt},
      {"\"273.15 to 373.15\"", std::nullopt},
      {"[273.15, 373.15, 0]", NumberRange{273.15, 373.15}},
      {"[273.15, 373.15, \"x\"]", NumberRange{273.15, 373.15}},
      {"[400, 300]", NumberRange{400.0, 300.0}},  // kept as written
      {"[280, 300.5]", NumberRange{280.0, 300.5}},
  };
  for (const Case& c : cases) {
    // The same value is written to temperature_range and ph_range, so both keys must follow the
    // same rule.
    DatabaseSet set = read_text(std::string("[[fractionation]]\ncitation = \"c\"\nalpha = 1.0\n"
                                            "ratio = \"53Cr/52Cr\"\nprocess = \"reduction\"\n"
                                            "temperature_range = ") +
                                c.value + "\nph_range = " + c.value + "\n");
    ASSERT_EQ(set.fractionations.size(), 1u) << c.value;
    EXPECT_EQ(set.fractionations[0].temperature_range, c.range) << c.value;
    EXPECT_EQ(set.fractionations[0].ph_range, c.range) << c.value;
  }
}

TEST(DatabaseFileTest, NonArrayTablesAndNonTableElementsAreIgnored) {
  // `standard` as a plain string is skipped, and of the mixed `fractionation` array only its table
  // element is read, so an inline table works as an entry.
  DatabaseSet set = read_text(
      "standard = \"none\"\n"
      "fractionation = [1, \"two\", {citation = \"inline\", alpha = 1.0, ratio = \"53Cr/52Cr\", "
      "process = \"reduction\"}]\n");
  EXPECT_TRUE(set.standards.empty());
  ASSERT_EQ(set.fractionations.size(), 1u);
  EXPECT_EQ(set.fractionations[0].citation, "inline");
}

TEST(DatabaseFileTest, FileErrors) {
  testing::TempDir dir;
  // The header lacks its closing bracket.
  fs::path bad_toml = dir.write("bad.ovdb", "[database\nname = \"x\"\n");
  // The value holds a byte that does not form valid UTF-8, so the file fails before any TOML is
  // parsed.
  fs::path not_utf8 = dir.write("latin.ovdb", "[database]\nname = \"caf\xe9\"\n");
  fs::path missing = dir.path() / "missing.ovdb";

  // One set is reused for all three failing reads; the check at the end shows that none of them
  // adds a standard.
  DatabaseSet set;
  std::optional<EngineError> error = read_database_path(set, not_utf8);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, "OV105");
  EXPECT_EQ(error->message, not_utf8.string() + ": stream did not contain valid UTF-8");

  error = read_database_path(set, missing);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, "OV105");
  // rfind with position 0 tests that the message starts with the path and ": "; the next line
  // requires some reason after that prefix, whose wording is left unchecked.
  EXPECT_EQ(error->message.rfind(missing.string() + ": ", 0), 0u) << error->message;
  EXPECT_GT(error->message.size(), missing.string().size() + 2);

  error = read_database_path(set, bad_toml);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, "OV105");
  EXPECT_EQ(error->message.rfind(bad_toml.string() + ": ", 0), 0u) << error->message;
  EXPECT_NE(error->message.find("at line 1, column "), std::string::npos) << error->message;
  EXPECT_TRUE(set.standards.empty());
}

// A key of millions of dotted parts once exhausted the stack of the TOML parser.
TEST(DatabaseFileTest, DeeplyDottedKeyIsAnErrorNotACrash) {
  // "a" plus two million ".a" gives a key of 2,000,001 parts and 4,000,001 bytes.
  std::string key = "a";
  for (int i = 0; i < 2000000; ++i) key += ".a";
  testing::TempDir dir;
  fs::path file = dir.write("deep.ovdb",
                            "[[standard]]\ncitation = \"c\"\nname = \"n\"\nratio = \"53Cr/52Cr\"\nvalue = 1\n" +
                                key + " = 1\n");
  DatabaseSet set;
  std::optional<EngineError> error = read_database_path(set, file);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->code, "OV105");
  EXPECT_EQ(error->message, file.string() + ": key nested deeper than 257 parts at line 6, column 514");
  // The error drops the whole file, including the standard parsed before it.
  EXPECT_TRUE(set.standards.empty());
}

// Characters outside ASCII where TOML allows none once reached undefined behaviour inside the
// TOML parser; they are parse errors of the file now, and one after a line-ending backslash
// loads as the string it is.
TEST(DatabaseFileTest, CharactersBeyondAsciiOutsideStrings) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"\xC4\x84", "Error while parsing document: expected ASCII outside strings and comments, saw '\xC4\x84' at line 1, column 1"},
      {"[[standard]]\n\xC3\xA9 = 1\n",
       "Error while parsing document: expected ASCII outside strings and comments, saw '\xC3\xA9' at line 2, column 1"},
  };
  for (const Case& c : cases) {
    DatabaseSet set;
    // parse_database_text takes a display path and the text, so no file is written, and that path
    // leads every message.
    std::optional<EngineError> error = parse_database_text(set, "db/x.ovdb", c.text);
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->code, "OV105");
    EXPECT_EQ(error->message, "db/x.ovdb: " + c.message);
  }
  // In a TOML multi-line basic string, a backslash at the end of a line drops the newline and the
  // indentation after it, so the name becomes "SRM " followed directly by the bytes beyond ASCII.
  DatabaseSet set = read_text(
      "[[standard]]\ncitation = \"c\"\nname = \"\"\"SRM \\\n    \xC3\xA9t\xC3\xA9\"\"\"\nratio = \"53Cr/52Cr\"\nvalue = 1\n");
  ASSERT_EQ(set.standards.size(), 1u);
  EXPECT_EQ(set.standards[0].name, "SRM \xC3\xA9t\xC3\xA9");
}

}  // namespace
}  // namespace ovm::engine
