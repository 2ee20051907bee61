/*
 * Tests ModelGraph, the record that gathers a model's metadata, provenance, conditions and its
 * lists of parameters, species, isotopes, reservoirs, processes, samples, identifications,
 * backends, outputs and exports. The first test checks that a default-built graph holds no values:
 * every optional is unset, every list is empty and the IR version is an empty string. The second
 * test builds each nested record with designated initializers, so member order is checked at
 * compile time, and assembles them into one graph. It then checks that a copy compares equal, and
 * that a change deep inside a process makes the copy unequal while the original stays untouched.
 */
#include "ir/graph/model_graph.hpp"

#include <gtest/gtest.h>

namespace ovm::ir {
namespace {

TEST(ModelGraphTest, ADefaultGraphIsEmpty) {
  ModelGraph graph;
  // A default graph's meta must equal a value-initialized Meta, and none of its optional members
  // may be set.
  EXPECT_EQ(graph.meta, Meta{});
  EXPECT_FALSE(graph.meta.title || graph.meta.author || graph.meta.date || graph.meta.version || graph.meta.language ||
               graph.meta.description || graph.meta.license || graph.meta.reference);
  EXPECT_FALSE(graph.provenance.source_path || graph.provenance.source_sha256 || graph.provenance.generator);
  EXPECT_TRUE(graph.provenance.databases.empty());
  // ir_version is compared as a plain string rather than tested as an optional, and it defaults to
  // empty.
  EXPECT_EQ(graph.provenance.ir_version, "");
  EXPECT_FALSE(graph.conditions.temperature_k || graph.conditions.pressure_bar || graph.conditions.ph ||
               graph.conditions.eh_mv || graph.conditions.ionic_strength);
  EXPECT_TRUE(graph.parameters.empty() && graph.species.empty() && graph.isotopes.empty() && graph.reservoirs.empty() &&
              graph.processes.empty() && graph.samples.empty() && graph.identifications.empty() &&
              graph.requires_.empty() && graph.backends.empty() && graph.outputs.empty() && graph.exports.empty());
  // simulation and sampling_seconds test false when they are unset.
  EXPECT_FALSE(graph.simulation);
  EXPECT_FALSE(graph.sampling_seconds);
}

// Designated initializers must name members in declaration order, which is the order the
// lowered-model file writes them in: each of these fails to compile when a member moves.
TEST(ModelGraphTest, RecordsHoldTheirMembersInFileOrder) {
  // Members left out of a designated list take their defaults, so only reordering, renaming or
  // dropping a member that is named here breaks compilation. Every Meta member is named so that
  // all of them are covered.
  Meta meta{.title = "t",
            .author = "a",
            .date = "d",
            .version = "v",
            .language = "l",
            .description = "x",
            .license = "c",
            .reference = "r"};
  // Provenance mixes optionals that are set with one left unset, and it nests a DatabaseRef list,
  // so both states and the nested record take part in comparison.
  Provenance provenance{.source_path = "m.ovm",
                        .source_sha256 = std::nullopt,
                        .databases = {DatabaseRef{.path = "cr.ovdb", .resolved = std::nullopt, .sha256 = "ab"}},
                        .generator = "ovm 0.1.0",
                        .ir_version = "1.3"};
  Conditions conditions{.temperature_k = 298.15, .pressure_bar = 1, .ph = 7, .eh_mv = 200, .ionic_strength = 0.1};
  Parameter parameter{.id = ParameterId{0}, .name = "k", .owner = "Ocean", .value = constant_expr(2), .unit = std::nullopt};
  Species species{.id = 0, .formula = "Cr(VI)", .element = "Cr"};
  IsotopeSystem isotope{.id = 0,
                        .notation = "53Cr/52Cr",
                        .element = "Cr",
                        .heavy_mass = 53,
                        .light_mass = 52,
                        .standard = Standard{.name = "SRM979", .ratio = 0.113, .uncertainty = std::nullopt},
                        .relative = false,
                        .standard_name = std::nullopt};
  // Extent and Amount wrap variants. The reservoir uses the Volume alternative and its pool uses
  // Molality, and the pool's composition refers to isotope 0 defined above.
  Reservoir reservoir{.id = 0,
                      .name = "Ocean",
                      .extent = Extent{Extent::Volume{.litres = 2.5}},
                      .temperature_k = std::nullopt,
                      .pools = {Pool{.species = 0,
                                     .amount = Amount{Amount::Molality{.mol_per_kgw = 0.25}},
                                     .compositions = {Composition{.isotope = 0, .ratio = 0.11}},
                                     .deltas = {}}},
                      .parameters = {ParameterId{0}}};
  // The process combines a Transfer kind, a Constant fractionation factor and a Monod rate law
  // whose constant and half saturation are Expr trees. Comparing two graphs therefore also
  // compares expressions.
  Process process{
      .id = 0,
      .name = "p",
      .kind = ProcessKind{ProcessKind::Transfer{.reactant = 0, .product = 0, .mode = Mechanism::Reduction}},
      .location = 0,
      .from = std::nullopt,
      .into = std::nullopt,
      .extent = std::nullopt,
      .context = Context::Natural,
      .regime = Regime::Kinetic,
      .fractionations = {Fractionation{.isotope = 0,
                                       .factor = FractionationFactor{FractionationFactor::Constant{.alpha = 0.998}},
                                       .phase_permil = std::nullopt}},
      .kinetics = Kinetics{.rate = RateLaw{RateLaw::Monod{.constant = constant_expr(1),
                                                          .half_saturation = constant_expr(0.001)}}},
      .parameters = {},
      .open_system = false};
  // A Mixing kind kept apart from the graph, used later to replace the process kind in a copy.
  ProcessKind mixing{ProcessKind::Mixing{.sources = {MixingSource{.reservoir = 0, .fraction = 0.5}}, .product = 0}};
  Sample sample{.id = 0,
                .name = "s",
                .element = "Cr",
                .compositions = {},
                .series = {1, 2},
                .uncertainty_permil = 0.05,
                .material = std::nullopt,
                .note = "n"};
  Identification identification{.name = "i",
                                .source = 0,
                                .product = 1,
                                .mode = IdentificationMode::Chain,
                                .candidates = {"reduction"},
                                .context = "natural",
                                .regime = std::nullopt,
                                .max_chain = 3,
                                .tolerance_permil = 0.1,
                                .top = 5,
                                .extent = 0.5};
  // The stop condition compares a pool composition, chosen by reservoir, species and isotope
  // index, against 1.5 with GreaterEqual.
  Simulation simulation{
      .name = "run",
      .reservoirs = {0},
      .processes = {0},
      .step_seconds = 60,
      .progress = Progress::Time,
      .stop = StopCondition{.subject = Subject{Subject::PoolComposition{.reservoir = 0, .species = 0, .isotope = 0}},
                            .comparison = Comparison::GreaterEqual,
                            .value = 1.5, .value_kind = std::nullopt}};
  Output output{.variable = Variable{Variable::Parameter{.id = ParameterId{0}}}, .label = "k"};
  Export exported{.format = ExportFormat::Csv, .path = "out.csv"};
  Backend backend{.name = "eq",
                  .kind = BackendKind::Phreeqc,
                  .input_path = "eq.pqi",
                  .database = std::nullopt,
                  .mode = BackendMode::Series,
                  .exports = {BackendExport{.column = "Cr", .parameter = ParameterId{0}}}};

  // Every top-level member is set, so comparing two graphs goes through populated values in each
  // field rather than empty defaults.
  ModelGraph graph{.meta = meta,
                   .provenance = provenance,
                   .conditions = conditions,
                   .parameters = {parameter},
                   .species = {species},
                   .isotopes = {isotope},
                   .reservoirs = {reservoir},
                   .processes = {process},
                   .samples = {sample},
                   .identifications = {identification},
                   .requires_ = {"phreeqc", "sample"},
                   .backends = {backend},
                   .simulation = simulation,
                   .outputs = {output},
                   .sampling_seconds = 60,
                   .exports = {exported}};

  // The copy starts out equal. Swapping the process kind from Transfer to Mixing must then make it
  // unequal.
  ModelGraph copy = graph;
  EXPECT_EQ(copy, graph);
  copy.processes[0].kind = mixing;
  EXPECT_NE(copy, graph);
  // Resets the copy by assignment, then changes only the Monod half saturation from 0.001 to
  // 0.002, an expression nested inside the process's optional kinetics.
  copy = graph;
  std::get<RateLaw::Monod>(copy.processes[0].kinetics->rate.kind).half_saturation = constant_expr(0.002);
  EXPECT_NE(copy, graph);
  // The original still holds 0.001, so the copied kinetics did not share that expression with the
  // graph.
  EXPECT_EQ(std::get<RateLaw::Monod>(graph.processes[0].kinetics->rate.kind).half_saturation, constant_expr(0.001));
}

}  // namespace
}  // namespace ovm::ir
