// The real ovm binary, copied under a shared folder, looks for a database the model names by a
// bare name in a "databases" folder near it: one planted there by another user, or open to
// others' writing, is passed over and the run and its results say so.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string planted_database =
    "[database]\nname = \"planted\"\n[[standard]]\ncitation = \"Planted\"\nname = \"P\"\nratio = \"53Cr/52Cr\"\n"
    "value = 0.5\n";

class DatabaseSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("ovm-database-search-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(work_);
    fs::create_directories(work_ / "shared/bin");
    fs::create_directories(work_ / "model");
    fs::copy_file(OVM_BINARY, work_ / "shared/bin/ovm");
    fs::copy_file(fs::path(OVM_DATABASE_SEARCH_MODEL) / "m.ovmir.json", work_ / "model/m.ovmir.json");
    databases_ = work_ / "shared/databases";
    fs::create_directories(databases_);
    std::ofstream(databases_ / "cr.ovdb") << planted_database;
    fs::permissions(databases_ / "cr.ovdb", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                                fs::perms::others_read);
  }
  void TearDown() override { fs::remove_all(work_); }

  // Runs the copy of ovm on the model, OVM_DATABASES unset; its exit status.
  int run() {
    std::string command = "cd '" + work_.string() + "' && env -u OVM_DATABASES shared/bin/ovm run model/m.ovmir.json"
                          " >stdout.txt 2>stderr.txt </dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string stderr_text() const { return read_file(work_ / "stderr.txt"); }
  std::string results() const { return read_file(work_ / "model/m.results.json"); }

  fs::path work_;
  fs::path databases_;
};

// The folder is read while it is the user's alone; open to all, it is passed over, and the run
// fails for want of the database rather than taking the planted standard.
TEST_F(DatabaseSearchTest, AFolderOthersMayWriteToIsPassedOver) {
  fs::permissions(databases_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(run(), 0) << stderr_text();
  EXPECT_EQ(stderr_text(), "[OV000] standard for 53Cr/52Cr taken from Planted (planted)\n");

  fs::permissions(databases_, fs::perms::all | fs::perms::sticky_bit);
  EXPECT_EQ(run(), 1);
  std::string passed_over =
      "the search for a database near the program passed over " + databases_.string() + ", which others may write to";
  std::string missing = "model/cr.ovdb: ";
  EXPECT_TRUE(stderr_text().starts_with("[OV111] " + passed_over + "\n[OV105] " + missing)) << stderr_text();
  EXPECT_NE(results().find("\"message\": \"" + passed_over + "\""), std::string::npos) << results();
  EXPECT_EQ(results().find("Planted"), std::string::npos);
}

// A database file of the user's folder that others may write to is passed over too.
TEST_F(DatabaseSearchTest, ADatabaseFileOthersMayWriteToIsPassedOver) {
  fs::permissions(databases_, fs::perms::owner_all);
  fs::permissions(databases_ / "cr.ovdb", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
  EXPECT_EQ(run(), 1);
  EXPECT_TRUE(stderr_text().starts_with("[OV111] the search for a database near the program passed over " +
                                        (databases_ / "cr.ovdb").string() + ", which others may write to\n[OV105] "))
      << stderr_text();
}

// Planted by another user: passed over however it is opened.
TEST_F(DatabaseSearchTest, AFolderAnotherUserOwnsIsPassedOver) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the super-user can give a folder to another user";
  struct passwd* nobody = ::getpwnam("nobody");
  uid_t other = nobody != nullptr ? nobody->pw_uid : 65534;
  fs::permissions(databases_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(::chown(databases_.c_str(), other, static_cast<gid_t>(-1)), 0);
  EXPECT_EQ(run(), 1);
  std::string owner = nobody != nullptr ? "user " + std::string(nobody->pw_name) : "user id 65534";
  EXPECT_TRUE(stderr_text().starts_with("[OV111] the search for a database near the program passed over " +
                                        databases_.string() + ", which belongs to " + owner +
                                        ", neither to you nor to the super-user\n[OV105] "))
      << stderr_text();
  EXPECT_EQ(results().find("Planted"), std::string::npos);
}

}  // namespace
