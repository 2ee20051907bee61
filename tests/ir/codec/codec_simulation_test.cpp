/*
 * Checks the JSON codec for simulations, stop conditions, subjects, comparisons and progress in
 * both directions. The writer is pinned to its exact two-space layout. The reader is checked to
 * accept a value as an object or as a positional array, to skip unknown members, and to take unit
 * enums as a string or a one-member object. Faults are checked by exact message text. As the
 * expected strings show, `written` returns the serialized text, `read_into` returns "ok" or a
 * message ending in a line and column, and `read_kept_into` returns a message with no position.
 */
#include "ir/codec/codec_simulation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "codec_test_support.hpp"

namespace ovm::ir {
namespace {

using testing::read_into;
using testing::read_kept_into;
using testing::written;

// One reader input and its exact outcome: "ok", or the full error message the reader must give.
struct MessageCase {
  std::string text;
  std::string outcome;
};

// One subject text and the subject it must read as, both on its own and inside a stop condition.
struct SubjectCase {
  std::string text;
  Subject expected;
};

// Used to check that a step or stop value that is not finite is written as null.
constexpr double infinity = std::numeric_limits<double>::infinity();
// The largest u32. It is used as an id to show that the full unsigned range is written and read
// back; the messages below show 4294967296 is rejected.
constexpr std::uint32_t largest_id = 4294967295u;

// Builds an amount subject, the kind most cases use, so the reservoir and species ids can be given
// in that order.
Subject amount(ReservoirId reservoir, SpeciesId species) { return Subject{Subject::Amount{reservoir, species}}; }

// The smallest valid simulation: name "m", no reservoirs or processes, no step, time progress and
// no stop. Several reads are expected to produce exactly this.
Simulation bare_simulation() { return Simulation{"m", {}, {}, {}, Progress::Time, {}}; }

// A stop condition around `subject`, which starts at column 13.
std::string stop_with_subject(const std::string& subject) {
  // The prefix `{"subject": ` is twelve characters, so a column in the subject text shifts by
  // twelve here; a fault at subject column 10 is reported at column 22.
  return R"({"subject": )" + subject + R"(, "comparison": "less", "value": 1})";
}

TEST(CodecSimulationTest, Layouts) {
  // The stop's fields run subject, comparison, value, then an optional kind for the value; the
  // kind is left unset here.
  StopCondition stop{amount(0, 1), Comparison::LessEqual, 0.25, std::nullopt};
  Simulation batch{"batch", {0, 2}, {1}, 3600, Progress::Time, stop};
  // Members are written in declaration order with two-space indents. Whole doubles keep a
  // fractional part (3600 becomes 3600.0) and enums are written as snake_case strings.
  EXPECT_EQ(written(batch, serialize_simulation), R"json({
  "name": "batch",
  "reservoirs": [
    0,
    2
  ],
  "processes": [
    1
  ],
  "step_seconds": 3600.0,
  "progress": "time",
  "stop": {
    "subject": {
      "kind": "amount",
      "reservoir": 0,
      "species": 1
    },
    "comparison": "less_equal",
    "value": 0.25
  }
})json");
  // A kept kind follows the value; without one the stop is written as older files have it.
  StopCondition kept{amount(1, 0), Comparison::Greater, 3.0, AmountKind::MassConcentration};
  // The value_kind member appears only when the stop holds a kind. With none, the stop matches the
  // first layout above, which has just three members.
  EXPECT_EQ(written(kept, serialize_stop_condition), R"json({
  "subject": {
    "kind": "amount",
    "reservoir": 1,
    "species": 0
  },
  "comparison": "greater",
  "value": 3.0,
  "value_kind": "mass_concentration"
})json");
  // An unset step and an absent stop are both written as null, and empty lists are written inline
  // as [].
  Simulation bare{"", {}, {}, {}, Progress::Extent, {}};
  EXPECT_EQ(written(bare, serialize_simulation), R"json({
  "name": "",
  "reservoirs": [],
  "processes": [],
  "step_seconds": null,
  "progress": "extent",
  "stop": null
})json");
  // A default-constructed Subject is the time kind, which is written with its tag alone.
  EXPECT_EQ(written(Subject{}, serialize_subject), "{\n  \"kind\": \"time\"\n}");
  EXPECT_EQ(written(Subject{Subject::PoolComposition{4, 5, 6}}, serialize_subject), R"json({
  "kind": "pool_composition",
  "reservoir": 4,
  "species": 5,
  "isotope": 6
})json");
  // A composition subject has a reservoir and an isotope but no species; the pool composition
  // above carries all three ids.
  EXPECT_EQ(written(Subject{Subject::Composition{1, 2}}, serialize_subject),
            "{\n  \"kind\": \"composition\",\n  \"reservoir\": 1,\n  \"isotope\": 2\n}");
  EXPECT_EQ(written(Subject{Subject::FractionReacted{7, 8}}, serialize_subject),
            "{\n  \"kind\": \"fraction_reacted\",\n  \"reservoir\": 7,\n  \"species\": 8\n}");
  // A value or step that is not finite is written null.
  StopCondition endless{Subject{Subject::FractionRemaining{0, 0}}, Comparison::NotEqual, std::nan(""), std::nullopt};
  // NaN is written as null, so this stop cannot be read back; SimulationMessages shows that
  // reading null as a value fails.
  EXPECT_EQ(written(endless, serialize_stop_condition), R"json({
  "subject": {
    "kind": "fraction_remaining",
    "reservoir": 0,
    "species": 0
  },
  "comparison": "not_equal",
  "value": null
})json");
  // Negative infinity is not finite, so the step is written null just as an unset one is.
  Simulation unstepped = bare_simulation();
  unstepped.step_seconds = -infinity;
  EXPECT_EQ(written(unstepped, serialize_simulation), R"json({
  "name": "m",
  "reservoirs": [],
  "processes": [],
  "step_seconds": null,
  "progress": "time",
  "stop": null
})json");
}

// Each subject in turn becomes a simulation with its own comparison and step, plus one simulation
// for each kept value kind, and every one must survive write then read.
TEST(CodecSimulationTest, RoundTrips) {
  // Covers all six subject kinds. Some ids are zero and some are the largest u32, so both ends of
  // the id range make the trip.
  std::vector<Subject> subjects{
      Subject{},
      amount(0, largest_id),
      Subject{Subject::Composition{largest_id, 3}},
      Subject{Subject::PoolComposition{1, 2, 3}},
      Subject{Subject::FractionRemaining{5, 0}},
      Subject{Subject::FractionReacted{0, 9}},
  };
  // The bare simulation comes first, so the unset step and absent stop are round-tripped as well.
  std::vector<Simulation> simulations{bare_simulation()};
  for (std::size_t i = 0; i < subjects.size(); ++i) {
    // The quote, tab and é in the name exercise string escaping. For i from 0 to 5 the step runs
    // 0.0, 0.5 … 2.5 (0.0 is finite, so it is kept, not dropped), and the cast gives each of the
    // six comparisons once, in the order UnitEnums lists them.
    Simulation s{"run \"" + std::to_string(i) + "\"\t\u00e9", {0, 3, largest_id}, {2, 1}, 0.5 * i, Progress::Extent,
                 StopCondition{subjects[i], static_cast<Comparison>(i), -1.5e-7, std::nullopt}};
    simulations.push_back(s);
  }
  // Both kept kinds are paired with the same stop, so only value_kind varies between these two
  // runs.
  for (AmountKind kind : {AmountKind::Molality, AmountKind::MassConcentration}) {
    simulations.push_back(Simulation{"kept", {0}, {0}, 86400, Progress::Time,
                                     StopCondition{amount(0, 1), Comparison::Greater, 5e-6, kind}});
  }
  for (const Simulation& simulation : simulations) {
    std::string text = written(simulation, serialize_simulation);
    // The target starts as the last simulation in the list, so for every earlier case each field
    // must be overwritten by the read.
    Simulation back = simulations.back();
    EXPECT_EQ(read_into(text, back, deserialize_simulation), "ok") << text;
    EXPECT_EQ(back, simulation) << text;
  }
  // A step that was not finite reads back as none.
  Simulation unstepped = bare_simulation();
  // Positive infinity is written null, so it reads back as no step and the result equals the bare
  // simulation exactly.
  unstepped.step_seconds = infinity;
  Simulation back;
  EXPECT_EQ(read_into(written(unstepped, serialize_simulation), back, deserialize_simulation), "ok");
  EXPECT_EQ(back, bare_simulation());
}

// Several spellings of one simulation must all read the same, and optional simulations and stops
// must accept null.
TEST(CodecSimulationTest, LenientForms) {
  Simulation expected = bare_simulation();
  expected.progress = Progress::Extent;
  // The spellings are: the object with step and stop left out, an object in shuffled order with
  // progress as a one-member object, the positional array, an object carrying unknown members
  // (even a repeated unknown "x"), and an array wrapped in whitespace. Left-out optional members
  // read as none.
  for (const std::string text : {
           R"({"name": "m", "reservoirs": [], "processes": [], "progress": "extent"})",
           R"({"stop": null, "progress": {"extent": null}, "step_seconds": null, "processes": [], )"
           R"("reservoirs": [], "name": "m"})",
           R"(["m", [], [], null, "extent", null])",
           R"({"x": {"y": [1]}, "name": "m", "x": 2, "reservoirs": [], "processes": [], "progress": "extent", )"
           R"("of": 3})",
           " \t\r\n[\"m\", [], [], null, {\"extent\": null}, null] \n",
       }) {
    // Every field of the target starts non-default, so each form must reset every field, including
    // the stop, to what the text says.
    Simulation back{"other", {1}, {2}, 3, Progress::Time, StopCondition{}};
    EXPECT_EQ(read_into(text, back, deserialize_simulation), "ok") << text;
    EXPECT_EQ(back, expected) << text;
  }
  Simulation full;
  // In the array form the stop is itself an array, its subject is a one-element array, its
  // comparison is a one-member object, and the integer 5 is read as the double value.
  EXPECT_EQ(read_into(R"(["m", [2, 0], [1], 60, "time", [["time"], {"greater": null}, 5]])", full,
                      deserialize_simulation),
            "ok");
  StopCondition greater{Subject{}, Comparison::Greater, 5, std::nullopt};
  EXPECT_EQ(full, (Simulation{"m", {2, 0}, {1}, 60.0, Progress::Time, greater}));

  // It starts holding a value, so reading null must clear it; the leading space before null is
  // skipped.
  std::optional<Simulation> optional = bare_simulation();
  EXPECT_EQ(read_into(" null", optional, deserialize_optional_simulation), "ok");
  EXPECT_FALSE(optional);
  EXPECT_EQ(read_into(R"(["m", [], [], null, "time", null])", optional, deserialize_optional_simulation), "ok");
  EXPECT_EQ(optional, bare_simulation());
  std::optional<StopCondition> stop = StopCondition{};
  EXPECT_EQ(read_into("null", stop, deserialize_optional_stop_condition), "ok");
  EXPECT_FALSE(stop);
  // Stop members may come in any order, and an object stop may hold a subject in array form.
  EXPECT_EQ(read_into(R"({"value": 2, "comparison": "equal", "subject": ["amount", 1, 0]})", stop,
                      deserialize_optional_stop_condition),
            "ok");
  EXPECT_EQ(stop, (StopCondition{amount(1, 0), Comparison::Equal, 2.0, std::nullopt}));
}

// A file written before stops kept their value's kind reads as a stop without one, in either
// form; a kept kind reads in either form too.
TEST(CodecSimulationTest, StopValueKinds) {
  // The same stop with no kind, then copies of it with each kind, so only value_kind differs
  // between the expected results.
  const StopCondition older{amount(0, 1), Comparison::Greater, 5e-6, std::nullopt};
  StopCondition molality = older;
  molality.value_kind = AmountKind::Molality;
  StopCondition mass = older;
  mass.value_kind = AmountKind::MassConcentration;
  struct KindCase {
    std::string text;
    StopCondition expected;
  };
  // A missing kind and a null kind both read as none, in object and array form alike; a kind may
  // be a string or a one-member object.
  for (const KindCase& c : std::vector<KindCase>{
           {R"({"subject": ["amount", 0, 1], "comparison": "greater", "value": 5e-6})", older},
           {R"([["amount", 0, 1], "greater", 5e-6])", older},
           {R"({"subject": ["amount", 0, 1], "comparison": "greater", "value": 5e-6, "value_kind": null})", older},
           {R"([["amount", 0, 1], "greater", 5e-6, null])", older},
           {R"({"value_kind": "molality", "subject": ["amount", 0, 1], "comparison": "greater", "value": 5e-6})",
            molality},
           {R"([["amount", 0, 1], "greater", 5e-6, {"mass_concentration": null}])", mass},
       }) {
    // The target starts with a kind, so each text that has none must clear it, not leave the old
    // kind in place.
    StopCondition back{Subject{}, Comparison::Less, 1, AmountKind::MassConcentration};
    EXPECT_EQ(read_into(c.text, back, deserialize_stop_condition), "ok") << c.text;
    EXPECT_EQ(back, c.expected) << c.text;
  }
  // Each column points at the last character of the offending token: the closing quote of "mg/L",
  // the 1, and the first character of a fifth array element, which is one more than a stop may
  // hold.
  for (const MessageCase& c : std::vector<MessageCase>{
           {R"({"value_kind": "mg/L"})",
            "unknown variant `mg/L`, expected `molality` or `mass_concentration` at line 1 column 21"},
           {R"({"value_kind": 1})", "expected a variant name at line 1 column 16"},
           {R"([["time"], "less", 1, "molality", 2])", "trailing characters at line 1 column 35"},
       }) {
    StopCondition back;
    EXPECT_EQ(read_into(c.text, back, deserialize_stop_condition), c.outcome) << c.text;
  }
}

// Each comparison and each progress must read from a bare string and from an object whose only
// member is that name with a null value.
TEST(CodecSimulationTest, UnitEnums) {
  const std::string comparisons[] = {"less", "less_equal", "greater", "greater_equal", "equal", "not_equal"};
  for (std::size_t i = 0; i < std::size(comparisons); ++i) {
    // The target starts as NotEqual, and the list runs from Less, so a read that left the target
    // alone would fail every check but the last.
    Comparison comparison = Comparison::NotEqual;
    EXPECT_EQ(read_into("\"" + comparisons[i] + "\"", comparison, deserialize_comparison), "ok");
    EXPECT_EQ(comparison, static_cast<Comparison>(i));
    EXPECT_EQ(read_into("{\"" + comparisons[i] + "\": null}", comparison, deserialize_comparison), "ok");
    EXPECT_EQ(comparison, static_cast<Comparison>(i));
  }
  Progress progress = Progress::Time;
  EXPECT_EQ(read_into(R"({"extent": null})", progress, deserialize_progress), "ok");
  EXPECT_EQ(progress, Progress::Extent);
  EXPECT_EQ(read_into(R"("time")", progress, deserialize_progress), "ok");
  EXPECT_EQ(progress, Progress::Time);
  // Names are case-sensitive, an object with an unknown name fails on that name, and the member's
  // value must be null, not some other unit-like value.
  for (const MessageCase& c : std::vector<MessageCase>{
           {R"("Time")", "unknown variant `Time`, expected `time` or `extent` at line 1 column 6"},
           {R"({"clock": null})", "unknown variant `clock`, expected `time` or `extent` at line 1 column 8"},
           {R"({"time": 0})", "invalid type: integer `0`, expected unit at line 1 column 10"},
       }) {
    EXPECT_EQ(read_into(c.text, progress, deserialize_progress), c.outcome) << c.text;
  }
  Comparison comparison = Comparison::Less;
  // With six comparison names the message lists them all, while progress, which has two, uses the
  // "`time` or `extent`" form.
  EXPECT_EQ(read_into(R"("<=")", comparison, deserialize_comparison),
            "unknown variant `<=`, expected one of `less`, `less_equal`, `greater`, `greater_equal`, `equal`, "
            "`not_equal` at line 1 column 4");
}

// Each text is read into a fresh simulation and must fail with exactly this message and position.
TEST(CodecSimulationTest, SimulationMessages) {
  // The array form must have all six elements, though the object form may leave out step and stop.
  // A missing member is reported at the closing brace, a duplicate at the second key's closing
  // quote. Ids must be integers in the u32 range (1e0 counts as floating point), and the step must
  // be a number, not a string.
  for (const MessageCase& c : std::vector<MessageCase>{
           {R"(["m", [], [], null])",
            "invalid length 4, expected struct Simulation with 6 elements at line 1 column 19"},
           {R"(["m", [], [], null, "time"])",
            "invalid length 5, expected struct Simulation with 6 elements at line 1 column 27"},
           {"[]", "invalid length 0, expected struct Simulation with 6 elements at line 1 column 2"},
           {R"(["m", [], [], null, "time", null, 1])", "trailing characters at line 1 column 35"},
           {R"({"reservoirs": [], "processes": []})", "missing field `name` at line 1 column 35"},
           {R"({"name": "m", "reservoirs": [], "processes": []})", "missing field `progress` at line 1 column 48"},
           {R"({"name": "m", "processes": [], "progress": "time"})",
            "missing field `reservoirs` at line 1 column 50"},
           {R"({"name": "m", "name": "n"})", "duplicate field `name` at line 1 column 20"},
           {R"({"stop": null, "stop": null})", "duplicate field `stop` at line 1 column 21"},
           {R"({"name": 1})", "invalid type: integer `1`, expected a string at line 1 column 10"},
           {R"({"reservoirs": 0})", "invalid type: integer `0`, expected a sequence at line 1 column 16"},
           {R"({"processes": [0, -1]})", "invalid value: integer `-1`, expected u32 at line 1 column 20"},
           {R"({"reservoirs": [4294967295, 4294967296]})",
            "invalid value: integer `4294967296`, expected u32 at line 1 column 38"},
           {R"({"processes": [1e0]})", "invalid type: floating point `1.0`, expected u32 at line 1 column 18"},
           {R"({"step_seconds": "60"})", "invalid type: string \"60\", expected f64 at line 1 column 21"},
           {R"({"progress": "clock"})", "unknown variant `clock`, expected `time` or `extent` at line 1 column 20"},
           {R"({"stop": 1})", "invalid type: integer `1`, expected struct StopCondition at line 1 column 10"},
           {R"({"stop": {"value": 1}})", "missing field `subject` at line 1 column 21"},
           {R"("m")", "invalid type: string \"m\", expected struct Simulation at line 1 column 3"},
       }) {
    Simulation back;
    EXPECT_EQ(read_into(c.text, back, deserialize_simulation), c.outcome) << c.text;
  }
  // A stop written from a value that was not finite cannot be read back.
  Simulation endless = bare_simulation();
  endless.stop = StopCondition{Subject{}, Comparison::Less, infinity, std::nullopt};
  Simulation back;
  EXPECT_EQ(read_into(written(endless, serialize_simulation), back, deserialize_simulation),
            "invalid type: null, expected f64 at line 12 column 17");
}

// Stop conditions need subject, comparison and value in either form, and the value must be a
// number; a four-element array is required, which the two-element array fails.
TEST(CodecSimulationTest, StopConditionMessages) {
  for (const MessageCase& c : std::vector<MessageCase>{
           {"{}", "missing field `subject` at line 1 column 2"},
           {R"({"subject": {"kind": "time"}, "value": 1})", "missing field `comparison` at line 1 column 41"},
           {R"({"subject": {"kind": "time"}, "comparison": "less"})", "missing field `value` at line 1 column 51"},
           {R"([{"kind": "time"}, "less"])",
            "invalid length 2, expected struct StopCondition with 4 elements at line 1 column 26"},
           {R"([["time"], "less", null])", "invalid type: null, expected f64 at line 1 column 23"},
           {R"({"value": "1"})", "invalid type: string \"1\", expected f64 at line 1 column 13"},
           {R"({"value": true})", "invalid type: boolean `true`, expected f64 at line 1 column 14"},
           {R"([["time"], "below", 1])",
            "unknown variant `below`, expected one of `less`, `less_equal`, `greater`, `greater_equal`, `equal`, "
            "`not_equal` at line 1 column 18"},
           {R"({"comparison": {"equal": null}, "comparison": "equal"})",
            "duplicate field `comparison` at line 1 column 44"},
           {R"("less")", "invalid type: string \"less\", expected struct StopCondition at line 1 column 6"},
       }) {
    StopCondition back;
    EXPECT_EQ(read_into(c.text, back, deserialize_stop_condition), c.outcome) << c.text;
  }
  // A comparison that is neither a string nor an object, or an object of two names, is malformed.
  for (const MessageCase& c : std::vector<MessageCase>{
           {R"([["time"], 3, 1])", "expected a variant name at line 1 column 12"},
           {R"([["time"], {"less": null, "greater": null}, 1])", "expected `}` at line 1 column 25"},
       }) {
    StopCondition back;
    EXPECT_EQ(read_into(c.text, back, deserialize_stop_condition), c.outcome) << c.text;
  }
}

// Each subject must read the same on its own and as a stop's subject, so both paths are checked
// for every case.
TEST(CodecSimulationTest, SubjectForms) {
  Subject pool{Subject::PoolComposition{1, 2, 3}};
  // The tag may appear anywhere in an object. Members the kind lacks are skipped, even an "of" or
  // a repeated "reservoir" on a time subject. In the array form the tag comes first, followed by
  // the ids in written order.
  for (const SubjectCase& c : std::vector<SubjectCase>{
           {R"({"reservoir": 2, "species": 0, "kind": "amount"})", amount(2, 0)},
           {R"(["amount", 2, 0])", amount(2, 0)},
           {R"({"kind": "amount", "of": 7, "species": 0, "reservoir": 2, "isotope": [1]})", amount(2, 0)},
           {R"(["time"])", Subject{}},
           {R"({"kind": "time", "species": 4})", Subject{}},
           {R"({"reservoir": [1, {"x": null}], "kind": "time", "reservoir": 1})", Subject{}},
           {R"({"kind": "pool_composition", "isotope": 3, "species": 2, "reservoir": 1})", pool},
           {R"(["pool_composition", 1, 2, 3])", pool},
           {R"(["composition", 0, 4294967295])", Subject{Subject::Composition{0, largest_id}}},
           {R"({"isotope": 5, "kind": "composition", "reservoir": 6})", Subject{Subject::Composition{6, 5}}},
           {R"({"kind": "fraction_remaining", "species": 2, "reservoir": 1})",
            Subject{Subject::FractionRemaining{1, 2}}},
           {R"(["fraction_reacted", 3, 4])", Subject{Subject::FractionReacted{3, 4}}},
       }) {
    // The target starts as an amount with other ids, so each case must replace both the kind and
    // the ids.
    Subject subject = amount(9, 9);
    EXPECT_EQ(read_into(c.text, subject, deserialize_subject), "ok") << c.text;
    EXPECT_EQ(subject, c.expected) << c.text;
    StopCondition stop;
    EXPECT_EQ(read_into(stop_with_subject(c.text), stop, deserialize_stop_condition), "ok") << c.text;
    EXPECT_EQ(stop, (StopCondition{c.expected, Comparison::Less, 1.0, std::nullopt})) << c.text;
  }
}

// The ids are read from the kept subject: their faults have no place of their own.
TEST(CodecSimulationTest, SubjectIdMessages) {
  // Too few array ids name the struct variant and its count; too many say how many elements the
  // sequence holds. A nested "of" object is skipped, so its ids do not count. A duplicate is an
  // error only for a field the kind has, and ids must be u32 integers. A tag given as a map or
  // with the wrong case is rejected.
  for (const MessageCase& c : std::vector<MessageCase>{
           {R"(["amount", 2])", "invalid length 1, expected struct variant Subject::Amount with 2 elements"},
           {R"(["amount", 2, 0, 5])", "invalid length 3, expected 2 elements in sequence"},
           {R"(["time", 0])", "invalid length 1, expected 0 elements in sequence"},
           {R"(["composition"])", "invalid length 0, expected struct variant Subject::Composition with 2 elements"},
           {R"(["pool_composition", 1, 2])",
            "invalid length 2, expected struct variant Subject::PoolComposition with 3 elements"},
           {R"(["pool_composition", 1, 2, 3, 4])", "invalid length 4, expected 3 elements in sequence"},
           {R"(["fraction_remaining", 0])",
            "invalid length 1, expected struct variant Subject::FractionRemaining with 2 elements"},
           {R"(["fraction_reacted", 0])",
            "invalid length 1, expected struct variant Subject::FractionReacted with 2 elements"},
           {R"({"kind": "amount", "of": {"reservoir": 0, "species": 1}})", "missing field `reservoir`"},
           {R"({"kind": "amount", "reservoir": 0})", "missing field `species`"},
           {R"({"kind": "pool_composition", "species": 1, "reservoir": 0})", "missing field `isotope`"},
           {R"({"kind": "composition", "reservoir": 0, "species": 1})", "missing field `isotope`"},
           {R"({"kind": "amount", "reservoir": 0, "reservoir": 1, "species": 1})", "duplicate field `reservoir`"},
           {R"({"kind": "amount", "reservoir": -1, "species": 0})", "invalid value: integer `-1`, expected u32"},
           {R"({"kind": "amount", "reservoir": 1.0, "species": 0})",
            "invalid type: floating point `1.0`, expected u32"},
           {R"(["composition", 0, 4294967296])", "invalid value: integer `4294967296`, expected u32"},
           {R"(["composition", 0, "1"])", "invalid type: string \"1\", expected u32"},
           {R"(["composition", 0, null])", "invalid type: null, expected u32"},
           {R"(["composition", 0, [1]])", "invalid type: sequence, expected u32"},
           {"[]", "missing field `kind`"},
           {R"({"reservoir": 0})", "missing field `kind`"},
           {R"({"kind": "time", "kind": "time"})", "duplicate field `kind`"},
           {R"({"kind": {"amount": null}, "reservoir": 0, "species": 1})",
            "invalid type: map, expected variant identifier"},
           {R"({"kind": "Amount"})",
            "unknown variant `Amount`, expected one of `time`, `amount`, `composition`, `pool_composition`, "
            "`fraction_remaining`, `fraction_reacted`"},
           {R"("time")", "invalid type: string \"time\", expected internally tagged enum Subject"},
       }) {
    // A fresh default subject is the target; only the message text, with no position, is compared.
    Subject subject;
    EXPECT_EQ(read_kept_into(c.text, subject, deserialize_subject), c.outcome) << c.text;
  }
}

TEST(CodecSimulationTest, SubjectMessagesInAStopCondition) {
  // Faults in the tag are placed at the offending token, shifted by the twelve-column prefix.
  // Faults in the ids are placed at the subject's closing bracket or brace; the missing species at
  // column 46 is the prefix's 12 plus the brace at subject column 34.
  for (const MessageCase& c : std::vector<MessageCase>{
           // The tag's own faults stand where they arise.
           {R"({"kind": 1})", "invalid type: integer `1`, expected variant identifier at line 1 column 22"},
           {R"({"kind": {"amount": null}})", "invalid type: map, expected variant identifier at line 1 column 21"},
           {R"([null, 0, 1])", "invalid type: null, expected variant identifier at line 1 column 17"},
           {R"({"kind": "Amount"})",
            "unknown variant `Amount`, expected one of `time`, `amount`, `composition`, `pool_composition`, "
            "`fraction_remaining`, `fraction_reacted` at line 1 column 29"},
           {"[]", "missing field `kind` at line 1 column 14"},
           {R"({"reservoir": 0})", "missing field `kind` at line 1 column 28"},
           {R"({"kind": "time", "kind": "time"})", "duplicate field `kind` at line 1 column 35"},
           {R"("time")", "invalid type: string \"time\", expected internally tagged enum Subject at line 1 column 18"},
           // The ids' faults are placed at the subject's closing bracket, which another member follows.
           {R"({"kind": "amount", "reservoir": 2})", "missing field `species` at line 1 column 46"},
           {R"(["amount", 2, 0, 5])", "invalid length 3, expected 2 elements in sequence at line 1 column 31"},
           {R"({"kind": "amount", "reservoir": -1, "species": 0})",
            "invalid value: integer `-1`, expected u32 at line 1 column 61"},
       }) {
    StopCondition stop;
    EXPECT_EQ(read_into(stop_with_subject(c.text), stop, deserialize_stop_condition), c.outcome) << c.text;
  }
  // As the last member, at the stop condition's own closing brace.
  StopCondition stop;
  EXPECT_EQ(read_into("{\"value\": 1, \"comparison\": \"less\", \"subject\": [\"amount\", -1, 0]\n}", stop,
                      deserialize_stop_condition),
            "invalid value: integer `-1`, expected u32 at line 2 column 1");
  // As the root, where the document's reader stops: after the subject.
  Subject subject;
  // Read as the root, the fault lands on the subject's closing brace at column 50, before the
  // trailing space.
  EXPECT_EQ(read_into(R"({"kind": "amount", "reservoir": 1.5, "species": 0} )", subject, deserialize_subject),
            "invalid type: floating point `1.5`, expected u32 at line 1 column 50");
}

}  // namespace
}  // namespace ovm::ir
