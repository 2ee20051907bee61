/*
 * Runs whole models through run_model and checks the ResultsFile it returns: identity, columns,
 * rows, diagnostics and the backend runs. Each test gets its own temporary directory with TMPDIR
 * pointed into it and the two database variables unset. OVM_PHREEQC names a script installed as
 * phreeqc beside a default database, and the models live in the "model" subdirectory. tank_model
 * builds the base model, and helpers add recorded parameters, backends whose input script the
 * installed executable runs, and .ovdb database files that give standards. The tests pin the order
 * in which diagnostics appear, and check that a failed run keeps exactly one error (via
 * only_error) but still lists the backends that ran before it failed.
 */
#include "engine/simulation/run_model.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine_test_support.hpp"

namespace ovm::engine {
namespace {

namespace fs = std::filesystem;

// A 64-character hex string passed in as the model's source digest, expected back unchanged in
// results.model.
const std::string digest(64, 'a');
// The single warning that a successful run of tank_model gives, because its reduction has a rate
// of 0.
const ir::ResultsDiagnostic reduction_idle{"OV306", ir::ResultsSeverity::Warning,
                                           "`reduction` moved nothing in the whole run"};

// A model run in a directory of its own, with the PHREEQC stand-in script installed beside a
// default database and no isotope database on the search path.
class RunModelTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, not in the order of this list. The declarations put
  // dir_ first because every other member uses it, and phreeqc_ last so that OVM_PHREEQC is set
  // only once the executable exists. Reordering the field declarations would change this.
  RunModelTest()
      : temporary_("TMPDIR", dir_.make_directory("tmp").c_str()),
        no_database_variable_("OVM_PHREEQC_DATABASE", nullptr),
        no_databases_("OVM_DATABASES", nullptr),
        executable_(dir_.install_phreeqc_stand_in("install/bin/phreeqc")),
        database_(dir_.write("install/database/phreeqc.dat", "abc")),
        model_directory_(dir_.make_directory("model")),
        phreeqc_("OVM_PHREEQC", executable_.c_str()) {}

  // Reservoir "tank" holds 8 of Cr(VI) whose 53Cr/52Cr ratio is written twice, 0.5 and then
  // 0.375, against a standard of 0.25. A reduction of rate 0 runs in 30 s steps to 60 s, so a
  // run that ends says it moved nothing (reduction_idle); the outputs are the clock, the amount
  // and the pool's delta.
  static ir::ModelGraph tank_model() {
    ir::ModelGraph model;
    model.provenance.ir_version = "1.3";
    model.provenance.source_path = "tank.ovm";
    model.provenance.source_sha256 = digest;
    model.species = {ir::Species{0, "Cr(VI)", "Cr"}, ir::Species{1, "Cr(III)", "Cr"}};
    // The standard of 0.25 is what the pool's ratios are divided by to get deltas.
    model.isotopes.push_back(ir::IsotopeSystem{0, "53Cr/52Cr", "Cr", 53, 52, ir::Standard{"SRM979", 0.25, {}}, false, std::nullopt});
    ir::Reservoir tank;
    tank.name = "tank";
    // Species 0 is held as a molality of 8 and has two composition entries for isotope system 0.
    // The later one, 0.375, is the one the delta is computed from.
    tank.pools.push_back(ir::Pool{0, ir::Amount{ir::Amount::Molality{8}}, {{0, 0.5}, {0, 0.375}}, {}});
    model.reservoirs.push_back(tank);
    ir::Process reduction;
    reduction.name = "reduction";
    // Moves Cr(VI) (species 0) into Cr(III) (species 1) by reduction.
    reduction.kind.kind = ir::ProcessKind::Transfer{0, 1, ir::Mechanism::Reduction};
    reduction.from = 0;
    reduction.kinetics = ir::Kinetics{ir::RateLaw{ir::RateLaw::FirstOrder{ir::constant_expr(0)}}};
    model.processes.push_back(std::move(reduction));
    ir::Simulation simulation;
    simulation.name = "run";
    simulation.reservoirs = {0};
    simulation.processes = {0};
    simulation.step_seconds = 30;
    // With 30 s steps, stopping once time is at least 60 gives exactly three rows: 0, 30 and 60.
    simulation.stop = ir::StopCondition{{}, ir::Comparison::GreaterEqual, 60, std::nullopt};
    model.simulation = simulation;
    // Three outputs, so three columns: time, amount and delta, in that order.
    model.outputs = {ir::Output{{ir::Variable::Time{}}, "time"}, ir::Output{{ir::Variable::Amount{0, 0}}, "tank.Cr(VI)"},
                     ir::Output{{ir::Variable::PoolComposition{0, 0, 0}}, "tank.Cr(VI).d53Cr"}};
    return model;
  }

  // Adds a model-wide parameter without value, recorded as the last output, and returns its id.
  static ir::ParameterId add_recorded_parameter(ir::ModelGraph& model, const std::string& name) {
    // The id is the parameter's index in the list, so ids stay equal to indexes as long as
    // parameters are only appended. The new output goes last, so in BackendValuesFeedTheParameters
    // "ca" becomes the fourth column and "mg" the fifth.
    ir::ParameterId id{static_cast<std::uint32_t>(model.parameters.size())};
    model.parameters.push_back(ir::Parameter{id, name, std::nullopt, std::nullopt, {}});
    model.outputs.push_back(ir::Output{{ir::Variable::Parameter{id}}, name});
    return id;
  }

  // A backend whose input file, run by the stand-in, holds `script`; it exports Ca into `into`.
  ir::Backend backend(const std::string& name, const std::string& script, ir::ParameterId into,
                      ir::BackendMode mode = ir::BackendMode::Oneshot) {
    // The script is written under model/, and the Backend refers to it by a path relative to the
    // model directory. Its export map sends the backend's "Ca" value into the given parameter.
    dir_.write("model/" + name + ".pqi", script);
    return ir::Backend{name, ir::BackendKind::Phreeqc, name + ".pqi", std::nullopt, mode, {{"Ca", into}}};
  }

  // The tank model without its standard, naming the database "cr.ovdb" that holds `database_text`.
  ir::ModelGraph tank_model_reading(const std::string& database_text) {
    dir_.write("model/cr.ovdb", database_text);
    ir::ModelGraph model = tank_model();
    // The database is named by a path relative to the model directory.
    model.provenance.databases.push_back(ir::DatabaseRef{"cr.ovdb", std::nullopt, std::nullopt});
    // Removing the declared standard leaves the database as the only place a standard can come
    // from.
    model.isotopes[0].standard.reset();
    return model;
  }

  // Every run resolves relative paths, such as .pqi scripts and .ovdb files, against
  // model_directory_.
  ir::ResultsFile run(ir::ModelGraph model) { return run_model(std::move(model), model_directory_); }

  testing::TempDir dir_;
  testing::ScopedEnvironment temporary_;
  testing::ScopedEnvironment no_database_variable_;
  testing::ScopedEnvironment no_databases_;
  fs::path executable_;
  fs::path database_;
  fs::path model_directory_;
  // Set last, once executable_ exists. PhreeqcIsACapabilityOnlyWithAnExecutable shows that
  // unsetting this variable is enough to make the capability disappear.
  testing::ScopedEnvironment phreeqc_;
};

// The one error diagnostic of a failed run, after checking that nothing else of the run is there.
ir::ResultsDiagnostic only_error(const ir::ResultsFile& results) {
  EXPECT_EQ(results.format_version, "1.1");
  EXPECT_EQ(results.engine, (ir::ResultsEngine{"ovm-engine", "0.1.0"}));
  EXPECT_TRUE(results.columns.empty());
  EXPECT_EQ(results.rows.rows, 0u);
  // When there is not exactly one diagnostic, a default diagnostic is returned, so the caller's
  // own comparison fails as well.
  if (results.diagnostics.size() != 1) {
    ADD_FAILURE() << results.diagnostics.size() << " diagnostics";
    return {};
  }
  EXPECT_EQ(results.diagnostics[0].severity, ir::ResultsSeverity::Error);
  EXPECT_EQ(results.diagnostics[0].at_row, std::nullopt);
  return results.diagnostics[0];
}

// Builds the text of a database file with a name and one [[standard]] entry. std::to_string writes
// six decimals, so 0.25 appears as 0.250000.
std::string ovdb_standard(const std::string& database, const std::string& citation, const std::string& ratio,
                          double value) {
  return "[database]\nname = \"" + database + "\"\n[[standard]]\ncitation = \"" + citation +
         "\"\nname = \"n\"\nratio = \"" + ratio + "\"\nvalue = " + std::to_string(value) + "\n";
}

TEST_F(RunModelTest, AModelWithItsStandardsRunsToItsResults) {
  ir::ResultsFile results = run(tank_model());
  EXPECT_EQ(results.format_version, "1.1");
  EXPECT_EQ(results.model, (ir::ResultsModel{"1.3", "tank.ovm", digest, "run"}));
  ASSERT_EQ(results.columns.size(), 3u);
  EXPECT_EQ(results.columns[2].name, "tank.Cr(VI).d53Cr");
  // The later composition sets the delta: (0.375 / 0.25 - 1) x 1000.
  EXPECT_EQ(ir::table_rows(results.rows), (std::vector<ir::ResultsRow>{{0, 8, 500}, {30, 8, 500}, {60, 8, 500}}));
  // The reduction moves nothing and there are no backends, so the only diagnostic is the idle
  // warning and no backend run is listed.
  EXPECT_EQ(results.diagnostics, (std::vector<ir::ResultsDiagnostic>{reduction_idle}));
  EXPECT_TRUE(results.backends.empty());
}

TEST_F(RunModelTest, StandardsTakenFromDatabasesAreNotedAfterTheOtherDiagnostics) {
  ir::ModelGraph model = tank_model_reading(ovdb_standard("crdb", "Cr standard", "53Cr/52Cr", 0.25) +
                                                          "[[standard]]\ncitation = \"Fe standard\"\nname = \"IRMM\"\n"
                                                          "ratio = \"56Fe/54Fe\"\nvalue = 15.7\n");
  // The Fe system is used by no pool but still needs a standard; here the database's second entry
  // supplies it.
  model.isotopes.push_back(ir::IsotopeSystem{1, "56Fe/54Fe", "Fe", 56, 54, std::nullopt, false, std::nullopt});
  // An extent in a time-driven run makes the simulation warn.
  model.processes[0].extent = ir::constant_expr(0.5);
  ir::ResultsFile results = run(std::move(model));
  // The Cr standard read from the database is the same 0.25, so the last row matches the one in
  // the model that declares it directly.
  EXPECT_EQ(ir::table_rows(results.rows).back(), (ir::ResultsRow{60, 8, 500}));
  // Expected order: the extent warning first, then the idle warning, then one note per standard
  // taken from a database, in isotope system order.
  ASSERT_EQ(results.diagnostics.size(), 4u);
  EXPECT_EQ(results.diagnostics[0].code, "OV306");
  EXPECT_EQ(results.diagnostics[1], reduction_idle);
  EXPECT_EQ(results.diagnostics[2], (ir::ResultsDiagnostic{"OV000", ir::ResultsSeverity::Note,
                                                           "standard for 53Cr/52Cr taken from Cr standard (crdb)"}));
  EXPECT_EQ(results.diagnostics[3], (ir::ResultsDiagnostic{"OV000", ir::ResultsSeverity::Note,
                                                           "standard for 56Fe/54Fe taken from Fe standard (crdb)"}));
}

// The simulation's warnings come first, then the factor notes, each once however many steps
// took it, then the notes on standards taken from databases.
TEST_F(RunModelTest, DiagnosticsComeInTheOrderOfTheStages) {
  ir::ModelGraph model = tank_model_reading(ovdb_standard("crdb", "Cr standard", "53Cr/52Cr", 0.25) +
                                                          "[[fractionation]]\ncitation = \"Ellis 2002\"\n"
                                                          "alpha = 0.9966\nratio = \"53Cr/52Cr\"\n"
                                                          "process = \"reduction\"\n");
  model.processes[0].extent = ir::constant_expr(0.5);
  // A nonzero rate makes the reduction move something, so no idle warning appears, and the
  // database's fractionation factor is used at every step.
  model.processes[0].kinetics = ir::Kinetics{ir::RateLaw{ir::RateLaw::FirstOrder{ir::constant_expr(0.01)}}};
  ir::ResultsFile results = run(std::move(model));
  const ir::ResultsDiagnostic factor{"OV000", ir::ResultsSeverity::Note, "reduction on 53Cr/52Cr: factor from Ellis 2002"};
  EXPECT_EQ(results.diagnostics,
            (std::vector<ir::ResultsDiagnostic>{
                {"OV306", ir::ResultsSeverity::Warning, "the model advances by time, so the extent stated by reduction is not read"},
                factor,  // taken at every step, noted once
                {"OV000", ir::ResultsSeverity::Note, "standard for 53Cr/52Cr taken from Cr standard (crdb)"}}));
}

// The notes on standards belong to a successful run only: a later failure keeps its one error.
TEST_F(RunModelTest, AFailedRunDropsTheNotesOnStandards) {
  ir::ModelGraph model = tank_model_reading(ovdb_standard("crdb", "Cr standard", "53Cr/52Cr", 0.25));
  // An unknown capability fails the run with OV401, and only_error confirms that the database
  // notes are gone.
  model.requires_ = {"custom"};
  EXPECT_EQ(only_error(run(std::move(model))),
            (ir::ResultsDiagnostic{"OV401", ir::ResultsSeverity::Error, "capability `custom` is not provided by this engine"}));
}

TEST_F(RunModelTest, EveryIsotopeSystemNeedsAStandard) {
  struct Case {
    std::vector<std::string> without;  // systems added without a standard, used by no pool
    bool tank_standard;
    std::string message;
  };
  // The error message lists every system without a standard, in isotope system order. In the first
  // and third cases that includes the tank's own 53Cr/52Cr.
  for (const Case& test : {
           Case{{}, false, "no standard for 53Cr/52Cr; declare one or name a database that carries it"},
           Case{{"56Fe/54Fe"}, true, "no standard for 56Fe/54Fe; declare one or name a database that carries it"},
           Case{{"56Fe/54Fe", "44Ca/40Ca"}, false,
                "no standard for 53Cr/52Cr, 56Fe/54Fe, 44Ca/40Ca; declare one or name a database that carries it"},
       }) {
    ir::ModelGraph model = tank_model();
    if (!test.tank_standard) model.isotopes[0].standard.reset();
    for (const std::string& notation : test.without) {
      model.isotopes.push_back(ir::IsotopeSystem{static_cast<ir::IsotopeId>(model.isotopes.size()), notation, "X", 2, 1,
                                                 std::nullopt, false, std::nullopt});
    }
    ir::ResultsFile results = run(std::move(model));
    EXPECT_EQ(only_error(results), (ir::ResultsDiagnostic{"OV402", ir::ResultsSeverity::Error, test.message})) << test.message;
    // Even a failed run reports the model's identity, simulation name included.
    EXPECT_EQ(results.model, (ir::ResultsModel{"1.3", "tank.ovm", digest, "run"}));
    EXPECT_TRUE(results.backends.empty());
  }
}

TEST_F(RunModelTest, ADatabaseThatCannotBeLoadedEndsTheRunBeforeTheBackends) {
  ir::ModelGraph model = tank_model();
  model.provenance.databases.push_back(ir::DatabaseRef{"gone.ovdb", std::nullopt, std::nullopt});
  ir::ParameterId ca = add_recorded_parameter(model, "ca");
  // The script would leave ran.txt in tmp, one directory above where it runs. The file's absence
  // shows the backend never ran, because the database error came first.
  model.backends.push_back(backend("calcite", "echo ran > ../ran.txt\n", ca));
  ir::ResultsFile results = run(std::move(model));
  ir::ResultsDiagnostic error = only_error(results);
  EXPECT_EQ(error.code, "OV105");
  EXPECT_NE(error.message.find("gone.ovdb"), std::string::npos) << error.message;
  EXPECT_TRUE(results.backends.empty());
  EXPECT_FALSE(fs::exists(dir_.path() / "tmp" / "ran.txt"));
}

TEST_F(RunModelTest, ADatabaseWithoutTheStandardStillLeavesTheSystemWithout) {
  // A database whose only standard is for 56Fe/54Fe leaves 53Cr/52Cr without one.
  ir::ModelGraph model = tank_model_reading(ovdb_standard("fedb", "Fe standard", "56Fe/54Fe", 15.7));
  EXPECT_EQ(only_error(run(std::move(model))),
            (ir::ResultsDiagnostic{"OV402", ir::ResultsSeverity::Error,
                                   "no standard for 53Cr/52Cr; declare one or name a database that carries it"}));
}

TEST_F(RunModelTest, BackendValuesFeedTheParameters) {
  ir::ModelGraph model = tank_model();
  ir::ParameterId ca = add_recorded_parameter(model, "ca");
  ir::ParameterId mg = add_recorded_parameter(model, "mg");
  // The value 7 is overwritten by calcite's export of 0.5, which is what the "mg" column shows.
  model.parameters[mg.index].value = ir::constant_expr(7);  // replaced by the export
  model.backends.push_back(backend("calcite", "printf 'time Ca\\n0 0.5\\n' > c.sel\n", mg));
  // The same parameter exported once and as a series: evaluation reads the series.
  model.backends.push_back(backend("once", "printf 'time Ca\\n0 0.9\\n' > o.sel\n", ca));
  // The Series backend gives a value at 0, 30 and 60 s. Evaluation reads these, 0.3, 0.2 and 0.1,
  // in the "ca" column and not the 0.9 from "once".
  model.backends.push_back(backend("kinetics", "printf 'time Ca\\n0 0.3\\n30 0.2\\n60 0.1\\n' > k.sel\n", ca,
                                   ir::BackendMode::Series));
  ir::ResultsFile results = run(std::move(model));
  EXPECT_EQ(results.diagnostics, (std::vector<ir::ResultsDiagnostic>{reduction_idle}));
  EXPECT_EQ(ir::table_rows(results.rows), (std::vector<ir::ResultsRow>{{0, 8, 500, 0.3, 0.5}, {30, 8, 500, 0.2, 0.5},
                                                       {60, 8, 500, 0.1, 0.5}}));
  // Backend runs are listed in the order the backends are declared, each with the executable used
  // and the values it exported.
  ASSERT_EQ(results.backends.size(), 3u);
  EXPECT_EQ(results.backends[0].name, "calcite");
  EXPECT_EQ(results.backends[0].executable, executable_.string());
  EXPECT_EQ(results.backends[0].exports, (std::map<std::string, double>{{"Ca", 0.5}}));
  EXPECT_EQ(results.backends[2].name, "kinetics");
}

// What PHREEQC warns reaches the results as warnings, before what the run itself says, and
// the run goes on with the values PHREEQC exported; a run that fails later holds its one error.
TEST_F(RunModelTest, BackendWarningsComeFirstAndTheRunGoesOn) {
  std::string script =
      "warning 'Could not find element in database, Cr(6).' 'Concentration is set to zero.'\n"
      "selected_output c.sel time Ca\npunch c.sel 0 0.5\n";
  // The backend's name comes first, and the two warning parts are joined by a single space.
  ir::ResultsDiagnostic warned{"OV405", ir::ResultsSeverity::Warning,
                               "`calcite`: PHREEQC warned: Could not find element in database, Cr(6). Concentration is "
                               "set to zero."};
  ir::ModelGraph model = tank_model();
  ir::ParameterId ca = add_recorded_parameter(model, "ca");
  model.backends.push_back(backend("calcite", script, ca));
  // The model is copied into the run, so it can be reused below for the run that fails.
  ir::ResultsFile results = run(model);
  EXPECT_EQ(results.diagnostics, (std::vector<ir::ResultsDiagnostic>{warned, reduction_idle}));
  EXPECT_EQ(results.rows.rows, 3u);
  ASSERT_EQ(results.backends.size(), 1u);
  EXPECT_EQ(results.backends[0].exports, (std::map<std::string, double>{{"Ca", 0.5}}));

  // With no simulation, the run fails after the backends have already run, so their record stays
  // even though the run fails.
  model.simulation.reset();
  ir::ResultsFile failed = run(std::move(model));
  EXPECT_EQ(only_error(failed),
            (ir::ResultsDiagnostic{"OV402", ir::ResultsSeverity::Error, "the model declares no MODEL block, there is nothing to run"}));
  EXPECT_EQ(failed.backends.size(), 1u);
}

TEST_F(RunModelTest, FailuresAfterTheBackendsListTheirRuns) {
  struct Case {
    std::string name;
    std::vector<std::string> requires_;
    bool simulation;
    ir::ResultsDiagnostic error;
  };
  for (const Case& test : {
           // The executable named by OVM_PHREEQC covers the "phreeqc" capability, so "custom" is
           // the one reported as missing.
           Case{"another capability", {"custom", "phreeqc"}, true,
                {"OV401", ir::ResultsSeverity::Error, "capability `custom` is not provided by this engine"}},
           Case{"simulation", {"phreeqc"}, false,
                {"OV402", ir::ResultsSeverity::Error, "the model declares no MODEL block, there is nothing to run"}},
       }) {
    ir::ModelGraph model = tank_model();
    ir::ParameterId ca = add_recorded_parameter(model, "ca");
    model.backends.push_back(backend("calcite", "printf 'time Ca\\n0 0.5\\n' > c.sel\n", ca));
    model.requires_ = test.requires_;
    if (!test.simulation) model.simulation.reset();
    ir::ResultsFile results = run(std::move(model));
    EXPECT_EQ(only_error(results), test.error) << test.name;
    ASSERT_EQ(results.backends.size(), 1u) << test.name;
    EXPECT_EQ(results.backends[0].exports, (std::map<std::string, double>{{"Ca", 0.5}})) << test.name;
    // The simulation name appears in the identity only when the model has a simulation.
    EXPECT_EQ(results.model.simulation, test.simulation ? std::optional<std::string>("run") : std::nullopt);
  }
}

TEST_F(RunModelTest, PhreeqcIsACapabilityOnlyWithAnExecutable) {
  ir::ModelGraph model = tank_model();
  model.requires_ = {"phreeqc"};
  EXPECT_EQ(run(model).rows.rows, 3u);

  testing::ScopedEnvironment no_phreeqc("OVM_PHREEQC", nullptr);
  // PATH points at the temporary directory's root, which holds no phreeqc directly, since the
  // script sits under install/bin.
  testing::ScopedEnvironment path("PATH", dir_.path().c_str());
  ir::ResultsFile results = run(std::move(model));
  EXPECT_EQ(only_error(results),
            (ir::ResultsDiagnostic{"OV401", ir::ResultsSeverity::Error, "capability `phreeqc` is not provided by this engine"}));
  EXPECT_TRUE(results.backends.empty());
}

TEST_F(RunModelTest, ABackendFailureListsNoBackendRuns) {
  ir::ModelGraph model = tank_model();
  ir::ParameterId ca = add_recorded_parameter(model, "ca");
  model.backends.push_back(backend("calcite", "printf 'time Ca\\n0 0.5\\n' > c.sel\n", ca));
  // The second backend writes to stderr and exits with status 3. That fails the whole run with
  // OV402 and drops the record of calcite's successful run as well.
  model.backends.push_back(backend("broken", "echo 'it broke' >&2\nexit 3\n", ca));
  ir::ResultsFile results = run(std::move(model));
  EXPECT_EQ(only_error(results).code, "OV402");
  EXPECT_TRUE(results.backends.empty());
}

// failed_results builds a ResultsFile holding only the given identity and one error diagnostic
// with no row; every other field keeps its default.
TEST(FailedResultsTest, HoldsTheIdentityAndOneError) {
  ir::ResultsModel identity{"1.3", std::nullopt, std::nullopt, "m"};
  ir::ResultsFile expected;
  expected.model = identity;
  expected.diagnostics = {ir::ResultsDiagnostic{"OV105", ir::ResultsSeverity::Error, "bad", std::nullopt}};
  EXPECT_EQ(failed_results(identity, "OV105", "bad"), expected);
}

}  // namespace
}  // namespace ovm::engine
