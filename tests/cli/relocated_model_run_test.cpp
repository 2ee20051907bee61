// A model built into another folder runs from there with the PHREEQC files beside its source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/build_command.hpp"
#include "cli/run_command.hpp"
#include "engine_test_support.hpp"
#include "read_back.hpp"

namespace ovm::cli {
namespace {

namespace fs = std::filesystem;
namespace support = engine::testing;

// The model is built from "model/" into "elsewhere/out/" and then run from the lowered file there.
// The test passes only if both the PHREEQC input and its database are read from beside the source,
// not from the folder the run starts in.
TEST(RelocatedModelRunTest, PhreeqcInputAndDatabaseBesideTheSourceAreRunFromAnotherFolder) {
  support::TempDir dir;
  // TMPDIR is pointed at a folder inside the test's directory, so scratch files of the run land
  // there and not in the system's temporary folder.
  support::ScopedEnvironment temporary("TMPDIR", dir.make_directory("tmp").c_str());
  // The source's own "local.dat" must be what decides the database, so this variable is given no
  // value for the test.
  support::ScopedEnvironment no_database("OVM_PHREEQC_DATABASE", nullptr);
  fs::path executable = dir.install_phreeqc_stand_in("install/bin/phreeqc");
  support::ScopedEnvironment phreeqc("OVM_PHREEQC", executable.c_str());
  // The folder the model is written to holds files of the same names, which must not be read.
  for (const char* folder : {"model/", "elsewhere/out/"}) {
    // Files of the same name sit in both folders; only the one beside the source may be opened.
    dir.write(std::string(folder) + "local.dat", "a PHREEQC database");
  }
  // The two inputs differ only in the value they print: 0.25 beside the source, 0.5 in the output
  // folder. The rows therefore show which one ran.
  dir.write("model/speciation.pqi", "selected_output s.sel f\nprintf '%12s\\t\\n' 0.25 >> s.sel\n");
  dir.write("elsewhere/out/speciation.pqi", "selected_output s.sel f\nprintf '%12s\\t\\n' 0.5 >> s.sel\n");
  fs::path source = dir.write("model/m.ovm",
                              "PHREEQC Speciation\n    input file \"speciation.pqi\"\n    database \"local.dat\"\n"
                              "    export \"f\" to f\n\nRESERVOIR Tank\n    volume 1 L\n\n"
                              "MODEL Run\n    step 1 s\n    until time >= 1 s\n\nOUTPUT\n    variable f\n");
  std::string lowered = (dir.path() / "elsewhere/out/m.ovmir.json").string();

  std::vector<std::string> build_args{source.string()};
  ConsoleOutcome built = run_on_console(
      [&](Console& c) { return cmd_build(build_args, lowered, sema::Profile::Extended, c); });
  ASSERT_EQ(built.status, 0) << built.err;
  std::vector<std::string> run_args{lowered};
  // With no output named, the results go beside the lowered file, as m.results.json in
  // elsewhere/out.
  ConsoleOutcome ran = run_on_console([&](Console& c) { return cmd_run(run_args, std::nullopt, c); });
  ASSERT_EQ(ran.status, 0) << ran.err;

  nlohmann::json results = nlohmann::json::parse(std::ifstream(dir.path() / "elsewhere/out/m.results.json"));
  // Two rows, at time 0 and at 1 s, each with f = 0.25. A 0.5 would mean the output folder's copy
  // had been read.
  EXPECT_EQ(results["rows"], nlohmann::json::parse("[[0.25], [0.25]]"));
  ASSERT_EQ(results["backends"].size(), 1u);
  fs::path database = results["backends"][0]["database"].get<std::string>();
  // fs::equivalent compares the files themselves, so the recorded path may be relative or spelled
  // another way and still match.
  EXPECT_TRUE(fs::equivalent(database, dir.path() / "model/local.dat")) << database;
}

}  // namespace
}  // namespace ovm::cli
