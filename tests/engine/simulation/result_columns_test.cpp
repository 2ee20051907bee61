/*
 * Checks that result_columns turns each output of a model graph into one column description, in
 * output order. Each description holds the output's label, a column kind, a unit, and the names of
 * the reservoir, species, isotope system or parameter that the output's ids point at. model()
 * builds a small graph with no outputs, and each test adds the outputs it needs. The second test
 * also passes reservoir states built by initial_reservoir_state, to show that an amount column
 * takes its unit from how its pool is held, and falls back to mol/kgw when no state is given for
 * that pool.
 */
#include "engine/simulation/result_columns.hpp"

#include <gtest/gtest.h>

namespace ovm::engine {
namespace {

using ir::ColumnKind;
using ir::ResultsColumn;
using ir::Variable;

// The time overload ignores its argument and always labels the output "time", which is the name
// its column gets.
ir::Output output(Variable::Time) { return ir::Output{Variable{Variable::Time{}}, "time"}; }

// Wraps any Variable alternative with the label that becomes the column name.
template <typename Kind>
ir::Output output(Kind kind, std::string label) {
  return ir::Output{Variable{kind}, std::move(label)};
}

// Reservoirs "lake" (0) and "parameter" (1); species Cr(VI) (0) and Cr(III) (1); isotope
// systems 53Cr/52Cr (0, absolute) and 56Fe/54Fe (1, relative); parameter k (0).
ir::ModelGraph model() {
  ir::ModelGraph graph;
  graph.reservoirs = {ir::Reservoir{0, "lake", std::nullopt, std::nullopt, {}, {}},
                      ir::Reservoir{1, "parameter", std::nullopt, std::nullopt, {}, {}}};
  graph.species = {ir::Species{0, "Cr(VI)", "Cr"}, ir::Species{1, "Cr(III)", "Cr"}};
  // The sixth field differs between the two systems, and that is what gives 56Fe/54Fe columns the
  // "permil (relative)" unit instead of "permil".
  graph.isotopes = {ir::IsotopeSystem{0, "53Cr/52Cr", "Cr", 53, 52, std::nullopt, false, std::nullopt},
                    ir::IsotopeSystem{1, "56Fe/54Fe", "Fe", 56, 54, std::nullopt, true, std::nullopt}};
  // The parameter's value of 0.5 never reaches the columns; only its name "k" does, in the seventh
  // field.
  graph.parameters = {ir::Parameter{ir::ParameterId{0}, "k", std::nullopt, ir::constant_expr(0.5), {}}};
  return graph;
}

TEST(ResultColumnsTest, OneColumnPerOutput) {
  ir::ModelGraph graph = model();
  graph.outputs = {output(Variable::Time{}),
                   output(Variable::Amount{0, 1}, "lake.Cr(III)"),
                   output(Variable::Composition{0, 0}, "lake.delta53Cr"),
                   output(Variable::Composition{0, 1}, "lake.delta56Fe"),
                   output(Variable::PoolComposition{1, 0, 1}, "parameter.Cr(VI).delta56Fe"),
                   output(Variable::FractionRemaining{0, 0}, "lake.Cr(VI).fraction_remaining"),
                   output(Variable::FractionReacted{0, 0}, "lake.Cr(VI).fraction_reacted"),
                   output(Variable::Parameter{ir::ParameterId{0}}, "k")};
  // Fields in order: name, kind, unit, reservoir, species, isotope system, parameter. Reservoir
  // and species are looked up by the ids in each Variable, so PoolComposition{1, 0, 1} names
  // "parameter", "Cr(VI)" and "56Fe/54Fe".
  std::vector<ResultsColumn> expected = {
      {"time", ColumnKind::Time, "s"},
      {"lake.Cr(III)", ColumnKind::Amount, "mol/kgw", "lake", "Cr(III)"},
      {"lake.delta53Cr", ColumnKind::Composition, "permil", "lake", std::nullopt, "53Cr/52Cr"},
      {"lake.delta56Fe", ColumnKind::Composition, "permil (relative)", "lake", std::nullopt, "56Fe/54Fe"},
      {"parameter.Cr(VI).delta56Fe", ColumnKind::PoolComposition, "permil (relative)", "parameter", "Cr(VI)",
       "56Fe/54Fe"},
      {"lake.Cr(VI).fraction_remaining", ColumnKind::FractionRemaining, "1", "lake", "Cr(VI)"},
      {"lake.Cr(VI).fraction_reacted", ColumnKind::FractionRemaining, "1", "lake", "Cr(VI)"},
      {"k", ColumnKind::Parameter, "1", std::nullopt, std::nullopt, std::nullopt, "k"},
  };
  EXPECT_EQ(result_columns(graph), expected);
  // The unchanged model has no outputs, so it gets no columns.
  EXPECT_TRUE(result_columns(model()).empty());
}

TEST(ResultColumnsTest, AmountColumnIsInTheUnitOfItsPoolsKind) {
  ir::ModelGraph graph = model();
  // Pool 0 (Cr(VI)) is held as a mass concentration and so should read mg/L, while pool 1
  // (Cr(III)) is held as a molality and should read mol/kgw.
  graph.reservoirs[0].pools = {ir::Pool{0, ir::Amount{ir::Amount::MassConcentration{5}}, {}, {}},
                               ir::Pool{1, ir::Amount{ir::Amount::Molality{5}}, {}, {}}};
  graph.outputs = {output(Variable::Amount{0, 0}, "lake.Cr(VI)"), output(Variable::Amount{0, 1}, "lake.Cr(III)")};
  // Only reservoir 0 gets a state, which is enough because both outputs point at it.
  std::vector<ReservoirState> reservoirs{initial_reservoir_state(graph.reservoirs[0], graph.isotopes)};
  std::vector<ResultsColumn> columns = result_columns(graph, reservoirs);
  EXPECT_EQ(columns.at(0).unit, "mg/L");
  EXPECT_EQ(columns.at(1).unit, "mol/kgw");

  // A pool the run never held, or without a state, is in the default unit.
  reservoirs[0].pools.erase(0);
  EXPECT_EQ(result_columns(graph, reservoirs).at(0).unit, "mol/kgw");
  EXPECT_EQ(result_columns(graph).at(0).unit, "mol/kgw");
}

}  // namespace
}  // namespace ovm::engine
