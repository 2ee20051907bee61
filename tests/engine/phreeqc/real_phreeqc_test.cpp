// The backend against the real PHREEQC, named by OVM_TEST_PHREEQC (its databases beside it, as
// its build puts them). Without the variable every test here is skipped, never passed: the
// stand-in tests cover the same code, and these show that the stand-in's picture of the program
// still holds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/phreeqc/phreeqc_run.hpp"
#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

const char* real_phreeqc() {
  const char* path = std::getenv("OVM_TEST_PHREEQC");
  return path != nullptr && *path != '\0' ? path : nullptr;
}

class RealPhreeqcTest : public ::testing::Test {
 protected:
  RealPhreeqcTest()
      : temporary_("TMPDIR", dir_.make_directory("tmp").c_str()),
        no_database_variable_("OVM_PHREEQC_DATABASE", nullptr),
        phreeqc_("OVM_PHREEQC", real_phreeqc()),
        model_(dir_.make_directory("model")) {}

  void SetUp() override {
    if (real_phreeqc() == nullptr) GTEST_SKIP() << "OVM_TEST_PHREEQC names no PHREEQC program";
  }

  // A one-shot backend of the input text, exporting `columns` in order.
  ir::Backend backend(const std::string& name, const std::string& input, const std::vector<std::string>& columns,
                      ir::BackendMode mode = ir::BackendMode::Oneshot) {
    dir_.write("model/" + name + ".pqi", input);
    ir::Backend result{name, ir::BackendKind::Phreeqc, name + ".pqi", std::nullopt, mode, {}};
    for (std::size_t i = 0; i < columns.size(); ++i) {
      result.exports.push_back(ir::BackendExport{columns[i], ir::ParameterId{static_cast<std::uint32_t>(i)}});
    }
    return result;
  }

  // A run far under the limit: none of these inputs takes a second.
  std::variant<BackendResults, EngineError> run(ir::Backend backend) {
    ir::ModelGraph graph;
    graph.backends.push_back(std::move(backend));
    return run_backends_within(graph, model_, std::chrono::milliseconds(30'000));
  }

  testing::TempDir dir_;
  testing::ScopedEnvironment temporary_;
  testing::ScopedEnvironment no_database_variable_;
  testing::ScopedEnvironment phreeqc_;
  fs::path model_;
};

constexpr const char* solution =
    "SOLUTION 1\n  pH 7.0\n  Ca 1.0\n  Cl 2.0\nSELECTED_OUTPUT 1\n  -file real.sel\n  -reset false\n  -pH true\n"
    "  -totals Ca\nEND\n";

TEST_F(RealPhreeqcTest, ASolutionExportsWhatItsSelectedOutputHolds) {
  auto ran = run(backend("water", solution, {"pH", "Ca"}));
  ASSERT_TRUE(std::holds_alternative<BackendResults>(ran)) << std::get<EngineError>(ran).message;
  const BackendResults& done = std::get<BackendResults>(ran);
  ASSERT_EQ(done.values.size(), 2u);
  const auto* ph = std::get_if<BackendExportValue::Oneshot>(&done.values[0].kind);
  const auto* calcium = std::get_if<BackendExportValue::Oneshot>(&done.values[1].kind);
  ASSERT_NE(ph, nullptr);
  ASSERT_NE(calcium, nullptr);
  EXPECT_DOUBLE_EQ(ph->value, 7.0);
  // 1 mmol/kgw as written, given by the program in mol/kgw.
  EXPECT_NEAR(calcium->value, 1e-3, 1e-9);
  ASSERT_EQ(done.runs.size(), 1u);
  EXPECT_EQ(done.runs[0].executable, real_phreeqc());
}

TEST_F(RealPhreeqcTest, AnInputErrorIsRefusedWithTheProgramsOwnLines) {
  auto ran = run(backend("bad", "SOLUTION 1\n  pH seven\nEND\n", {"pH"}));
  ASSERT_TRUE(std::holds_alternative<EngineError>(ran));
  const EngineError& error = std::get<EngineError>(ran);
  EXPECT_EQ(error.code, "OV402");
  EXPECT_NE(error.message.find("ERROR:"), std::string::npos) << error.message;
}

// The program stops at once on an INCLUDE$ file it cannot open, without asking for a name.
TEST_F(RealPhreeqcTest, AMissingIncludedFileEndsTheRunAtOnce) {
  auto started = std::chrono::steady_clock::now();
  auto ran = run(backend("inc", "INCLUDE$ no_such_file.pqi\nSOLUTION 1\nEND\n", {"pH"}));
  ASSERT_TRUE(std::holds_alternative<EngineError>(ran));
  EXPECT_EQ(std::get<EngineError>(ran).code, "OV402") << std::get<EngineError>(ran).message;
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// PHREEQC warns of an element its database lacks and goes on as if it were absent: the run
// hears of it.
TEST_F(RealPhreeqcTest, AWarningOfTheProgramReachesTheRun) {
  auto ran = run(backend("cr", "SOLUTION 1\n    pH 7\n    units umol/kgw\n    Cr(6) 20\nSELECTED_OUTPUT\n"
                               "    -file cr.sel\n    -reset false\nUSER_PUNCH\n    -headings f_HCrO4\n"
                               "10 PUNCH MOL(\"HCrO4-\") / (TOT(\"Cr(6)\") + 1e-30)\nEND\n",
                         {"f_HCrO4"}));
  ASSERT_TRUE(std::holds_alternative<BackendResults>(ran)) << std::get<EngineError>(ran).message;
  const BackendResults& done = std::get<BackendResults>(ran);
  ASSERT_EQ(done.warnings.size(), 1u);
  EXPECT_NE(done.warnings[0].find("Could not find element in database, Cr(6)."), std::string::npos) << done.warnings[0];
}

// Each simulation starts its clock again, so a series of two would run back in time.
TEST_F(RealPhreeqcTest, ASeriesOfTwoSimulationsIsRefused) {
  const std::string simulation =
      "SOLUTION 1\n    pH 7\n    Ca 1\nKINETICS 1\nDecay\n    -formula CaCl2 -1\n    -m0 1\n"
      "    -steps 3600 3600\n";
  auto ran = run(backend("two",
                         "RATES\nDecay\n-start\n10 rate = -1e-6 * TOT(\"Ca\")\n20 moles = rate * TIME\n30 SAVE moles\n"
                         "-end\n" + simulation + "INCREMENTAL_REACTIONS true\nSELECTED_OUTPUT\n    -file two.sel\n"
                         "    -reset false\n    -time true\n    -totals Ca\nEND\n" + simulation + "END\n",
                         {"Ca"}, ir::BackendMode::Series));
  ASSERT_TRUE(std::holds_alternative<EngineError>(ran));
  const EngineError& error = std::get<EngineError>(ran);
  EXPECT_EQ(error.code, "OV402");
  EXPECT_NE(error.message.find("several simulations"), std::string::npos) << error.message;
}

// The output file echoes the input, and prints what USER_PRINT prints: neither is an error.
TEST_F(RealPhreeqcTest, TheWordErrorInATitleOrAPrintIsNoError) {
  auto ran = run(backend("words", "TITLE ERROR estimate of the Ca total\nSOLUTION 1\n    pH 7\n    Ca 1\n"
                                  "SELECTED_OUTPUT\n    -file words.sel\n    -reset false\n    -totals Ca\n"
                                  "USER_PRINT\n10 PRINT \"ERROR estimate: none\"\nEND\n",
                         {"Ca"}));
  ASSERT_TRUE(std::holds_alternative<BackendResults>(ran)) << std::get<EngineError>(ran).message;
  const auto* calcium = std::get_if<BackendExportValue::Oneshot>(&std::get<BackendResults>(ran).values.at(0).kind);
  ASSERT_NE(calcium, nullptr);
  EXPECT_NEAR(calcium->value, 1e-3, 1e-9);
}

// The program punches inf, -inf, nan or -nan where its arithmetic has no finite result: the
// backend's run ends on such a cell of a column the model reads, which it names as written, in
// a one-shot export, a series export and a series' time column alike.
TEST_F(RealPhreeqcTest, ACellWithoutAFiniteNumberEndsTheBackendsRun) {
  struct Case {
    std::string expression;
    std::string written;
  };
  for (const Case& c : {Case{"EXP(1000)", "inf"}, Case{"-EXP(1000)", "-inf"}, Case{"LOG10(TOT(\"Na\"))", "-inf"},
                        Case{"SQRT(-1)", "-nan"}, Case{"-SQRT(-1)", "nan"}}) {
    SCOPED_TRACE(c.expression);
    auto input = [&](const std::string& options, const std::string& headings) {
      return "SOLUTION 1\n    pH 7\nSELECTED_OUTPUT\n    -file cells.sel\n    -reset false\n" + options +
             "USER_PUNCH\n    -headings " + headings + "\n10 PUNCH " + c.expression + ", 7\nEND\n";
    };
    auto refused = [&](const std::variant<BackendResults, EngineError>& ran, const std::string& column) {
      ASSERT_TRUE(std::holds_alternative<EngineError>(ran)) << column;
      EXPECT_EQ(std::get<EngineError>(ran),
                (EngineError{"OV402", "`cells` wrote " + c.written + " in the column `" + column +
                                          "` on line 2 of its selected output; the model reads that column and can "
                                          "use only a finite number"}));
    };
    refused(run(backend("cells", input("", "value seven"), {"seven", "value"})), "value");
    refused(run(backend("cells", input("    -time true\n", "value seven"), {"value"}, ir::BackendMode::Series)),
            "value");
    refused(run(backend("cells", input("", "time seven"), {"seven"}, ir::BackendMode::Series)), "time");
    // A column the model does not read may hold anything.
    auto ran = run(backend("cells", input("", "value seven"), {"seven"}));
    ASSERT_TRUE(std::holds_alternative<BackendResults>(ran)) << std::get<EngineError>(ran).message;
    EXPECT_EQ(std::get<BackendResults>(ran).runs.at(0).exports, (std::map<std::string, double>{{"seven", 7.0}}));
  }
}

// The example's speciation: a database named by the block, found beside the program, and the
// share of Cr(VI) held as HCrO4- that the example's rate constant is scaled by.
TEST_F(RealPhreeqcTest, TheExamplesSpeciationGivesItsShareOfHcro4) {
  ir::Backend speciation{"Speciation", ir::BackendKind::Phreeqc, OVM_EXAMPLES "/cr_speciation.pqi",
                         std::string("minteq.v4.dat"), ir::BackendMode::Oneshot,
                         {ir::BackendExport{"f_HCrO4", ir::ParameterId{0}}}};
  auto ran = run(speciation);
  ASSERT_TRUE(std::holds_alternative<BackendResults>(ran)) << std::get<EngineError>(ran).message;
  const BackendResults& done = std::get<BackendResults>(ran);
  EXPECT_TRUE(done.warnings.empty());
  const auto* share = std::get_if<BackendExportValue::Oneshot>(&done.values.at(0).kind);
  ASSERT_NE(share, nullptr);
  // A share, and near what PHREEQC 3.8.9 gives for this water (0.1431).
  EXPECT_GT(share->value, 0.13);
  EXPECT_LT(share->value, 0.16);
}

}  // namespace
}  // namespace ovm::engine
