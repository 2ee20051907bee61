// The example models give the results their closed forms predict.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/simulation/run_model.hpp"
#include "engine_test_support.hpp"
#include "lower_test_support.hpp"

namespace ovm::engine {
namespace {

std::filesystem::path examples_folder() {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "examples";
}

double cell(const ir::ResultsRow& row, std::size_t column) {
  EXPECT_LT(column, row.size());
  if (column >= row.size() || !row[column]) {
    ADD_FAILURE() << "no value in column " << column;
    return std::nan("");
  }
  return *row[column];
}

// First-order reduction, k = 0.05 1/d, of 20 umol/kgw Cr(VI) at +0.5 permil with epsilon
// -3.4 permil: the Cr(VI) left at f = exp(-k t) is at (0.5 + 1000) f^(alpha - 1) - 1000, and
// the Cr(III) made so far holds the rest of the chromium and its isotopes.
TEST(ExampleResultsTest, RayleighReductionFollowsTheRayleighCurve) {
  ir::ModelGraph graph = ir::testing::lower_example("cr_reduction_rayleigh.ovm", sema::Profile::Core);
  ir::ResultsFile results = run_model(std::move(graph), std::nullopt);
  ASSERT_EQ(results.columns.size(), 4u);
  std::vector<ir::ResultsRow> rows = ir::table_rows(results.rows);
  ASSERT_GT(rows.size(), 40u);
  const double k = 0.05 / 86400;
  const double alpha = 1 - 3.4 / 1000;
  for (const ir::ResultsRow& row : rows) {
    double t = cell(row, 0);
    double f = std::exp(-k * t);
    EXPECT_NEAR(cell(row, 1), 20e-6 * f, 1e-15) << "at " << t;
    double remaining = (0.5 + 1000) * std::pow(f, alpha - 1) - 1000;
    EXPECT_NEAR(cell(row, 2), remaining, 1e-9) << "at " << t;
    if (f == 1) {
      EXPECT_FALSE(row[3]) << "no Cr(III) is made yet, so it has no delta";
      continue;
    }
    double made = (0.5 - remaining * f) / (1 - f);
    EXPECT_NEAR(cell(row, 3), made, 1e-6) << "at " << t;
  }
  // Heavier as it is consumed, to the stop at 2 umol/kgw (f = 0.1): about +8.3 permil.
  EXPECT_GT(cell(rows.back(), 2), 8.0);
  EXPECT_LT(cell(rows.back(), 3), 0.5);
}

// 30 % river water (1.2 ug/L at +0.9 permil) and 70 % seawater (0.2 ug/L at +1.3 permil).
TEST(ExampleResultsTest, TwoSourceMixingIsTheWeightedMixture) {
  ir::ModelGraph graph = ir::testing::lower_example("two_source_mixing.ovm", sema::Profile::Core);
  ir::ResultsFile results = run_model(std::move(graph), std::nullopt);
  std::vector<ir::ResultsRow> rows = ir::table_rows(results.rows);
  ASSERT_FALSE(rows.empty());
  const ir::ResultsRow& last = rows.back();
  double amount = 0.3 * 1.2 + 0.7 * 0.2;  // ug/L
  EXPECT_NEAR(cell(last, 0), amount * 1e-3, 1e-15);
  EXPECT_NEAR(cell(last, 1), (0.3 * 1.2 * 0.9 + 0.7 * 0.2 * 1.3) / amount, 1e-9);
}

// The rate constant is k(HCrO4-) = 0.35 1/d times the HCrO4- share PHREEQC 3.8.9 gives with
// minteq.v4.dat for the example's input (0.1431); the stand-in writes that selected output.
TEST(ExampleResultsTest, SpeciationFromPhreeqcSetsTheRateOfTheRayleighReduction) {
  testing::TempDir dir;
  testing::ScopedEnvironment temporary("TMPDIR", dir.make_directory("tmp").c_str());
  testing::ScopedEnvironment no_database("OVM_PHREEQC_DATABASE", nullptr);
  std::filesystem::path executable = dir.install_phreeqc_stand_in("install/bin/phreeqc");
  testing::ScopedEnvironment phreeqc("OVM_PHREEQC", executable.c_str());
  dir.write("install/database/minteq.v4.dat", "stands in for the database");
  dir.write("model/cr_speciation.pqi",
            "selected_output cr_speciation.sel f_HCrO4\nprintf '%12s\\t\\n' 1.4310e-01 >> cr_speciation.sel\n");

  ir::ModelGraph graph = ir::testing::lower_example("cr_reduction_speciation.ovm", sema::Profile::Extended);
  ir::ResultsFile results = run_model(std::move(graph), dir.path() / "model");
  EXPECT_TRUE(results.diagnostics.empty());
  ASSERT_EQ(results.backends.size(), 1u);
  EXPECT_EQ(results.backends[0].exports, (std::map<std::string, double>{{"f_HCrO4", 0.1431}}));
  ASSERT_EQ(results.columns.size(), 5u);
  std::vector<ir::ResultsRow> rows = ir::table_rows(results.rows);
  ASSERT_GT(rows.size(), 40u);
  const double k = 0.35 * 0.1431 / 86400;
  const double alpha = 1 - 3.4 / 1000;
  for (const ir::ResultsRow& row : rows) {
    double t = cell(row, 0);
    double f = std::exp(-k * t);
    EXPECT_NEAR(cell(row, 1), k, 1e-18) << "at " << t;
    EXPECT_NEAR(cell(row, 2), 20e-6 * f, 1e-15) << "at " << t;
    EXPECT_NEAR(cell(row, 3), (0.5 + 1000) * std::pow(f, alpha - 1) - 1000, 1e-9) << "at " << t;
  }
  // The run ends at the first step below 2 umol/kgw.
  EXPECT_LT(cell(rows.back(), 2), 2e-6);
  EXPECT_GE(cell(rows[rows.size() - 2], 2), 2e-6);
}

// The model states neither the standard nor the factor: cr_isotopes.ovdb gives NIST979 and,
// of its two reduction entries both measured below the model's pH 7.8, the one naming the
// reactant, product and regime (epsilon -3.4 permil, not the generic -2.0), with a warning.
TEST(ExampleResultsTest, DatabaseGivesTheStandardAndTheMostSpecificFactorWithItsWarning) {
  ir::ModelGraph graph = ir::testing::lower_example("cr_reduction_database.ovm", sema::Profile::Core);
  ir::ResultsFile results = run_model(std::move(graph), examples_folder());
  std::vector<ir::ResultsDiagnostic> expected{
      {"OV000", ir::ResultsSeverity::Note, "Reduction on 53Cr/52Cr: factor from Kinetic Cr(VI) reduction series"},
      {"OV300", ir::ResultsSeverity::Warning,
       "Reduction on 53Cr/52Cr: `Kinetic Cr(VI) reduction series` was measured within 288.15 to 298.15 K, pH 6 "
       "to 7.5 and is applied outside it"},
      {"OV000", ir::ResultsSeverity::Note, "standard for 53Cr/52Cr taken from NIST SRM 979 certificate (cr_isotopes)"}};
  EXPECT_EQ(results.diagnostics, expected);
  ASSERT_EQ(results.columns.size(), 3u);
  std::vector<ir::ResultsRow> rows = ir::table_rows(results.rows);
  ASSERT_GT(rows.size(), 10u);
  const double k = 0.05 / 86400;
  const double alpha = 1 - 3.4 / 1000;
  for (const ir::ResultsRow& row : rows) {
    double t = cell(row, 0);
    double f = std::exp(-k * t);
    EXPECT_NEAR(cell(row, 1), 20e-6 * f, 1e-15) << "at " << t;
    EXPECT_NEAR(cell(row, 2), (0.5 + 1000) * std::pow(f, alpha - 1) - 1000, 1e-9) << "at " << t;
  }
  // The run ends at the first step below 10 umol/kgw (f = 0.5): about +2.9 permil.
  EXPECT_LT(cell(rows.back(), 1), 10e-6);
  EXPECT_GE(cell(rows[rows.size() - 2], 1), 10e-6);
}

// Majoube's 1000 ln alpha(liquid/vapour) = 1137000 / T^2 - 415.6 / T - 2.0667 at 20 C: the
// vapour is lighter by its opposite. 60 % of the lake evaporates (f = 0.4) from -5 permil.
TEST(ExampleResultsTest, LakeEvaporationFollowsTheRayleighCurveOfItsTemperature) {
  ir::ModelGraph graph = ir::testing::lower_example("lake_evaporation.ovm", sema::Profile::Core);
  ir::ResultsFile results = run_model(std::move(graph), std::nullopt);
  EXPECT_TRUE(results.diagnostics.empty());
  std::vector<ir::ResultsRow> rows = ir::table_rows(results.rows);
  ASSERT_EQ(rows.size(), 2u) << "an extent run records its first and last states";
  const double t = 293.15;
  const double alpha = std::exp(-(1137000 / (t * t) - 415.6 / t - 2.0667) / 1000);
  const double f = 0.4;
  double water = (-5 + 1000) * std::pow(f, alpha - 1) - 1000;
  EXPECT_NEAR(cell(rows.back(), 0), 55.5 * f, 1e-12);
  EXPECT_NEAR(cell(rows.back(), 1), water, 1e-9);
  EXPECT_NEAR(cell(rows.back(), 2), (-5 - f * water) / (1 - f), 1e-9);
}

}  // namespace
}  // namespace ovm::engine
