// A record written and read through one field list: which keys are written for which values,
// and what the reader makes of left-out, null and reordered members in both forms.
#include "ir/json/json_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json_test_support.hpp"

namespace ovm::ir {
namespace {

enum class Colour : std::uint8_t { Red = 0, Blue = 1 };
// The words for Red and Blue are listed in enumerator order. JsonWord writes and reads the colour
// as one of them, and the unknown-variant error below names them in this order.
constexpr std::string_view colour_names[] = {"red", "blue"};

struct Probe {
  std::uint32_t id = 0;
  std::optional<std::string> label;  // null when unset
  std::optional<double> offset;      // its key left out when unset
  std::vector<double> readings;      // its key left out when empty
  Colour colour = Colour::Red;
  friend bool operator==(const Probe&, const Probe&) = default;
};

// This field order sets both the order in which keys are written and each value's position in the
// array form read below: id, label, offset, readings, colour.
constexpr auto probe_fields = json_fields<Probe>("struct Probe", {
    field<&Probe::id, JsonU32>("id"),
    field<&Probe::label, JsonOrNull<JsonText>>("label"),
    field<&Probe::offset, JsonIfSet<JsonF64>>("offset"),
    field<&Probe::readings, JsonIfAny<JsonF64>>("readings"),
    field<&Probe::colour, JsonWord<colour_names>>("colour"),
});

// Writes one probe as a whole document. json_finish yields a variant, and std::get takes its
// string alternative.
std::string written(const Probe& probe) {
  JsonWriter w;
  write_json_record<probe_fields>(w, probe);
  return std::get<std::string>(json_finish(std::move(w)));
}

// Reads text into out and returns "ok" or the reader's error message, as testing::outcome reports
// it.
std::string read(std::string_view text, Probe& out) {
  return testing::outcome(text, [&](JsonInput in) { return read_json_record<probe_fields>(in, out); });
}

TEST(JsonFieldsTest, KeysLeftOutOnlyForUnsetOrEmptyValues) {
  EXPECT_EQ(written(Probe{}),
            "{\n"
            "  \"id\": 0,\n"
            "  \"label\": null,\n"
            "  \"colour\": \"red\"\n"
            "}");
  EXPECT_EQ(written(Probe{7, "a", 0.5, {1.0, 2.5}, Colour::Blue}),
            "{\n"
            "  \"id\": 7,\n"
            "  \"label\": \"a\",\n"
            "  \"offset\": 0.5,\n"
            "  \"readings\": [\n"
            "    1.0,\n"
            "    2.5\n"
            "  ],\n"
            "  \"colour\": \"blue\"\n"
            "}");
}

TEST(JsonFieldsTest, WrittenRecordsReadBackEqual) {
  // The third probe sets offset to -0.0, which counts as set, so its key is written. Its readings
  // are empty, so that key is left out.
  for (const Probe& probe : {Probe{}, Probe{7, "a", 0.5, {1.0, 2.5}, Colour::Blue}, Probe{1, std::nullopt, -0.0, {}}}) {
    Probe back;
    EXPECT_EQ(read(written(probe), back), "ok") << written(probe);
    EXPECT_EQ(back, probe) << written(probe);
  }
}

struct ReadCase {
  std::string_view text;
  std::string_view outcome;
  Probe expected;
};

TEST(JsonFieldsTest, WhatTheReaderMakesOfEachForm) {
  // In object form member order does not matter. offset may be null or absent, and readings may be
  // absent but not null. id and colour are required. Error columns point at the last character of
  // the offending token, or at the closing brace when a field is missing. For example, the second
  // id key ends at column 14 and the brace of {"id": 3} is at column 9.
  const ReadCase cases[] = {
      {R"({"colour": "blue", "id": 3})", "ok", Probe{3, std::nullopt, std::nullopt, {}, Colour::Blue}},
      {R"({"id": 3, "offset": null, "colour": "red", "label": "x"})", "ok", Probe{3, "x", std::nullopt, {}}},
      {R"([4, null, 1.5, [2.0], "blue"])", "ok", Probe{4, std::nullopt, 1.5, {2.0}, Colour::Blue}},
      {R"({"label": "x", "colour": "red"})", "missing field `id` at line 1 column 31", Probe{}},
      {R"({"id": 3})", "missing field `colour` at line 1 column 9", Probe{}},
      {R"({"id": 3, "id": 4, "colour": "red"})", "duplicate field `id` at line 1 column 14", Probe{}},
      {R"({"id": 3, "readings": null, "colour": "red"})",
       "invalid type: null, expected a sequence at line 1 column 26", Probe{}},
      {R"({"id": 3, "colour": "green"})",
       "unknown variant `green`, expected `red` or `blue` at line 1 column 27", Probe{}},
  };
  for (const ReadCase& c : cases) {
    Probe back;
    EXPECT_EQ(read(c.text, back), c.outcome) << c.text;
    // Only accepted texts have an expected probe. After an error, the contents of back are not
    // checked.
    if (c.outcome == "ok") {
      EXPECT_EQ(back, c.expected) << c.text;
    }
  }
}

}  // namespace
}  // namespace ovm::ir
