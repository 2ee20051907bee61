/*
 * Tests the JSON codec for expressions and parameters. It pins the exact indented text the
 * serializers write, and checks that writing then reading gives back an equal value through both
 * the streaming reader and the kept-value reader. It covers the relaxed input forms the readers
 * accept and the exact error messages with their line and column. It also covers the buffered
 * reader, where a tag may be a variant index, and the nesting limit and non-finite handling for a
 * parameter held inside a whole document.
 */
#include "ir/codec/codec_expr.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "codec_test_support.hpp"
#include "ir/codec/codec_parameter.hpp"
#include "ir/json/json_record.hpp"

namespace ovm::ir {
namespace {

using testing::read_into;
using testing::read_kept_into;
using testing::written;

// One accepted input text and the expression that reading it must produce.
struct ExprCase {
  std::string text;
  Expr expected;
};

// An input text and what `read_into` must return for it: "ok" or the full error message.
struct MessageCase {
  std::string text;
  std::string outcome;
};

// Wraps `leaf` in `count` Negate nodes, so count 3 gives -(-(-leaf)) and count 0 returns the leaf
// itself; used to build trees of a chosen height.
Expr negations(int count, Expr leaf) {
  Expr expr = std::move(leaf);
  for (int i = 0; i < count; ++i) expr = unary_expr(UnaryOp::Negate, std::move(expr));
  return expr;
}

// Pins the written text exactly: two-space indent, "kind" before "of", and a constant always
// carries a decimal point, so 1 is written as 1.0.
TEST(CodecExprTest, Layout) {
  // Temperature and Time are unit variants, so they are written with a "kind" member and no "of".
  Expr sum = binary_expr(BinaryOp::Add, Expr(Expr::Temperature{}), constant_expr(1));
  EXPECT_EQ(written(sum, serialize_expr),
            "{\n"
            "  \"kind\": \"binary\",\n"
            "  \"of\": {\n"
            "    \"op\": \"add\",\n"
            "    \"lhs\": {\n"
            "      \"kind\": \"temperature\"\n"
            "    },\n"
            "    \"rhs\": {\n"
            "      \"kind\": \"constant\",\n"
            "      \"of\": 1.0\n"
            "    }\n"
            "  }\n"
            "}");
  // Call arguments are written as a list in their given order, and a parameter is written as its
  // id number.
  Expr call = call_expr(Function::Max, {parameter_expr(ParameterId{3}), Expr(Expr::Time{})});
  EXPECT_EQ(written(call, serialize_expr),
            "{\n"
            "  \"kind\": \"call\",\n"
            "  \"of\": {\n"
            "    \"function\": \"max\",\n"
            "    \"args\": [\n"
            "      {\n"
            "        \"kind\": \"parameter\",\n"
            "        \"of\": 3\n"
            "      },\n"
            "      {\n"
            "        \"kind\": \"time\"\n"
            "      }\n"
            "    ]\n"
            "  }\n"
            "}");
  // An empty argument list stays on one line as [].
  EXPECT_EQ(written(call_expr(Function::Exp, {}), serialize_expr),
            "{\n  \"kind\": \"call\",\n  \"of\": {\n    \"function\": \"exp\",\n    \"args\": []\n  }\n}");
  // A negative constant under Negate stays as two nodes, and the sign is kept inside the constant.
  EXPECT_EQ(written(unary_expr(UnaryOp::Negate, constant_expr(-2.5)), serialize_expr),
            "{\n  \"kind\": \"unary\",\n  \"of\": {\n    \"op\": \"negate\",\n    \"operand\": {\n"
            "      \"kind\": \"constant\",\n      \"of\": -2.5\n    }\n  }\n}");
  // Infinity is written as null, which the reader rejects as an f64, so a non-finite constant does
  // not survive a round trip.
  EXPECT_EQ(written(constant_expr(std::numeric_limits<double>::infinity()), serialize_expr),
            "{\n  \"kind\": \"constant\",\n  \"of\": null\n}");
}

// Every expression is written, then read back by the streaming reader and by the kept-value
// reader, and each result must equal the original.
TEST(CodecExprTest, RoundTrip) {
  std::vector<Expr> exprs;
  exprs.push_back(constant_expr(298.15));
  // 4294967295 is the largest u32, so the full id range must survive.
  exprs.push_back(parameter_expr(ParameterId{4294967295u}));
  exprs.push_back(Expr(Expr::Temperature{}));
  exprs.push_back(Expr(Expr::Time{}));
  // Casts 0 to 4 cover the five binary operators named in the error message below; the bound must
  // grow if the enum does.
  for (int op = 0; op < 5; ++op) {
    exprs.push_back(binary_expr(static_cast<BinaryOp>(op), constant_expr(op), parameter_expr(ParameterId{1})));
  }
  // Casts 0 to 7 cover the eight functions listed in the unknown-variant message.
  for (int function = 0; function < 8; ++function) {
    // 1e16 lies above 2^53, so this checks that a large whole-number double comes back unchanged.
    exprs.push_back(call_expr(static_cast<Function>(function), {constant_expr(1e16), Expr(Expr::Time{})}));
  }
  // Nesting and an empty argument list together: Min with no arguments under three negations.
  exprs.push_back(negations(3, call_expr(Function::Min, {})));
  for (const Expr& expr : exprs) {
    std::string text = written(expr, serialize_expr);
    Expr back;
    // The written text is streamed into each failure so the broken case can be seen.
    EXPECT_EQ(read_into(text, back, deserialize_expr), "ok") << text;
    EXPECT_EQ(back, expr) << text;
    // `back` is reused here, so the check also shows that reading overwrites the earlier result.
    EXPECT_EQ(read_kept_into(text, back, [](JsonInput in, Expr& out) { return deserialize_expr(in, out); }), "ok");
    EXPECT_EQ(back, expr) << text;
  }
}

// A tree far higher than any file can hold is still written, by the writer's own stack.
TEST(CodecExprTest, WritesAVeryHighTree) {
  // Only the start of the text and its final brace are checked, not the full text of 1000 levels.
  std::string text = written(negations(1000, Expr(Expr::Time{})), serialize_expr);
  // 38 is the exact length of the expected prefix, which ends inside the "op" key of the outermost
  // node.
  EXPECT_EQ(text.substr(0, 38), "{\n  \"kind\": \"unary\",\n  \"of\": {\n    \"op");
  EXPECT_EQ(text.back(), '}');
}

// Accepted variations: a two-element array in place of the object, a tag given as a single-key map
// with null, "of": null for a unit variant, members in any order, unknown members ignored even
// when they hold nested values, and an integer where an f64 is expected.
TEST(CodecExprTest, LenientForms) {
  Expr negate_time = unary_expr(UnaryOp::Negate, Expr(Expr::Time{}));
  for (const ExprCase& c : std::vector<ExprCase>{
           {"{\"kind\": \"time\"}", Expr(Expr::Time{})},
           {"{\"kind\": \"time\", \"of\": null}", Expr(Expr::Time{})},
           {"[\"time\", null]", Expr(Expr::Time{})},
           {"{\"kind\": {\"temperature\": null}}", Expr(Expr::Temperature{})},
           {"{\"of\": 2.5, \"kind\": \"constant\"}", constant_expr(2.5)},
           {"{\"kind\": \"constant\", \"of\": 2}", constant_expr(2)},
           {"[\"constant\", 2]", constant_expr(2)},
           {"{\"kind\": \"parameter\", \"of\": 3, \"note\": \"x\"}", parameter_expr(ParameterId{3})},
           {"{\"note\": [{}], \"kind\": \"parameter\", \"of\": 3}", parameter_expr(ParameterId{3})},
           {"{\"kind\": \"call\", \"of\": {\"function\": \"max\", \"args\": []}}", call_expr(Function::Max, {})},
           {"{\"kind\": \"unary\", \"of\": {\"operand\": {\"kind\": \"time\"}, \"op\": {\"negate\": null}}}", negate_time},
           {"{\"of\": {\"op\": \"negate\", \"operand\": [\"time\", null]}, \"kind\": \"unary\"}", negate_time},
           {"[\"unary\", {\"op\": \"negate\", \"operand\": {\"kind\": \"time\"}, \"x\": 1}]", negate_time},
       }) {
    // A fresh expression for each case, so no value is left over from the previous one.
    Expr expr;
    EXPECT_EQ(read_into(c.text, expr, deserialize_expr), "ok") << c.text;
    EXPECT_EQ(expr, c.expected) << c.text;
  }
}

// The column points at the last character read when the error was found. For example, "[\"time\"]"
// is 8 characters long and fails at column 8, its closing bracket, because the list ended after
// one element.
TEST(CodecExprTest, MessagesFromText) {
  for (const MessageCase& c : std::vector<MessageCase>{
           {"{\"kind\": \"time\", \"of\": 0}",
            "invalid type: integer `0`, expected unit variant Expr::Time at line 1 column 24"},
           {"[\"time\"]", "invalid length 1, expected adjacently tagged enum Expr at line 1 column 8"},
           {"[]", "invalid length 0, expected adjacently tagged enum Expr at line 1 column 2"},
           {"{}", "missing field `kind` at line 1 column 2"},
           {"{\"kind\": \"constant\"}", "missing field `of` at line 1 column 20"},
           {"{\"kind\": \"parameter\", \"of\": -1}", "invalid value: integer `-1`, expected u32 at line 1 column 30"},
           {"{\"kind\": \"parameter\", \"of\": 1.5}",
            "invalid type: floating point `1.5`, expected u32 at line 1 column 31"},
           {"{\"kind\": \"unary\", \"of\": [\"negate\", {\"kind\": \"time\"}]}",
            "invalid type: sequence, expected struct variant Expr::Unary at line 1 column 24"},
           {"{\"kind\": \"binary\", \"of\": {\"op\": \"add\", \"lhs\": {\"kind\": \"time\"}}}",
            "missing field `rhs` at line 1 column 63"},
           {"{\"kind\": \"binary\", \"of\": {\"lhs\": {\"kind\": \"time\"}}}", "missing field `op` at line 1 column 50"},
           {"{\"kind\": \"constant\", \"of\": 1, \"kind\": \"time\"}", "duplicate field `kind` at line 1 column 36"},
           {"[4, {\"op\": \"negate\", \"operand\": {\"kind\": \"time\"}}]",
            "invalid type: integer `4`, expected variant identifier at line 1 column 2"},
           {"{\"kind\": \"Time\"}",
            "unknown variant `Time`, expected one of `constant`, `parameter`, `temperature`, `time`, `unary`, "
            "`binary`, `call` at line 1 column 15"},
           {"{\"of\": 1, \"kind\": \"time\"}",
            "invalid type: integer `1`, expected unit variant Expr::Time at line 1 column 25"},
           {"{\"of\": 1, \"kind\": \"time\", \"x\": 0}",
            "invalid type: integer `1`, expected unit variant Expr::Time at line 1 column 24"},
           {"{\"kind\": \"constant\", \"of\": null}", "invalid type: null, expected f64 at line 1 column 31"},
           {"\"time\"", "invalid type: string \"time\", expected adjacently tagged enum Expr at line 1 column 6"},
           {"[\"time\", null, 1]", "trailing characters at line 1 column 16"},
       }) {
    Expr expr;
    EXPECT_EQ(read_into(c.text, expr, deserialize_expr), c.outcome) << c.text;
  }
}

// Only the start of each message is compared. These cases test the list of allowed names, not
// where the error was placed.
TEST(CodecExprTest, MessagesOfTheOperators) {
  for (const MessageCase& c : std::vector<MessageCase>{
           {"{\"kind\": \"unary\", \"of\": {\"op\": \"neg\"}}", "unknown variant `neg`, expected `negate`"},
           {"{\"kind\": \"binary\", \"of\": {\"op\": \"Add\"}}",
            "unknown variant `Add`, expected one of `add`, `subtract`, `multiply`, `divide`, `power`"},
           {"{\"kind\": \"call\", \"of\": {\"function\": \"log\"}}",
            "unknown variant `log`, expected one of `exp`, `ln`, `log10`, `sqrt`, `abs`, `pow`, `min`, `max`"},
       }) {
    Expr expr;
    std::string outcome = read_into(c.text, expr, deserialize_expr);
    // The prefix has the expected message's length, so any position text after it is ignored.
    EXPECT_EQ(outcome.substr(0, c.outcome.size()), c.outcome) << c.text;
  }
}

// Inside a kept value the tag may also be a variant index, and errors have no place of their own.
TEST(CodecExprTest, Buffered) {
  // The buffered reader works on `in.kept`, the value already held in memory, and not on the text
  // stream.
  auto read = [](JsonInput in, Expr& out) { return deserialize_expr_buffered(*in.kept, out); };
  Expr expr;
  // Variant indices follow the declared order constant, parameter, temperature, time, unary,
  // binary, call, so 4 selects unary and 3 selects time.
  EXPECT_EQ(read_kept_into("[4, {\"op\": \"negate\", \"operand\": {\"kind\": \"time\"}}]", expr, read), "ok");
  EXPECT_EQ(expr, unary_expr(UnaryOp::Negate, Expr(Expr::Time{})));
  // The op may be a single-key map whose value is an empty object, and [3, null] reads as Time.
  EXPECT_EQ(read_kept_into("{\"kind\": \"unary\", \"of\": {\"op\": {\"negate\": {}}, \"operand\": [3, null]}}", expr,
                           read),
            "ok");
  EXPECT_EQ(expr, unary_expr(UnaryOp::Negate, Expr(Expr::Time{})));
  // Buffered errors carry no line or column. The index bound is 7 because there are seven
  // variants.
  for (const MessageCase& c : std::vector<MessageCase>{
           {"[7, null]", "invalid value: integer `7`, expected variant index 0 <= i < 7"},
           {"[\"constant\", 1, 2]", "invalid length 3, expected 2 elements in sequence"},
           {"{\"kind\": {}}", "invalid value: map, expected map with a single key"},
           {"{\"kind\": {\"time\": null, \"constant\": null}}", "invalid value: map, expected map with a single key"},
           {"{\"kind\": {\"time\": 1}}", "invalid type: integer `1`, expected unit"},
           {"{\"kind\": 3}", "invalid type: integer `3`, expected string or map"},
           {"{\"kind\": \"time\", \"of\": 0}", "invalid type: integer `0`, expected unit variant Expr::Time"},
           {"[\"time\"]", "invalid length 1, expected adjacently tagged enum Expr"},
       }) {
    EXPECT_EQ(read_kept_into(c.text, expr, read), c.outcome) << c.text;
  }
}

// A parameter is written as id, name, owner and value, with null for an empty owner or value.
TEST(CodecParameterTest, LayoutAndForms) {
  Parameter parameter{ParameterId{2}, "k", "R1", constant_expr(0.5), {}};
  EXPECT_EQ(written(parameter, serialize_parameter),
            "{\n  \"id\": 2,\n  \"name\": \"k\",\n  \"owner\": \"R1\",\n  \"value\": {\n    \"kind\": \"constant\",\n"
            "    \"of\": 0.5\n  }\n}");
  EXPECT_EQ(written(Parameter{ParameterId{0}, "k", {}, {}, {}}, serialize_parameter),
            "{\n  \"id\": 0,\n  \"name\": \"k\",\n  \"owner\": null,\n  \"value\": null\n}");
  // A unit is written only when the value was stated with one.
  Parameter with_unit{ParameterId{0}, "k", {}, constant_expr(1e-6), "1/s"};
  EXPECT_EQ(written(with_unit, serialize_parameter),
            "{\n  \"id\": 0,\n  \"name\": \"k\",\n  \"owner\": null,\n  \"value\": {\n    \"kind\": \"constant\",\n"
            "    \"of\": 1e-6\n  },\n  \"unit\": \"1/s\"\n}");
  // Both the plain parameter and the one with a unit must read back equal.
  Parameter back;
  for (const Parameter& each : {parameter, with_unit}) {
    EXPECT_EQ(read_into(written(each, serialize_parameter), back, deserialize_parameter), "ok");
    EXPECT_EQ(back, each);
  }
  // Owner and value may be left out or given as null, the array form may stop after four elements
  // with no unit, and extra members are ignored.
  for (const std::string text : {"{\"id\": 0, \"name\": \"k\"}", "[0, \"k\", null, null]",
                                 "{\"value\": null, \"name\": \"k\", \"extra\": 1, \"id\": 0}"}) {
    // `back` is first set to a filled parameter, so an equal result proves that every missing
    // field was reset rather than kept.
    back = parameter;
    EXPECT_EQ(read_into(text, back, deserialize_parameter), "ok") << text;
    EXPECT_EQ(back, (Parameter{ParameterId{0}, "k", {}, {}, {}})) << text;
  }
  // A two-element array is reported against five expected elements, and a six-element array fails
  // as trailing characters after the fifth.
  for (const MessageCase& c : std::vector<MessageCase>{
           {"[0, \"k\"]", "invalid length 2, expected struct Parameter with 5 elements at line 1 column 8"},
           {"{\"name\": \"k\"}", "missing field `id` at line 1 column 13"},
           {"{}", "missing field `id` at line 1 column 2"},
           {"{\"id\": 0}", "missing field `name` at line 1 column 9"},
           {"{\"id\": 0, \"id\": 1}", "duplicate field `id` at line 1 column 14"},
           {"[0, \"k\", null, null, null, null]", "trailing characters at line 1 column 28"},
           {"7", "invalid type: integer `7`, expected struct Parameter at line 1 column 1"},
       }) {
    EXPECT_EQ(read_into(c.text, back, deserialize_parameter), c.outcome) << c.text;
  }
}

// A parameter value inside a document sits at level 4: the document, the list, the record.
std::string read_in_document(const Parameter& parameter) {
  // Builds {"parameters": [parameter]} by hand so the value sits at the nesting depth it would
  // have in a real document.
  JsonWriter w;
  json_begin_object(w);
  json_key(w, "parameters");
  json_list(w, std::vector<Parameter>{parameter}, [](JsonWriter& out, const Parameter& p) { serialize_parameter(p, out); });
  json_end_object(w);
  std::string text = std::get<std::string>(json_finish(std::move(w)));
  // A one-member record; `read_record` passes that member's index and value to the callback, which
  // reads the list into `back`.
  static constexpr JsonMember members[] = {{"parameters"}};
  static constexpr JsonRecord record{"struct Document", members};
  std::vector<Parameter> back;
  std::string outcome = testing::outcome(text, [&](JsonInput in) {
    return read_record(in, record, [&](std::size_t, JsonInput value) { return deserialize_parameter_list(value, back); });
  });
  // A read that succeeds but gives a different list is reported as "read back differs", not as
  // "ok".
  if (outcome == "ok" && (back.size() != 1 || !(back[0] == parameter))) return "read back differs";
  return outcome;
}

// At this depth the reader accepts 61 negations and refuses 62, so the limit sits exactly between
// them.
TEST(CodecParameterTest, DepthAndNonFinite) {
  EXPECT_EQ(read_in_document(Parameter{ParameterId{0}, "k", {}, negations(61, constant_expr(1)), {}}), "ok");
  std::string deep = read_in_document(Parameter{ParameterId{0}, "k", {}, negations(62, constant_expr(1)), {}});
  EXPECT_EQ(deep.substr(0, 24), "recursion limit exceeded") << deep;
  // NaN is written as null, like infinity, so reading it back fails as a null where an f64 is
  // expected.
  std::string nan = read_in_document(Parameter{ParameterId{0}, "k", {}, constant_expr(std::nan("")), {}});
  EXPECT_EQ(nan.substr(0, 33), "invalid type: null, expected f64 ") << nan;
}

}  // namespace
}  // namespace ovm::ir
