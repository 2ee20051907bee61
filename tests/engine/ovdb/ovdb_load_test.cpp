/*
 * Tests for `load_databases`. Each test writes `.ovdb` text files into a temporary directory,
 * builds a model graph that names them, and loads them against a model directory, sometimes with
 * `OVM_DATABASES` set. The loaded set is checked through the `source` strings of its standards, in
 * load order. Notes about entries left out are appended to the caller's vector of sentences.
 * Failures come back as an `EngineError` with code `OV105` whose message starts with the offending
 * path.
 */
#include "engine/ovdb/ovdb_load.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// One database whose only standard has a value; the loaded standard's source joins citation and
// database name as "citation (name)", for example "S (crdb)".
std::string standard_file(const std::string& name, const std::string& citation) {
  return "[database]\nname = \"" + name + "\"\n[[standard]]\ncitation = \"" + citation +
         "\"\nname = \"n\"\nratio = \"53Cr/52Cr\"\nvalue = 1.0\n";
}

// Each name is resolved in the order given, so the order of `names` is the order the loaded
// entries must appear in.
ir::ModelGraph graph_naming(const std::vector<std::string>& names) {
  ir::ModelGraph graph;
  for (const std::string& name : names) {
    // What the build recorded is never read.
    graph.provenance.databases.push_back(ir::DatabaseRef{name, std::string("/elsewhere/x.ovdb"), std::string(64, '0')});
  }
  return graph;
}

// What a run loads, the sentences of what the search passed over set aside.
std::variant<DatabaseSet, EngineError> load(const ir::ModelGraph& graph, const std::optional<fs::path>& model_directory) {
  std::vector<std::string> passed_over;
  return load_databases(graph, model_directory, passed_over);
}

// Collects the standards' sources in the order the set holds them.
std::vector<std::string> sources(const DatabaseSet& set) {
  std::vector<std::string> result;
  for (const DatabaseStandard& standard : set.standards) result.push_back(standard.source);
  return result;
}

// Three names found three ways: a file beside the model, a directory beside the model holding
// `a.ovdb`, and a file found only under `OVM_DATABASES`. The result follows the graph's order, not
// where each was found.
TEST(LoadDatabasesTest, ReadsTheModelsDatabasesInOrder) {
  testing::TempDir dir;
  dir.write("model/b.ovdb", standard_file("bdb", "B"));
  dir.write("model/dbs/a.ovdb", standard_file("adb", "A"));
  dir.write("env/c.ovdb", standard_file("cdb", "C"));
  testing::ScopedEnvironment env("OVM_DATABASES", (dir.path() / "env").c_str());
  auto loaded = load(graph_naming({"b.ovdb", "dbs", "c.ovdb"}), dir.path() / "model");
  ASSERT_TRUE(std::holds_alternative<DatabaseSet>(loaded)) << std::get<EngineError>(loaded).message;
  EXPECT_EQ(sources(std::get<DatabaseSet>(loaded)), (std::vector<std::string>{"B (bdb)", "A (adb)", "C (cdb)"}));
}

TEST(LoadDatabasesTest, EntriesLeftOutAreSaidAfterWhatWasSaidBefore) {
  testing::TempDir dir;
  // The second standard has no value: the run reads the first and says it left the second out.
  dir.write("model/cr.ovdb", standard_file("crdb", "S") +
                                 "[[standard]]\ncitation = \"T\"\nname = \"m\"\nratio = \"53Cr/52Cr\"\n");
  // A sentence already in the vector must survive, so the load appends and never clears.
  std::vector<std::string> said{"said before the load"};
  auto loaded = load_databases(graph_naming({"cr.ovdb"}), dir.path() / "model", said);
  ASSERT_TRUE(std::holds_alternative<DatabaseSet>(loaded)) << std::get<EngineError>(loaded).message;
  const DatabaseSet& set = std::get<DatabaseSet>(loaded);
  EXPECT_EQ(sources(set), (std::vector<std::string>{"S (crdb)"}));
  // The dropped entry shows up only as the appended sentence, not in `left_unread`.
  EXPECT_TRUE(set.left_unread.empty());
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0], "said before the load");
  EXPECT_NE(said[1].find("is left out: it has no `value`"), std::string::npos) << said[1];
}

TEST(LoadDatabasesTest, SameFileNamedTwiceIsLoadedTwice) {
  testing::TempDir dir;
  dir.write("model/cr.ovdb", standard_file("crdb", "S"));
  // All three names reach the same file: `.` is the model directory itself, which holds `cr.ovdb`.
  // Nothing is deduplicated, so three copies load.
  auto loaded = load(graph_naming({"cr.ovdb", "./cr.ovdb", "."}), dir.path() / "model");
  ASSERT_TRUE(std::holds_alternative<DatabaseSet>(loaded));
  EXPECT_EQ(sources(std::get<DatabaseSet>(loaded)), (std::vector<std::string>(3, "S (crdb)")));
}

TEST(LoadDatabasesTest, NoDatabasesGiveAnEmptySet) {
  // With no model directory and no names, loading still succeeds.
  auto loaded = load(ir::ModelGraph{}, std::nullopt);
  ASSERT_TRUE(std::holds_alternative<DatabaseSet>(loaded));
  EXPECT_TRUE(std::get<DatabaseSet>(loaded).standards.empty());
  EXPECT_TRUE(std::get<DatabaseSet>(loaded).fractionations.empty());
}

TEST(LoadDatabasesTest, MissingDatabaseFailsWithTheModelRelativePath) {
  testing::TempDir dir;
  dir.write("model/cr.ovdb", standard_file("crdb", "S"));
  dir.make_directory("env");
  testing::ScopedEnvironment env("OVM_DATABASES", (dir.path() / "env").c_str());
  // `none.ovdb` is in neither the model directory nor the empty environment directory, so its path
  // stays model-relative and the error names that path.
  auto loaded = load(graph_naming({"cr.ovdb", "none.ovdb"}), dir.path() / "model");
  ASSERT_TRUE(std::holds_alternative<EngineError>(loaded));
  const EngineError& error = std::get<EngineError>(loaded);
  EXPECT_EQ(error.code, "OV105");
  std::string shown = (dir.path() / "model" / "none.ovdb").string();
  // `rfind` from position 0 tests that the message begins with the path and ": ".
  EXPECT_EQ(error.message.rfind(shown + ": ", 0), 0u) << error.message;
}

TEST(LoadDatabasesTest, FirstErrorEndsLoading) {
  testing::TempDir dir;
  fs::path bad = dir.write("model/db/x.ovdb", "[database]\novdb_version = \"2.0\"\n");
  dir.write("model/ok.ovdb", standard_file("ok", "S"));
  // `ok.ovdb` loads, `db/x.ovdb` fails on its format, and `missing.ovdb` is never looked at, so
  // the error is about `x.ovdb`.
  auto loaded = load(graph_naming({"ok.ovdb", "db/x.ovdb", "missing.ovdb"}), dir.path() / "model");
  ASSERT_TRUE(std::holds_alternative<EngineError>(loaded));
  EXPECT_EQ(std::get<EngineError>(loaded), (EngineError{"OV105", bad.string() + ": OVDB format 2.0, expected 1.x"}));
}

}  // namespace
}  // namespace ovm::engine
