/*
 * Tests relocate_paths, which rewrites the paths a model graph holds (its database references and
 * each PHREEQC backend's input and database) so they still name files beside the source once the
 * model is written into another folder. It also tests source_seen_from, which gives the source
 * folder as seen from the output folder, or nothing when both are one folder. The cases fix which
 * names are rewritten, which stay as written for a later search, and how links and odd spellings
 * of a folder are treated.
 */
#include "cli/relocated_paths.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;

// A source folder "project/model" holding a database and a PHREEQC database, and output
// folders beside it, below it and reached through a link.
class RelocatedPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "ovm-relocate-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so name then holds the new unique directory.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
    fs::create_directories(model() / "data");
    fs::create_directories(root_ / "project/out/deep");
    fs::create_directories(root_ / "elsewhere/linked");
    // project/link leads to elsewhere/linked, so climbing out of the link leaves through its
    // target, not through project.
    fs::create_directory_symlink(root_ / "elsewhere/linked", root_ / "project/link");
    // Only these three files exist; the cases naming absent.ovdb and phreeqc.dat rely on those
    // files not being there.
    for (const char* file : {"cr.ovdb", "local.dat", "data/fe.ovdb"}) std::ofstream(model() / file) << "x";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path model() const { return root_ / "project/model"; }

  // The model graph holding one path of each kind, as the source wrote them.
  static ir::ModelGraph graph_naming(const std::string& database, const std::string& input,
                                     const std::optional<std::string>& phreeqc_database) {
    ir::ModelGraph graph;
    // Only the path is set; the other two fields of the reference stay empty and take no part in
    // the comparisons.
    graph.provenance.databases.push_back(ir::DatabaseRef{database, std::nullopt, std::nullopt});
    graph.backends.push_back(ir::Backend{"Geo", ir::BackendKind::Phreeqc, input, phreeqc_database,
                                         ir::BackendMode::Oneshot, {}});
    return graph;
  }

  fs::path root_;
};

struct PathCase {
  const char* why;
  std::string database;
  std::string input;
  std::optional<std::string> phreeqc_database;
  std::string database_after;
  std::string input_after;
  std::optional<std::string> phreeqc_database_after;
};

TEST_F(RelocatedPathsTest, PathsReadBesideTheModelLeadBackToTheSourceFolder) {
  // Each case gives three paths as written and what they become when the output goes to
  // project/out, one folder beside the source. A rewritten name gains the prefix "../model/". Only
  // bare database names are looked up: cr.ovdb and local.dat exist and are rewritten, while
  // absent.ovdb and phreeqc.dat do not and stay. The PHREEQC input in.pqi is rewritten although no
  // such file exists.
  const PathCase cases[] = {
      {"names beside the source", "cr.ovdb", "speciation.pqi", "local.dat", "../model/cr.ovdb",
       "../model/speciation.pqi", "../model/local.dat"},
      {"bare database names found nowhere beside the source stay to be searched for", "absent.ovdb", "in.pqi",
       "phreeqc.dat", "absent.ovdb", "../model/in.pqi", "phreeqc.dat"},
      {"names with a folder are never searched for, found or not", "data/fe.ovdb", "runs/in.pqi", "db/x.dat",
       "../model/data/fe.ovdb", "../model/runs/in.pqi", "../model/db/x.dat"},
      {"names that climb keep their climb", "../shared.ovdb", "./in.pqi", std::nullopt, "../model/../shared.ovdb",
       "../model/./in.pqi", std::nullopt},
      {"absolute paths name the same file from anywhere", "/srv/cr.ovdb", "/srv/in.pqi", "/srv/p.dat",
       "/srv/cr.ovdb", "/srv/in.pqi", "/srv/p.dat"},
  };
  for (const PathCase& c : cases) {
    ir::ModelGraph graph = graph_naming(c.database, c.input, c.phreeqc_database);
    // The output folder here is project/out for every case, which is why every rewritten path
    // starts with "../model/".
    relocate_paths(graph, model(), root_ / "project/out");
    EXPECT_EQ(graph.provenance.databases[0].path, c.database_after) << c.why;
    EXPECT_EQ(graph.backends[0].input_path, c.input_after) << c.why;
    EXPECT_EQ(graph.backends[0].database, c.phreeqc_database_after) << c.why;
  }
}

TEST_F(RelocatedPathsTest, TheSourceFolderIsSeenFromWhereverTheOutputGoes) {
  struct FolderCase {
    fs::path output;
    std::optional<fs::path> seen;
  };
  // From project/out/deep the source is two levels up and then model. From project/link the climb
  // follows the link's target, elsewhere/linked, so it takes two steps to reach the root and then
  // descends into project/model.
  const FolderCase cases[] = {
      {root_ / "project/out/deep", fs::path("../../model")},
      {root_, fs::path("project/model")},
      // A link is followed as the run's opening of the path follows it.
      {root_ / "project/link", fs::path("../../project/model")},
      {model() / "data", fs::path("..")},
      // One folder however it is spelled: nothing to rewrite.
      {model(), std::nullopt},
      {root_ / "project/out/../model/", std::nullopt},
      {root_ / "project/./model/data/..", std::nullopt},
  };
  // An empty result means nothing needs rewriting; the comparison of optionals also checks that
  // this emptiness is reported as such.
  for (const FolderCase& c : cases) EXPECT_EQ(source_seen_from(model(), c.output), c.seen) << c.output;
}

TEST_F(RelocatedPathsTest, AModelWrittenBesideItsSourceIsLeftAsWritten) {
  ir::ModelGraph graph = graph_naming("cr.ovdb", "in.pqi", "local.dat");
  ir::ModelGraph before = graph;
  // "project/model/." is the source folder itself, so the graph must compare equal to its
  // untouched copy.
  relocate_paths(graph, model(), root_ / "project/model/.");
  EXPECT_EQ(graph, before);
}

}  // namespace
}  // namespace ovm::cli
