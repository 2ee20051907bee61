// The root of the lowered-model file: its layout, its two forms and the errors of a whole document.
#include "ir/codec/codec_model_graph.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "codec_test_support.hpp"
#include "ir/graph/graph_expressions.hpp"
#include "lower_test_support.hpp"

namespace ovm::ir {
namespace {

using ordered = nlohmann::ordered_json;
using testing::written;

// "ok" with the graph in `out`, or the reader's error with its place.
std::string parsed(std::string_view text, ModelGraph& out) {
  // On an error, `out` is left as it was and the message with its place is returned.
  auto result = parse_model_graph(text);
  if (auto* error = std::get_if<JsonError>(&result)) return json_error_text(*error);
  out = std::get<ModelGraph>(std::move(result));
  return "ok";
}

// For cases where only the outcome matters.
std::string parsed(std::string_view text) {
  ModelGraph ignored;
  return parsed(text, ignored);
}

// The exact text written for empty_graph(). Every key is present in a fixed order, every optional
// is null and every list is empty, with two-space indentation.
constexpr std::string_view empty_document =
    "{\n"
    "  \"meta\": {\n"
    "    \"title\": null,\n"
    "    \"author\": null,\n"
    "    \"date\": null,\n"
    "    \"version\": null,\n"
    "    \"language\": null,\n"
    "    \"description\": null,\n"
    "    \"license\": null,\n"
    "    \"reference\": null\n"
    "  },\n"
    "  \"provenance\": {\n"
    "    \"source_path\": null,\n"
    "    \"source_sha256\": null,\n"
    "    \"databases\": [],\n"
    "    \"generator\": \"ovm 0.1.0\",\n"
    "    \"ir_version\": \"1.3\"\n"
    "  },\n"
    "  \"conditions\": {\n"
    "    \"temperature_k\": null,\n"
    "    \"pressure_bar\": null,\n"
    "    \"ph\": null,\n"
    "    \"eh_mv\": null,\n"
    "    \"ionic_strength\": null\n"
    "  },\n"
    "  \"parameters\": [],\n"
    "  \"species\": [],\n"
    "  \"isotopes\": [],\n"
    "  \"reservoirs\": [],\n"
    "  \"processes\": [],\n"
    "  \"samples\": [],\n"
    "  \"identifications\": [],\n"
    "  \"requires\": [],\n"
    "  \"backends\": [],\n"
    "  \"simulation\": null,\n"
    "  \"outputs\": [],\n"
    "  \"sampling_seconds\": null,\n"
    "  \"exports\": []\n"
    "}";

// Generator and ir_version are set because the empty document carries them. A default ModelGraph
// leaves them empty and so is not equal to this graph.
ModelGraph empty_graph() {
  ModelGraph graph;
  graph.provenance.generator = "ovm 0.1.0";
  graph.provenance.ir_version = "1.3";
  return graph;
}

// A parameter, a species, a capability and a sampling interval, with a few header texts.
ModelGraph small_graph() {
  ModelGraph graph = empty_graph();
  graph.meta.title = "Tiny";
  graph.provenance.source_path = "tiny.ovm";
  graph.conditions.temperature_k = 298.15;
  // A parameter with no owner and a constant value, written with the four keys shown in the
  // expected layout.
  graph.parameters.push_back(Parameter{ParameterId{0}, "k", std::nullopt, constant_expr(2.5), {}});
  graph.species.push_back(Species{0, "Cr(VI)", "Cr"});
  graph.requires_ = {"identify"};
  // Stored as a double, so the layout shows it as 60.0.
  graph.sampling_seconds = 60;
  return graph;
}

TEST(CodecModelGraphTest, GraphWithoutContentLayout) {
  // The empty graph must give exactly the empty document, byte for byte, and read back equal.
  EXPECT_EQ(written(empty_graph(), serialize_model_graph), empty_document);
  ModelGraph back;
  EXPECT_EQ(parsed(empty_document, back), "ok");
  EXPECT_EQ(back, empty_graph());
}

TEST(CodecModelGraphTest, SmallGraphLayout) {
  EXPECT_EQ(written(small_graph(), serialize_model_graph),
            "{\n"
            "  \"meta\": {\n"
            "    \"title\": \"Tiny\",\n"
            "    \"author\": null,\n"
            "    \"date\": null,\n"
            "    \"version\": null,\n"
            "    \"language\": null,\n"
            "    \"description\": null,\n"
            "    \"license\": null,\n"
            "    \"reference\": null\n"
            "  },\n"
            "  \"provenance\": {\n"
            "    \"source_path\": \"tiny.ovm\",\n"
            "    \"source_sha256\": null,\n"
            "    \"databases\": [],\n"
            "    \"generator\": \"ovm 0.1.0\",\n"
            "    \"ir_version\": \"1.3\"\n"
            "  },\n"
            "  \"conditions\": {\n"
            "    \"temperature_k\": 298.15,\n"
            "    \"pressure_bar\": null,\n"
            "    \"ph\": null,\n"
            "    \"eh_mv\": null,\n"
            "    \"ionic_strength\": null\n"
            "  },\n"
            "  \"parameters\": [\n"
            "    {\n"
            "      \"id\": 0,\n"
            "      \"name\": \"k\",\n"
            "      \"owner\": null,\n"
            "      \"value\": {\n"
            "        \"kind\": \"constant\",\n"
            "        \"of\": 2.5\n"
            "      }\n"
            "    }\n"
            "  ],\n"
            "  \"species\": [\n"
            "    {\n"
            "      \"id\": 0,\n"
            "      \"formula\": \"Cr(VI)\",\n"
            "      \"element\": \"Cr\"\n"
            "    }\n"
            "  ],\n"
            "  \"isotopes\": [],\n"
            "  \"reservoirs\": [],\n"
            "  \"processes\": [],\n"
            "  \"samples\": [],\n"
            "  \"identifications\": [],\n"
            "  \"requires\": [\n"
            "    \"identify\"\n"
            "  ],\n"
            "  \"backends\": [],\n"
            "  \"simulation\": null,\n"
            "  \"outputs\": [],\n"
            "  \"sampling_seconds\": 60.0,\n"
            "  \"exports\": []\n"
            "}");
}

// The written document of a graph, rebuilt with its keys in reverse order or as an array.
std::string reversed_object(const ModelGraph& graph) {
  // Only the top-level keys are reversed. ordered_json keeps insertion order, which is what makes
  // the reversal reach the text, and dump(1) also changes the indentation.
  ordered doc = ordered::parse(written(graph, serialize_model_graph));
  ordered out = ordered::object();
  std::vector<std::string> keys;
  for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) out[*key] = doc[*key];
  return out.dump(1);
}

// Top-level values in the writer's key order, with no keys. The values inside stay objects, and
// the dump is compact.
std::string array_form(const ModelGraph& graph) {
  ordered doc = ordered::parse(written(graph, serialize_model_graph));
  ordered out = ordered::array();
  for (const ordered& value : doc) out.push_back(value);
  return out.dump();
}

TEST(CodecModelGraphTest, EveryFormOfALoweredExampleReadsBackEqual) {
  // The asserts make sure the lowered example has processes and a simulation, so the round trip
  // covers those records.
  ModelGraph graph = testing::lower_example("cr_reduction_rayleigh.ovm", sema::Profile::Core);
  ASSERT_FALSE(graph.processes.empty());
  ASSERT_TRUE(graph.simulation.has_value());
  // The writer's text, the top-level reversed object and the positional array must all read back
  // to the same graph.
  for (const std::string& text : {written(graph, serialize_model_graph), reversed_object(graph), array_form(graph)}) {
    ModelGraph back;
    EXPECT_EQ(parsed(text, back), "ok") << text;
    EXPECT_EQ(back, graph);
  }
}

// Every member of every record set to other than its default, every optional present and
// every list filled, and each variant of the tagged enums used somewhere: a member the file
// leaves out or reads back into another member shows as a difference.
ModelGraph full_graph() {
  ModelGraph graph;
  graph.meta = {"Title", "Author", "2026-01-02", "1.0", "en", "Description", "CC-BY", "doi:1"};
  graph.provenance = {"m.ovm", "ab12", {{"db.ovdb", "/abs/db.ovdb", "cd34"}}, "ovm 0.1.0", "1.3"};
  graph.conditions = {298.15, 1.5, 7.25, 410.0, 0.125};
  graph.parameters = {
      {ParameterId{0}, "k", "Reduce", binary_expr(BinaryOp::Power, parameter_expr(ParameterId{1}), constant_expr(2)), "1/s"},
      {ParameterId{1}, "a", "Tank", unary_expr(UnaryOp::Negate, call_expr(Function::Max, {constant_expr(1)})), {}},
      {ParameterId{2}, "b", std::nullopt, std::nullopt, {}},
  };
  graph.species = {{1, "Cr(VI)", "Cr"}, {2, "Cr(III)", std::nullopt}};
  graph.isotopes = {{3, "53Cr/52Cr", "Cr", 53, 52, Standard{"SRM979", 0.1134, 0.0002}, true, "SRM979"}};
  Pool molal{1, Amount{Amount::Molality{2e-5}}, {{3, 0.1135}}, {{3, 1.25}}};
  Pool mass{2, Amount{Amount::MassConcentration{4.5}}, {{3, 0.1136}}, {{3, -0.5}}};
  graph.reservoirs = {{4, "Tank", Extent{Extent::Volume{2.5}}, 300.0, {molal}, {ParameterId{1}}},
                      {5, "Rock", Extent{Extent::Mass{7.5}}, 280.0, {mass}, {ParameterId{2}}}};
  // The processes differ only in id, kind, factor and rate law. Every other member is fixed and
  // differs from its default.
  auto process = [](std::uint32_t id, ProcessKind kind, FractionationFactor factor, RateLaw rate) {
    return Process{id,
                   "p" + std::to_string(id),
                   std::move(kind),
                   4,
                   5,
                   4,
                   parameter_expr(ParameterId{0}),
                   Context::Biotic,
                   Regime::Kinetic,
                   {Fractionation{3, std::move(factor), 0.5}},
                   Kinetics{std::move(rate)},
                   {ParameterId{0}},
                   true};
  };
  // Five processes, each a different ProcessKind. Between them they use the four factor variants
  // and the four rate-law variants.
  graph.processes = {
      process(6, ProcessKind{ProcessKind::Transfer{1, 2, Mechanism::Oxidation}},
              FractionationFactor{FractionationFactor::Constant{0.9965}},
              RateLaw{RateLaw::ZeroOrder{constant_expr(1)}}),
      process(7, ProcessKind{ProcessKind::Mixing{{{4, 0.25}, {5, 0.75}}, 5}},
              FractionationFactor{FractionationFactor::Law{parameter_expr(ParameterId{1})}},
              RateLaw{RateLaw::FirstOrder{constant_expr(2)}}),
      process(8, ProcessKind{ProcessKind::Adsorption{1, 2}}, FractionationFactor{FractionationFactor::Table{"t.csv"}},
              RateLaw{RateLaw::SecondOrder{constant_expr(3)}}),
      process(9, ProcessKind{ProcessKind::Uptake{2, 1}}, FractionationFactor{FractionationFactor::Database{}},
              RateLaw{RateLaw::Monod{constant_expr(4), constant_expr(5)}}),
      process(10, ProcessKind{ProcessKind::Exchange{1, 2}}, FractionationFactor{FractionationFactor::Constant{1.001}},
              RateLaw{RateLaw::Monod{constant_expr(6), parameter_expr(ParameterId{2})}}),
  };
  graph.samples = {{11, "S1", "Cr", {{3, 0.1137}}, {0.5, 1.5}, 0.05, "soil", "field"}};
  graph.identifications = {
      {"id1", 11, 12, IdentificationMode::Hybrid, {"transfer"}, "natural", "kinetic", 3, 0.2, 2, 0.75}};
  graph.requires_ = {"identify", "phreeqc"};
  graph.backends = {{"ph", BackendKind::Phreeqc, "in.pqi", "db.dat", BackendMode::Series, {{"col", ParameterId{2}}}}};
  graph.simulation = Simulation{"run",
                                {4, 5},
                                {6, 7},
                                30.0,
                                Progress::Extent,
                                StopCondition{Subject{Subject::Amount{4, 1}}, Comparison::GreaterEqual, 1e-6,
                                              AmountKind::MassConcentration}};
  graph.outputs = {{Variable{Variable::Time{}}, "t"},
                   {Variable{Variable::Amount{4, 1}}, "Tank.Cr(VI)"},
                   {Variable{Variable::Composition{4, 3}}, "Tank.53Cr"},
                   {Variable{Variable::PoolComposition{4, 1, 3}}, "Tank.Cr(VI).53Cr"},
                   {Variable{Variable::FractionRemaining{4, 1}}, "f"},
                   {Variable{Variable::FractionReacted{5, 2}}, "F"},
                   {Variable{Variable::Parameter{ParameterId{0}}}, "k"}};
  graph.sampling_seconds = 60;
  graph.exports = {{ExportFormat::Csv, "out.csv"}};
  return graph;
}

// The document with the keys of every object in reverse order, at every depth.
ordered reversed_everywhere(const ordered& doc) {
  // Arrays are rebuilt item by item, and object values are reversed recursively. Scalars are
  // returned unchanged.
  if (doc.is_array()) {
    ordered out = ordered::array();
    for (const ordered& item : doc) out.push_back(reversed_everywhere(item));
    return out;
  }
  if (!doc.is_object()) return doc;
  std::vector<std::string> keys;
  for (auto it = doc.begin(); it != doc.end(); ++it) keys.push_back(it.key());
  ordered out = ordered::object();
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) out[*key] = reversed_everywhere(doc[*key]);
  return out;
}

TEST(CodecModelGraphTest, EveryFieldOfAFullGraphReadsBackEqual) {
  const ModelGraph graph = full_graph();
  std::string text = written(graph, serialize_model_graph);
  // The three forms are the writer's text, the keys reversed at every depth with different
  // indentation, and the positional array at the top.
  for (const std::string& form : {text, reversed_everywhere(ordered::parse(text)).dump(1), array_form(graph)}) {
    ModelGraph back;
    ASSERT_EQ(parsed(form, back), "ok") << form;
    // Record by record, so that a failure names the record that lost a member.
    EXPECT_EQ(back.meta, graph.meta);
    EXPECT_EQ(back.provenance, graph.provenance);
    EXPECT_EQ(back.conditions, graph.conditions);
    EXPECT_EQ(back.parameters, graph.parameters);
    EXPECT_EQ(back.species, graph.species);
    EXPECT_EQ(back.isotopes, graph.isotopes);
    EXPECT_EQ(back.reservoirs, graph.reservoirs);
    EXPECT_EQ(back.processes, graph.processes);
    EXPECT_EQ(back.samples, graph.samples);
    EXPECT_EQ(back.identifications, graph.identifications);
    EXPECT_EQ(back.backends, graph.backends);
    EXPECT_EQ(back.simulation, graph.simulation);
    EXPECT_EQ(back.outputs, graph.outputs);
    EXPECT_EQ(back, graph);
    // Writing the graph that was read must reproduce the writer's text exactly, whichever form was
    // read.
    EXPECT_EQ(written(back, serialize_model_graph), text);
  }
}

TEST(CodecModelGraphTest, DefaultsForWhatTheDocumentLeavesOut) {
  // back starts as small_graph, so every member must be reset. Whitespace around the value is
  // allowed, and "[]" and "{}" both give a default graph, with no generator or version.
  for (const char* text : {"{}", "[]", " \n\t{}\r\n ", "\n[ ]\n"}) {
    ModelGraph back = small_graph();
    EXPECT_EQ(parsed(text, back), "ok") << text;
    EXPECT_EQ(back, ModelGraph{}) << text;
  }
  ModelGraph three;
  // The array form with only its first three elements, read as meta, provenance and conditions in
  // that order. The missing elements take their defaults, and an integer ph is read as 7.0.
  EXPECT_EQ(parsed(R"([{"title": "T"}, {"databases": [], "ir_version": "1.3"}, {"ph": 7}])", three), "ok");
  ModelGraph expected;
  expected.meta.title = "T";
  expected.provenance.ir_version = "1.3";
  expected.conditions.ph = 7.0;
  EXPECT_EQ(three, expected);

  ModelGraph sampled;
  // An unknown key is skipped even when it is given twice and holds nested content.
  EXPECT_EQ(parsed(R"({"sampling_seconds": 60, "comment": {"any": [1, {"deep": null}]}, "comment": 2})", sampled),
            "ok");
  EXPECT_EQ(sampled.sampling_seconds, 60.0);
}

TEST(CodecModelGraphTest, NonFiniteSamplingIntervalReadsBackAbsent) {
  ModelGraph graph = empty_graph();
  // An infinite interval is written as null and reads back as none.
  graph.sampling_seconds = std::numeric_limits<double>::infinity();
  ModelGraph back;
  EXPECT_EQ(parsed(written(graph, serialize_model_graph), back), "ok");
  EXPECT_EQ(back, empty_graph());
}

// The empty document with `line` put in before its last member.
std::string with_line_before_exports(std::string_view line) {
  std::string text(empty_document);
  text.insert(text.find("  \"exports\""), line);
  return text;
}

// Depth opening brackets and then depth closing ones, so nested(2) is "[[]]".
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The sixteen top-level values of the array form, in key order, with null at simulation and at
// sampling_seconds. The closing bracket is left off so that each case can close it, add a further
// element or add a trailing comma.
const std::string seventeen = R"([{}, {"databases": [], "ir_version": "1.3"}, {}, [], [], [], [], [], [], [], [], [], null, [], null, [])";

// Every path a lowered model holds, each written as a marker of its own.
ModelGraph graph_with_every_path() {
  // Each path member holds its own marker so it can be found in the written text. Everything else
  // stays at its default, apart from the table factor and the version the reader requires.
  ModelGraph graph;
  graph.provenance.source_path = "@source";
  graph.provenance.databases.push_back(DatabaseRef{"@database", "@resolved", std::nullopt});
  graph.provenance.ir_version = "1.3";
  Process process;
  process.name = "Reduction";
  Fractionation fractionation;
  fractionation.factor.kind = FractionationFactor::Table{"@table"};
  process.fractionations.push_back(fractionation);
  graph.processes.push_back(process);
  graph.backends.push_back(Backend{"Speciation", BackendKind::Phreeqc, "@input", "@phreeqc_database", BackendMode::Oneshot, {}});
  graph.exports.push_back(Export{ExportFormat::Csv, "@export"});
  return graph;
}

// The platform reads a path up to its first NUL, which names another file: a path holding one
// makes the file invalid, wherever it stands, and the message quotes it.
TEST(CodecModelGraphTest, APathHoldingANulIsInvalid) {
  JsonWriter w;
  serialize_model_graph(graph_with_every_path(), w);
  std::string text = std::get<std::string>(json_finish(std::move(w)));
  // For each marker, the same text is read twice: once with the marker replaced by a path holding
  // an escaped NUL, and once with a path that differs only by lacking it. The second read proves
  // the error comes from the NUL alone.
  for (const char* marker : {"@source", "@database", "@resolved", "@table", "@input", "@phreeqc_database", "@export"}) {
    SCOPED_TRACE(marker);
    std::string quoted = std::string("\"") + marker + "\"";
    std::size_t at = text.find(quoted);
    // The marker must appear in the written text, so the writer emits every one of these paths.
    ASSERT_NE(at, std::string::npos);
    std::string with_nul = text;
    with_nul.replace(at, quoted.size(), R"("a.ovdb\u0000.txt")");
    std::string outcome = parsed(with_nul);
    EXPECT_TRUE(outcome.starts_with(
        R"(invalid value: string "a.ovdb\u0000.txt", expected a path without a NUL character at line )"))
        << outcome;
    std::string without = text;
    without.replace(at, quoted.size(), R"("a.ovdb.txt")");
    EXPECT_EQ(parsed(without), "ok");
  }
}

// name becomes the test name through the lambda at the end of the instantiation.
struct DocumentCase {
  std::string name;
  std::string text;
  std::string outcome;
};

class CodecModelGraphErrorTest : public ::testing::TestWithParam<DocumentCase> {};

// Each case checks only the outcome text, with the place included.
TEST_P(CodecModelGraphErrorTest, Outcome) { EXPECT_EQ(parsed(GetParam().text), GetParam().outcome); }

// Worked places: the long string's error sits after its closing quote, at 1 + 100000 + 1 = 100002.
// The long integer's error sits at its last digit, column 301, and 120 of its digits are quoted. A
// missing ir_version is placed at the closing brace of the provenance object, column 32. Skipped
// content counts toward the nesting limit: the outer object plus 126 brackets is accepted. A 127th
// bracket, at column 12 + 127 = 139, is refused. Inside provenance, two objects plus 126 brackets
// reach the same limit, with the last bracket at column 147.
INSTANTIATE_TEST_SUITE_P(
    Documents, CodecModelGraphErrorTest,
    ::testing::Values(
        DocumentCase{"TrailingWhitespace", "{} \t\r\n", "ok"},
        DocumentCase{"StrayCharacter", "{} x", "trailing characters at line 1 column 4"},
        DocumentCase{"SecondValue", "{}\n{}", "trailing characters at line 2 column 1"},
        DocumentCase{"SixteenElements", seventeen + "]", "ok"},
        DocumentCase{"SeventeenElements", seventeen + ", 0]", "trailing characters at line 1 column 106"},
        DocumentCase{"TrailingComma", seventeen + ",]", "trailing comma at line 1 column 105"},
        DocumentCase{"NotARecord", R"("x")", "invalid type: string \"x\", expected struct ModelGraph at line 1 column 3"},
        DocumentCase{"Number", "12", "invalid type: integer `12`, expected struct ModelGraph at line 1 column 2"},
        // What the reader quotes of the text is cut to 120 bytes.
        DocumentCase{"LongString", "\"" + std::string(100000, 'x') + "\"",
                     "invalid type: string \"" + std::string(120, 'x') +
                         "\"..., expected struct ModelGraph at line 1 column 100002"},
        DocumentCase{"LongInteger", "1" + std::string(300, '0'),
                     "invalid type: integer `1" + std::string(119, '0') +
                         "...`, expected struct ModelGraph at line 1 column 301"},
        DocumentCase{"DuplicateMeta", R"({"meta": {}, "meta": {}})", "duplicate field `meta` at line 1 column 19"},
        DocumentCase{"DuplicateNull", R"({"simulation": null, "simulation": null})",
                     "duplicate field `simulation` at line 1 column 33"},
        DocumentCase{"DuplicateOnALaterLine", with_line_before_exports("  \"species\": [],\n"),
                     "duplicate field `species` at line 38 column 11"},
        DocumentCase{"MissingVersion", R"({"provenance": {"databases": []}})",
                     "missing field `ir_version` at line 1 column 32"},
        DocumentCase{"MissingVersionOnALaterLine", "{\n  \"provenance\": {\n    \"databases\": []\n  }\n}",
                     "missing field `ir_version` at line 4 column 3"},
        DocumentCase{"RequiresNotAList", R"({"requires": "identify"})",
                     "invalid type: string \"identify\", expected a sequence at line 1 column 23"},
        DocumentCase{"SamplingNotANumber", R"({"sampling_seconds": true})",
                     "invalid type: boolean `true`, expected f64 at line 1 column 25"},
        DocumentCase{"SkippedKeyNestedInBudget", "{\"comment\": " + nested(126) + "}", "ok"},
        DocumentCase{"SkippedKeyNestedPastBudget", "{\"comment\": " + nested(127) + "}",
                     "recursion limit exceeded at line 1 column 139"},
        DocumentCase{"SkippedKeyOfAMemberPastBudget", "{\"provenance\": {\"x\": " + nested(126) + "}}",
                     "recursion limit exceeded at line 1 column 147"},
        DocumentCase{"RequiresItemNotAString", "{\"requires\": [[]]}",
                     "invalid type: sequence, expected a string at line 1 column 14"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace ovm::ir
