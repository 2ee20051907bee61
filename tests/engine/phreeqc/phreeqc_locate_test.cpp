/*
 * Checks how the PHREEQC program and its database are found. find_phreeqc_executable takes the
 * OVM_PHREEQC setting as written or, when it is unset, probes phreeqc and phreeqc.exe on PATH.
 * find_phreeqc_database_dir and database_search_folders search upward from the program and, for a
 * link, also from its real path. choose_phreeqc_database picks the database file and reports
 * failures as an EngineError with code OV401 or OV402. PATH and the variables are set through
 * testing::ScopedEnvironment.
 */
#include "engine/phreeqc/phreeqc_locate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// fs::permissions replaces all bits by default, leaving read, write and execute for the owner
// only.
void make_executable(const fs::path& file) { fs::permissions(file, fs::perms::owner_all); }

TEST(FindPhreeqcExecutableTest, TheVariableNamesARegularFileExactlyAsWritten) {
  testing::TempDir dir;
  dir.write("bin/phreeqc", "#!/bin/sh\n");
  // The path keeps its .. and doubled slash, and the result must equal it character for character,
  // unnormalized.
  std::string written = (dir.path() / "bin/../bin//phreeqc").string();
  testing::ScopedEnvironment variable("OVM_PHREEQC", written.c_str());
  std::optional<fs::path> found = find_phreeqc_executable();
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->string(), written);
}

// PATH holds an executable phreeqc.exe and a phreeqc that is not yet executable, so any fallback
// to the probe would show as a found program.
TEST(FindPhreeqcExecutableTest, ASettingThatNamesNothingIsNeverPassedOverForTheProbe) {
  testing::TempDir dir;
  make_executable(dir.write("path/phreeqc.exe", "#!/bin/sh\n"));
  dir.write("path/phreeqc", "#!/bin/sh\n");  // not executable yet
  testing::ScopedEnvironment path("PATH", (dir.path() / "path").c_str());
  struct Case {
    fs::path named;
    std::string why;
  };
  for (const Case& test : {Case{dir.path(), "is a directory"}, Case{dir.path() / "missing", "does not exist"},
                           Case{"/dev/null", "is not a regular file"}}) {
    testing::ScopedEnvironment variable("OVM_PHREEQC", test.named.c_str());
    // Each unusable setting gives nothing, and unusable_setting explains why with the reason given
    // in the case.
    EXPECT_EQ(find_phreeqc_executable(), std::nullopt) << test.named;
    EXPECT_EQ(unusable_setting("OVM_PHREEQC"), "`OVM_PHREEQC` is set to `" + test.named.string() + "`, which " + test.why);
  }
  // Once the variable is unset the probe runs. phreeqc is passed over while it cannot be executed,
  // and the bare name is returned, not a full path. After phreeqc is made executable, it comes
  // before phreeqc.exe.
  testing::ScopedEnvironment variable("OVM_PHREEQC", nullptr);
  EXPECT_EQ(unusable_setting("OVM_PHREEQC"), std::nullopt);
  EXPECT_EQ(find_phreeqc_executable(), fs::path("phreeqc.exe"));
  make_executable(dir.path() / "path/phreeqc");
  EXPECT_EQ(find_phreeqc_executable(), fs::path("phreeqc"));
}

TEST(FindPhreeqcExecutableTest, NothingWhenNeitherNameStarts) {
  testing::TempDir dir;
  // Both the setting and PATH point into an empty directory.
  testing::ScopedEnvironment variable("OVM_PHREEQC", (dir.path() / "phreeqc").c_str());
  testing::ScopedEnvironment path("PATH", dir.path().c_str());
  EXPECT_EQ(find_phreeqc_executable(), std::nullopt);
}

TEST(FindPhreeqcExecutableTest, AVariableThatIsNotUtf8IsPassedOver) {
  testing::TempDir dir;
  // The byte 0xFF makes the name invalid UTF-8; the file exists, yet nothing is found.
  fs::path odd = dir.write("ph\xFF", "#!/bin/sh\n");
  testing::ScopedEnvironment variable("OVM_PHREEQC", odd.c_str());
  testing::ScopedEnvironment path("PATH", dir.path().c_str());
  EXPECT_EQ(find_phreeqc_executable(), std::nullopt);
}

// From a/b/c/d the folders searched are d, c, b and a; dir itself, above a, is the fifth and lies
// outside the search. The nearest database wins, a file named database is skipped, and the
// executable need not exist.
TEST(FindPhreeqcDatabaseDirTest, SearchesTheExecutablesDirectoryAndThreeAncestors) {
  testing::TempDir dir;
  fs::path executable = dir.path() / "a/b/c/d/phreeqc";
  EXPECT_EQ(find_phreeqc_database_dir(executable), std::nullopt);
  dir.make_directory("database");  // the fifth directory up is too far
  EXPECT_EQ(find_phreeqc_database_dir(executable), std::nullopt);
  dir.make_directory("a/database");
  EXPECT_EQ(find_phreeqc_database_dir(executable), dir.path() / "a/database");
  dir.make_directory("a/b/c/database");
  EXPECT_EQ(find_phreeqc_database_dir(executable), dir.path() / "a/b/c/database");
  dir.write("a/b/c/d/database", "a file, not a directory");
  EXPECT_EQ(find_phreeqc_database_dir(executable), dir.path() / "a/b/c/database");
}

// `make install` puts the program in PREFIX/bin and the databases in
// PREFIX/share/doc/phreeqc/database; a program found on PATH is looked for where it lies.
TEST(FindPhreeqcDatabaseDirTest, AUnixInstallIsFoundBesideItsBinDirectory) {
  testing::TempDir dir;
  fs::path executable = dir.write("usr/local/bin/phreeqc", "#!/bin/sh\n");
  fs::path databases = dir.make_directory("usr/local/share/doc/phreeqc/database");
  EXPECT_EQ(find_phreeqc_database_dir(executable), databases);
  // The bare name is resolved through PATH, where /nowhere is tried first, to the program in
  // usr/local/bin.
  testing::ScopedEnvironment path("PATH", ("/nowhere:" + executable.parent_path().string()).c_str());
  EXPECT_EQ(find_phreeqc_database_dir("phreeqc"), databases);
  // A folder "database" beside the program comes first at each level.
  fs::path beside = dir.make_directory("usr/local/bin/database");
  EXPECT_EQ(find_phreeqc_database_dir("phreeqc"), beside);
}

// A link on PATH to the program in its own distribution: the databases lie beside the
// program, not beside the link.
TEST(FindPhreeqcDatabaseDirTest, AProgramReachedThroughALinkIsAlsoSearchedBesideItsRealPath) {
  // database_search_folders lists the link's four levels first, then the canonical program's
  // levels up to real. real is left out when it equals the temporary directory already listed, and
  // differs when that directory is reached through a link.
  testing::TempDir dir;
  fs::path program = dir.write("opt/phreeqc-3.8.9/bin/phreeqc", "#!/bin/sh\n");
  fs::path link = dir.path() / "usr/local/bin/phreeqc";
  dir.make_directory("usr/local/bin");
  fs::create_symlink(program, link);
  fs::path real = fs::canonical(dir.path());
  std::vector<fs::path> folders = {dir.path() / "usr/local/bin", dir.path() / "usr/local", dir.path() / "usr",
                                   dir.path(), real / "opt/phreeqc-3.8.9/bin", real / "opt/phreeqc-3.8.9", real / "opt"};
  if (real != dir.path()) folders.push_back(real);
  EXPECT_EQ(database_search_folders(link), folders);
  // Nothing is found until the distribution holds a database folder. That folder is then found
  // both through the link and through PATH.
  EXPECT_EQ(find_phreeqc_database_dir(link), std::nullopt);
  fs::path databases = dir.make_directory("opt/phreeqc-3.8.9/database");
  EXPECT_EQ(find_phreeqc_database_dir(link), databases);
  testing::ScopedEnvironment path("PATH", link.parent_path().c_str());
  EXPECT_EQ(find_phreeqc_database_dir("phreeqc"), databases);
  // What lies beside the link still comes first.
  fs::path beside = dir.make_directory("usr/local/share/doc/phreeqc/database");
  EXPECT_EQ(find_phreeqc_database_dir("phreeqc"), beside);
  // A program that is no link is searched from where it lies only.
  EXPECT_EQ(database_search_folders(program).size(), 4u);
}

TEST(FindPhreeqcDatabaseDirTest, ABareNameLooksOnlyInTheCurrentDirectory) {
  testing::ScopedEnvironment path("PATH", "/nowhere");
  // The test runs where no "database" directory is expected; a root path stops at the root.
  EXPECT_EQ(find_phreeqc_database_dir("/phreeqc"), std::nullopt);
  std::error_code error;
  if (fs::is_directory("database", error)) GTEST_SKIP() << "the current directory holds a database directory";
  EXPECT_EQ(find_phreeqc_database_dir("phreeqc"), std::nullopt);
  // A bare name that is not on PATH is searched only in the empty path, meaning the current
  // directory.
  EXPECT_EQ(database_search_folders("phreeqc"), std::vector<fs::path>{fs::path()});
}

// A relative base is itself joined to the current directory, and no base at all means the current
// directory; an absolute argument is kept as it is.
TEST(AbsolutePathTest, JoinsRelativePathsToTheBaseAndTheCurrentDirectory) {
  fs::path current = fs::current_path();
  EXPECT_EQ(absolute_path(fs::path("/models"), "/data/in.pqi"), fs::path("/data/in.pqi"));
  EXPECT_EQ(absolute_path(fs::path("/models"), "in.pqi"), fs::path("/models/in.pqi"));
  EXPECT_EQ(absolute_path(fs::path("models"), "sub/in.pqi"), current / "models/sub/in.pqi");
  EXPECT_EQ(absolute_path(std::nullopt, "in.pqi"), current / "in.pqi");
}

// dir_ is declared first so it is built before executable_ and model_, whose initializers use it;
// members are built in declaration order. The executable is never created, and
// OVM_PHREEQC_DATABASE is unset for every test.
class ChoosePhreeqcDatabaseTest : public ::testing::Test {
 protected:
  ChoosePhreeqcDatabaseTest()
      : no_database_variable_("OVM_PHREEQC_DATABASE", nullptr),
        executable_(dir_.path() / "install/bin/phreeqc"),
        model_(dir_.make_directory("model")) {}

  // Only the database name varies; the other backend fields are fixed.
  std::variant<fs::path, EngineError> choose(std::optional<std::string> name) {
    ir::Backend backend{"eq", ir::BackendKind::Phreeqc, "in.pqi", std::move(name), ir::BackendMode::Oneshot, {}};
    return choose_phreeqc_database(backend, model_, executable_);
  }

  testing::TempDir dir_;
  testing::ScopedEnvironment no_database_variable_;
  fs::path executable_;
  fs::path model_;
};

TEST_F(ChoosePhreeqcDatabaseTest, ABareNameIsTakenNearTheExecutableBeforeBesideTheModel) {
  dir_.write("model/llnl.dat", "model");
  // While only the model holds the file, it comes from there. Once install/database, near the
  // executable, holds a copy, that copy takes precedence.
  EXPECT_EQ(std::get<fs::path>(choose("llnl.dat")), model_ / "llnl.dat");
  dir_.write("install/database/llnl.dat", "near");
  EXPECT_EQ(std::get<fs::path>(choose("llnl.dat")), dir_.path() / "install/database/llnl.dat");
}

TEST_F(ChoosePhreeqcDatabaseTest, ANameWithADirectoryPartIsTakenFromTheModel) {
  dir_.write("install/database/llnl.dat", "near");
  dir_.write("model/llnl.dat", "model");
  // A leading ./ or a backslash counts as a directory part, so only the model is looked in. The
  // copy near the executable is ignored, and the error names no database folder.
  EXPECT_EQ(std::get<fs::path>(choose("./llnl.dat")), model_ / "./llnl.dat");
  EXPECT_EQ(std::get<EngineError>(choose("dbs\\llnl.dat")),
            (EngineError{"OV402", (model_ / "dbs\\llnl.dat").string() + " does not exist"}));
}

// A bare name missing from both places names both.
TEST_F(ChoosePhreeqcDatabaseTest, ANamedDatabaseMustExist) {
  // A directory named dir.dat does not count as the file. Without a database folder near the
  // executable, the message says so; once install/database exists, the message names that folder
  // instead.
  dir_.make_directory("model/dir.dat");
  std::string no_folder = ", and no database folder is near " + executable_.string();
  EXPECT_EQ(std::get<EngineError>(choose("missing.dat")),
            (EngineError{"OV402", (model_ / "missing.dat").string() + " does not exist" + no_folder}));
  EXPECT_EQ(std::get<EngineError>(choose("dir.dat")),
            (EngineError{"OV402", (model_ / "dir.dat").string() + " does not exist" + no_folder}));
  dir_.write("install/database/phreeqc.dat", "near");
  EXPECT_EQ(std::get<EngineError>(choose("missing.dat")),
            (EngineError{"OV402", (model_ / "missing.dat").string() + " does not exist, and PHREEQC's " +
                                      (dir_.path() / "install/database").string() + " holds no missing.dat either"}));
}

TEST_F(ChoosePhreeqcDatabaseTest, WithoutANameTheVariableComesBeforeTheDefaultFile) {
  fs::path install = dir_.path() / "install";
  // With no folder, the error lists the four folders searched, from install/bin up to the parent
  // of dir_. A folder without phreeqc.dat gives a shorter error, and a phreeqc.dat there then
  // becomes the default.
  EXPECT_EQ(std::get<EngineError>(choose(std::nullopt)),
            (EngineError{"OV401", "no PHREEQC database found near " + executable_.string() +
                                      ": looked for database and share/doc/phreeqc/database in " +
                                      (install / "bin").string() + ", " + install.string() + ", " +
                                      dir_.path().string() + ", " + dir_.path().parent_path().string() +
                                      "; name one in the model or set OVM_PHREEQC_DATABASE"}));
  dir_.make_directory("install/database");
  EXPECT_EQ(std::get<EngineError>(choose(std::nullopt)),
            (EngineError{"OV401", "no PHREEQC database found near " + executable_.string() + ": " +
                                      (install / "database").string() +
                                      " holds no phreeqc.dat; name one in the model or set OVM_PHREEQC_DATABASE"}));
  dir_.write("install/database/phreeqc.dat", "default");
  EXPECT_EQ(std::get<fs::path>(choose(std::nullopt)), dir_.path() / "install/database/phreeqc.dat");
  fs::path chosen = dir_.write("chosen.dat", "chosen");
  std::string written = (dir_.path() / "model/../chosen.dat").string();
  // The variable overrides the default file, and its path comes back as written, .. included.
  testing::ScopedEnvironment variable("OVM_PHREEQC_DATABASE", written.c_str());
  EXPECT_EQ(std::get<fs::path>(choose(std::nullopt)).string(), written);
  // A variable naming no file is an error, never passed over for the default file.
  fs::path none = dir_.path() / "none.dat";
  testing::ScopedEnvironment missing("OVM_PHREEQC_DATABASE", none.c_str());
  EXPECT_EQ(std::get<EngineError>(choose(std::nullopt)),
            (EngineError{"OV401", "`OVM_PHREEQC_DATABASE` is set to `" + none.string() +
                                      "`, which does not exist; set it to a PHREEQC database file or unset it"}));
}

}  // namespace
}  // namespace ovm::engine
