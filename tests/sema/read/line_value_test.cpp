// How a species or delta line is read: the forms that give one value and its unit, and the
// finding each other form is refused with.
#include "sema/read/line_value.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>

#include "syntax/parser.hpp"

namespace ovm::sema {
namespace {

// A line read: the value as "number:<n>" or "name:<text>", the unit's text ("" for none) and
// the source the unit covers; or the refusal's code, label and the source its span covers.
struct LineCase {
  const char* name;
  std::string line;  // the statement, written in a RESERVOIR
  // Compared with value_form's output, e.g. "number:20" for the line `Cr(VI) 20`.
  std::string value;
  std::string unit;
  // The exact source the unit's span covers, which keeps spaces the unit text drops: "umol / kgw"
  // against the text "umol/kgw".
  std::string unit_at;
  std::string code;  // empty when the line is read
  std::string label;
  // The source under the refusal's span, which for some forms is the whole statement with its
  // newline.
  std::string at;
};

// Builds a case that must be read. The refusal fields stay empty, and the test takes an empty code
// to mean the line must be read. An empty unit means no unit is expected.
LineCase read(const char* name, std::string line, std::string value, std::string unit = "", std::string unit_at = "") {
  return LineCase{name, std::move(line), std::move(value), std::move(unit), std::move(unit_at), "", "", ""};
}

// Builds a case that must be refused. The value and unit fields stay empty and are not checked on
// that path.
LineCase refused(const char* name, std::string line, std::string code, std::string label, std::string at) {
  return LineCase{name, std::move(line), "", "", "", std::move(code), std::move(label), std::move(at)};
}

// Cuts out the text a span covers. The offsets index the string that was parsed, so `source` must
// be that same string, with start <= end <= its size.
std::string source_under(const std::string& source, diagnostics::Span span) {
  return source.substr(span.start, span.end - span.start);
}

// A number is printed through an ostringstream with default formatting, so `+20` gives "number:20"
// and `1.0` gives "number:1". Any other kind prints its text after "name:".
std::string value_form(const syntax::Value& value) {
  if (value.kind == syntax::ValueKind::Number) {
    std::ostringstream text;
    text << value.number();
    return "number:" + text.str();
  }
  return "name:" + std::string(value.text());
}

class LineValueTest : public ::testing::TestWithParam<LineCase> {};

// The line is indented four spaces under a RESERVOIR header, so it parses as that block's only
// statement. A line that fails to parse stops at the first assertion, before read_line_value is
// reached.
TEST_P(LineValueTest, ReadsOneValueAndItsUnit) {
  const LineCase& c = GetParam();
  const std::string source = "RESERVOIR Ocean\n    " + c.line + "\n";
  syntax::ParseOutput tree = syntax::parse_source(source, 0);
  ASSERT_TRUE(tree.diagnostics.empty()) << "the line does not parse";
  ASSERT_EQ(tree.blocks.size(), 1u);
  ASSERT_EQ(tree.blocks[0].statements.size(), 1u);
  LineReading reading = read_line_value(tree.blocks[0].statements[0]);
  // A non-empty code selects the refusal path. The reading must be a LineRefusal with that code,
  // label and span, and with some help text. The value fields are not checked.
  if (!c.code.empty()) {
    const auto* refusal = std::get_if<LineRefusal>(&reading);
    ASSERT_NE(refusal, nullptr) << "the line is read";
    EXPECT_EQ(refusal->code.as_str(), c.code);
    EXPECT_EQ(refusal->label, c.label);
    EXPECT_EQ(source_under(source, refusal->span), c.at);
    EXPECT_FALSE(refusal->help.empty());
    return;
  }
  const auto* line = std::get_if<LineValue>(&reading);
  // On an unexpected refusal, its label is printed to show why the line was refused.
  ASSERT_NE(line, nullptr) << "refused: " << std::get<LineRefusal>(reading).label;
  EXPECT_EQ(value_form(*line->value), c.value);
  // An empty expected unit means the reading must hold no unit at all, not an empty one.
  if (c.unit.empty()) {
    EXPECT_FALSE(line->unit.has_value());
    return;
  }
  ASSERT_TRUE(line->unit.has_value());
  EXPECT_EQ(line->unit->text(), c.unit);
  // The unit text and the source it covers are compared apart, because spaces inside the unit are
  // dropped from the text but kept in the span.
  EXPECT_EQ(source_under(source, line->unit->span), c.unit_at);
}

// The accepted forms, traced: `Cr(VI) 20 umol/kgw` gives number 20 with unit "umol/kgw". A leading
// plus is dropped from the number. After a parameter name, a single following word is taken as the
// unit. A unit word may also stand in front of the number instead of after it.
INSTANTIATE_TEST_SUITE_P(
    ReadForms, LineValueTest,
    ::testing::Values(read("number", "Cr(VI) 20", "number:20"),
                      read("number_and_unit", "Cr(VI) 20 umol/kgw", "number:20", "umol/kgw", "umol/kgw"),
                      read("spaced_unit", "Cr(VI) 20 umol / kgw", "number:20", "umol/kgw", "umol / kgw"),
                      read("plus_signed_number", "Cr(VI) +20 umol/kgw", "number:20", "umol/kgw", "umol/kgw"),
                      read("minus_signed_number", "Cr(VI) -2", "number:-2"),
                      read("plus_signed_delta", "delta53Cr +1.0", "number:1"),
                      read("parameter_name", "Cr(VI) c0", "name:c0"),
                      read("parameter_name_and_unit", "Cr(VI) c0 umol/kgw", "name:c0", "umol/kgw", "umol/kgw"),
                      // After a name a one-word unit reads as a value: it is the unit all the same.
                      read("parameter_name_and_unit_word", "delta53Cr d0 permil", "name:d0", "permil", "permil"),
                      read("word_after_a_name_is_its_unit", "Cr(VI) c0 ppm", "name:c0", "ppm", "ppm"),
                      // The unit word in front of a number is lowering's older form.
                      read("unit_word_in_front", "delta53Cr permil 0.5", "number:0.5", "permil", "permil"),
                      read("unit_word_of_another_dimension_in_front", "Cr(VI) mmol 20", "number:20", "mmol",
                           "mmol"),
                      read("word_that_is_no_unit_after_a_number", "Cr(VI) 20 ppm", "number:20", "ppm", "ppm")),
    [](const auto& info) { return std::string(info.param.name); });

// A key with no value draws OV211, and a unit alone counts as no value. Every other refusal draws
// OV202, with its span on the offending part: the second number, the extra word or the unit. For
// an assignment or a list the span is the whole statement with its newline, and the label names
// the line as a species or a delta line.
INSTANTIATE_TEST_SUITE_P(
    RefusedForms, LineValueTest,
    ::testing::Values(
        refused("decimal_comma", "Cr(VI) 2,5", "OV202", "only a unit may follow the value", ",5"),
        refused("two_numbers", "delta53Cr 0.5 0.1", "OV202", "only a unit may follow the value", "0.1"),
        refused("unit_written_with_a_space", "Cr(VI) 20 mmol kgw", "OV202", "only a unit may follow the value",
                "mmol kgw"),
        refused("trailing_comma", "Cr(VI) 20 mmol/kgw,", "OV202", "only a unit may follow the value", "mmol/kgw,"),
        refused("word_between_a_name_and_its_unit", "Cr(VI) c0 x mg/L", "OV202", "only a unit may follow the value",
                "x"),
        refused("string", "Cr(VI) \"20\"", "OV202", "expected a number or a parameter name, found string", "\"20\""),
        refused("reference", "Cr(VI) Sea.Cr(VI)", "OV202",
                "expected a number or a parameter name, found qualified name", "Sea.Cr(VI)"),
        refused("unreadable", "Cr(VI) * 20", "OV202", "`* 20` is not readable as a value", "* 20"),
        refused("no_value", "Cr(VI)", "OV211", "`Cr(VI)` needs a value", "Cr(VI)"),
        refused("unit_only", "Cr(VI) umol/kgw", "OV211", "`Cr(VI)` needs a value", "Cr(VI)"),
        refused("unit_word_without_a_number", "delta53Cr permil", "OV202", "a number must follow the unit `permil`",
                "permil"),
        refused("unit_word_before_a_name", "delta53Cr permil d0", "OV202", "a number must follow the unit `permil`",
                "permil"),
        refused("unit_on_both_sides", "delta53Cr permil 0.5 permil", "OV202",
                "the unit is written in front of the value already", "permil"),
        refused("assignment", "Cr(VI) = 20", "OV202", "a species line holds one value and its unit", "Cr(VI) = 20\n"),
        refused("list", "delta53Cr [0.5]", "OV202", "a delta line holds one value and its unit",
                "delta53Cr [0.5]\n")),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ovm::sema
