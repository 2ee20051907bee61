#include "engine/ovdb/ovdb_resolve.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// A search that fails the test when a name needs no search.
DatabaseSearch unexpected_search() {
  ADD_FAILURE() << "the search roots were asked for";
  return {};
}

// The path a name resolves to with these plain roots and nothing near the program.
template <class Roots>
fs::path resolved_with(const std::optional<fs::path>& model, const std::string& name, Roots roots) {
  return resolve_database_in(model, name, [&] { return DatabaseSearch{roots(), std::nullopt, {}}; }).path;
}

fs::path resolved_with(const std::optional<fs::path>& model, const std::string& name, DatabaseSearch (*search)()) {
  return resolve_database_in(model, name, search).path;
}

// The roots of a search in the order they are tried: the environment's, then the folder near
// the program that may be trusted.
std::vector<fs::path> search_roots(const std::optional<std::string>& environment_value,
                                   const std::optional<fs::path>& executable) {
  DatabaseSearch search = database_search(environment_value, executable);
  if (search.near_program) search.roots.push_back(std::move(*search.near_program));
  return search.roots;
}

TEST(ResolveDatabasePathTest, AbsoluteNameIsTakenAsIs) {
  std::optional<fs::path> model = fs::path("/models");
  EXPECT_EQ(resolved_with(model, "/data/cr.ovdb", unexpected_search), fs::path("/data/cr.ovdb"));
}

TEST(ResolveDatabasePathTest, NameWithADirectoryPartIsNeverSearched) {
  const char* names[] = {"sub/cr.ovdb", "sub\\cr.ovdb", "./cr.ovdb"};
  for (const char* name : names) {
    EXPECT_EQ(resolved_with(fs::path("/models"), name, unexpected_search), fs::path("/models") / name);
    EXPECT_EQ(resolved_with(std::nullopt, name, unexpected_search), fs::path(name));
  }
}

TEST(ResolveDatabasePathTest, BareNameBesideTheModelWins) {
  testing::TempDir dir;
  dir.write("model/cr.ovdb", "");
  dir.write("env/cr.ovdb", "");
  testing::ScopedEnvironment env("OVM_DATABASES", (dir.path() / "env").c_str());
  EXPECT_EQ(resolve_database_path(dir.path() / "model", "cr.ovdb"), dir.path() / "model" / "cr.ovdb");
}

TEST(ResolveDatabasePathTest, BareDirectoryBesideTheModelCounts) {
  testing::TempDir dir;
  dir.make_directory("model/dbs");
  EXPECT_EQ(resolved_with(dir.path() / "model", "dbs", unexpected_search), dir.path() / "model" / "dbs");
}

TEST(ResolveDatabasePathTest, BareNameIsTakenFromOvmDatabases) {
  testing::TempDir dir;
  dir.make_directory("model");
  dir.write("env/cr.ovdb", "");
  testing::ScopedEnvironment env("OVM_DATABASES", (dir.path() / "env").c_str());
  EXPECT_EQ(resolve_database_path(dir.path() / "model", "cr.ovdb"), dir.path() / "env" / "cr.ovdb");
}

TEST(ResolveDatabasePathTest, RootsAreTriedInOrderAndElseTheModelPathStays) {
  testing::TempDir dir;
  dir.make_directory("model");
  dir.write("first/a.ovdb", "");
  dir.write("second/a.ovdb", "");
  dir.write("second/b.ovdb", "");
  auto roots = [&] { return std::vector<fs::path>{dir.path() / "first", dir.path() / "second"}; };
  fs::path model = dir.path() / "model";
  EXPECT_EQ(resolved_with(model, "a.ovdb", roots), dir.path() / "first" / "a.ovdb");
  EXPECT_EQ(resolved_with(model, "b.ovdb", roots), dir.path() / "second" / "b.ovdb");
  EXPECT_EQ(resolved_with(model, "c.ovdb", roots), model / "c.ovdb");
  EXPECT_EQ(resolved_with(std::nullopt, "c.ovdb", roots), fs::path("c.ovdb"));
}

TEST(ResolveDatabasePathTest, NotFoundAnywhereIsTheModelRelativePath) {
  testing::TempDir dir;
  dir.make_directory("env");
  testing::ScopedEnvironment env("OVM_DATABASES", (dir.path() / "env").c_str());
  EXPECT_EQ(resolve_database_path(dir.path() / "model", "none.ovdb"), dir.path() / "model" / "none.ovdb");
}

TEST(DatabaseSearchRootsTest, EnvironmentValueIsOnePathTakenUntested) {
  std::vector<fs::path> roots = search_roots(std::string("/no/such:/other"), std::nullopt);
  EXPECT_EQ(roots, (std::vector<fs::path>{"/no/such:/other"}));
  roots = search_roots(std::string(""), std::nullopt);
  EXPECT_EQ(roots, (std::vector<fs::path>{""}));
  EXPECT_TRUE(search_roots(std::nullopt, std::nullopt).empty());
}

// Folders made by a test are the user's own and others may not write to them, whatever the umask.
void keep_to_the_user(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

TEST(DatabaseSearchRootsTest, DatabasesDirectoryNearTheExecutable) {
  struct Case {
    const char* databases;  // where the directory named databases is made, below the temp dir
    const char* executable;
    const char* root;       // the root found, or empty for none
  };
  const Case cases[] = {
      {"t/bin/databases", "t/bin/ovm", "t/bin/databases"},
      {"t/databases", "t/bin/ovm", "t/databases"},
      {"t/databases", "t/a/b/ovm", "t/databases"},
      {"t/databases", "t/a/b/c/ovm", "t/databases"},  // the great-grandparent, fourth try
      {"t/databases", "t/a/b/c/d/ovm", ""},           // a fifth try is never made
      {"t/a/databases", "t/a/b/ovm", "t/a/databases"},
  };
  for (const Case& c : cases) {
    testing::TempDir dir;
    keep_to_the_user(dir.make_directory(c.databases));
    std::vector<fs::path> roots = search_roots(std::string("/env"), dir.path() / c.executable);
    std::vector<fs::path> expected{"/env"};
    if (*c.root != '\0') expected.push_back(dir.path() / c.root);
    EXPECT_EQ(roots, expected) << c.executable;
  }
}

TEST(DatabaseSearchRootsTest, NearestDatabasesDirectoryWinsAndFilesDoNotCount) {
  testing::TempDir dir;
  keep_to_the_user(dir.make_directory("t/databases"));
  keep_to_the_user(dir.make_directory("t/a/databases"));
  dir.write("t/a/b/databases", "a file, not a directory");
  std::vector<fs::path> roots = search_roots(std::nullopt, dir.path() / "t/a/b/ovm");
  EXPECT_EQ(roots, (std::vector<fs::path>{dir.path() / "t/a/databases"}));
}

const std::string passed_over = "the search for a database near the program passed over ";

// Another user than the one running the tests, to own what a test plants; none when the tests
// cannot give a file away (only the super-user can).
std::optional<uid_t> another_user() {
  if (::geteuid() != 0) return std::nullopt;
  struct passwd* nobody = ::getpwnam("nobody");
  return nobody != nullptr ? nobody->pw_uid : 65534;
}

std::string owner_text(uid_t uid) {
  struct passwd* entry = ::getpwuid(uid);
  return entry != nullptr ? "user " + std::string(entry->pw_name) : "user id " + std::to_string(uid);
}

ResolvedDatabase resolve_near(const fs::path& model, const fs::path& executable) {
  return resolve_database_in(model, "cr.ovdb", [&] { return database_search(std::nullopt, executable); });
}

// A databases folder that others may write to (sticky or not) is passed over, the search goes
// on to the next folder up, and the results say what was passed over.
TEST(DatabaseSearchTrustTest, FoldersOthersMayWriteToArePassedOver) {
  struct Case {
    const char* name;
    fs::perms permissions;
  };
  const Case cases[] = {
      {"writable by all", fs::perms::all},
      {"writable by all, sticky", fs::perms::all | fs::perms::sticky_bit},
      {"writable by the group", fs::perms::owner_all | fs::perms::group_all},
      {"writable by others only", fs::perms::owner_all | fs::perms::others_all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    dir.make_directory("model");
    fs::path planted = dir.path() / "shared/bin/databases";
    dir.write("shared/bin/databases/cr.ovdb", "planted");
    fs::permissions(planted, c.permissions);
    dir.write("shared/databases/cr.ovdb", "installed");
    keep_to_the_user(dir.path() / "shared/databases");
    ResolvedDatabase resolved = resolve_near(dir.path() / "model", dir.path() / "shared/bin/ovm");
    EXPECT_EQ(resolved.path, dir.path() / "shared/databases/cr.ovdb");
    EXPECT_EQ(resolved.passed_over, (std::vector<std::string>{passed_over + planted.string() + ", which others may write to"}));
    EXPECT_EQ(search_roots(std::nullopt, dir.path() / "shared/bin/ovm"),
              (std::vector<fs::path>{dir.path() / "shared/databases"}));
  }
}

// A database file in a trusted folder is read only when it may be trusted too; one that is not
// leaves the name to the model's own folder, where reading it fails and names it.
TEST(DatabaseSearchTrustTest, DatabaseFilesOthersMayWriteToArePassedOver) {
  testing::TempDir dir;
  dir.make_directory("model");
  keep_to_the_user(dir.make_directory("shared/databases"));
  fs::path file = dir.write("shared/databases/cr.ovdb", "");
  for (fs::perms writable : {fs::perms::group_write, fs::perms::others_write}) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | writable);
    ResolvedDatabase resolved = resolve_near(dir.path() / "model", dir.path() / "shared/bin/ovm");
    EXPECT_EQ(resolved.path, dir.path() / "model/cr.ovdb");
    EXPECT_EQ(resolved.passed_over, (std::vector<std::string>{passed_over + file.string() + ", which others may write to"}));
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ResolvedDatabase trusted = resolve_near(dir.path() / "model", dir.path() / "shared/bin/ovm");
  EXPECT_EQ(trusted.path, file);
  EXPECT_TRUE(trusted.passed_over.empty());
}

// Folders, files and links that another user owns are passed over; the super-user's and the
// user's own are read.
TEST(DatabaseSearchTrustTest, WhatAnotherUserOwnsIsPassedOver) {
  std::optional<uid_t> other = another_user();
  if (!other) GTEST_SKIP() << "only the super-user can give a file to another user";
  const std::string theirs = ", which belongs to " + owner_text(*other) + ", neither to you nor to the super-user";
  testing::TempDir dir;
  dir.make_directory("model");
  fs::path executable = dir.path() / "shared/a/bin/ovm";

  // Their folder nearest the program; then the user's folder with their file in it.
  fs::path planted = dir.path() / "shared/a/bin/databases";
  dir.write("shared/a/bin/databases/cr.ovdb", "planted");
  keep_to_the_user(planted);
  ASSERT_EQ(::chown(planted.c_str(), *other, static_cast<gid_t>(-1)), 0);
  keep_to_the_user(dir.make_directory("shared/a/databases"));
  fs::path their_file = dir.write("shared/a/databases/cr.ovdb", "planted");
  ASSERT_EQ(::chown(their_file.c_str(), *other, static_cast<gid_t>(-1)), 0);
  ResolvedDatabase resolved = resolve_near(dir.path() / "model", executable);
  EXPECT_EQ(resolved.path, dir.path() / "model/cr.ovdb");
  EXPECT_EQ(resolved.passed_over, (std::vector<std::string>{passed_over + planted.string() + theirs,
                                                            passed_over + their_file.string() + theirs}));

  // A link of theirs to the user's own folder is theirs to change.
  fs::remove_all(dir.path() / "shared/a/databases");
  keep_to_the_user(dir.make_directory("shared/real"));
  dir.write("shared/real/cr.ovdb", "installed");
  fs::path link = dir.path() / "shared/a/databases";
  fs::create_directory_symlink(dir.path() / "shared/real", link);
  ASSERT_EQ(::lchown(link.c_str(), *other, static_cast<gid_t>(-1)), 0);
  resolved = resolve_near(dir.path() / "model", executable);
  EXPECT_EQ(resolved.path, dir.path() / "model/cr.ovdb");
  EXPECT_EQ(resolved.passed_over.back(), passed_over + link.string() + ", a link that belongs to " +
                                              owner_text(*other) + ", neither to you nor to the super-user");

  // The user's own link to the same folder is followed.
  fs::remove(link);
  fs::create_directory_symlink(dir.path() / "shared/real", link);
  resolved = resolve_near(dir.path() / "model", executable);
  EXPECT_EQ(resolved.path, link / "cr.ovdb");
  EXPECT_EQ(resolved.passed_over, (std::vector<std::string>{passed_over + planted.string() + theirs}));
}

// OVM_DATABASES is the user's own choice and is read as it is; what the search near the program
// passed over is said only when the search went on to it.
TEST(DatabaseSearchTrustTest, TheEnvironmentRootIsTakenAsItIs) {
  testing::TempDir dir;
  dir.make_directory("model");
  fs::path env_file = dir.write("env/cr.ovdb", "");
  fs::permissions(dir.path() / "env", fs::perms::all);
  fs::permissions(env_file, fs::perms::all);
  fs::path planted = dir.make_directory("shared/bin/databases");
  fs::permissions(planted, fs::perms::all);
  auto search = [&] { return database_search((dir.path() / "env").string(), dir.path() / "shared/bin/ovm"); };
  ResolvedDatabase resolved = resolve_database_in(dir.path() / "model", "cr.ovdb", search);
  EXPECT_EQ(resolved.path, env_file);
  EXPECT_TRUE(resolved.passed_over.empty());
  resolved = resolve_database_in(dir.path() / "model", "other.ovdb", search);
  EXPECT_EQ(resolved.path, dir.path() / "model/other.ovdb");
  EXPECT_EQ(resolved.passed_over, (std::vector<std::string>{passed_over + planted.string() + ", which others may write to"}));
}

}  // namespace
}  // namespace ovm::engine
