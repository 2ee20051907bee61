/*
 * Checks the codec for substance records (reservoirs with their extents and pools, species,
 * isotope systems with their standards, amounts and compositions) against exact text in both
 * directions. Values are rendered through `written` with a serialize function and must match
 * pretty-printed JSON with two-space indents and fields in a fixed order. Texts are parsed through
 * `read_into`, which gives "ok" or the error message with its line and column, or through
 * `read_kept_into`, whose expected messages carry no position. Readers accept a record as an
 * object with keys in any order or as an array in field order, and a round trip must give an equal
 * record.
 */
#include "ir/codec/codec_substances.hpp"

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

// One input text and the exact outcome reading it must give, either "ok" or the full error
// message.
struct MessageCase {
  std::string text;
  std::string outcome;
};

// A number that is not finite, used to show that such values are written as null.
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(CodecSubstancesTest, ReservoirLayout) {
  // The braces give a reservoir with id 1, a 2.5-litre extent, 298.15 K, no pools yet and
  // parameters 0 and 4; the expected text keeps the fields in exactly that order.
  Reservoir reservoir{1, "R", Extent{Extent::Volume{2.5}}, 298.15, {}, {ParameterId{0}, ParameterId{4}}};
  // The pool's empty last member leaves no key at all in the expected text, while the reservoir's
  // empty lists are still written as [] (see `bare` below).
  reservoir.pools.push_back(Pool{0, Amount{Amount::Molality{0.25}}, {Composition{3, 0.11}}, {}});
  // Extent is written as an object whose `kind` names the variant beside that variant's own field
  // (`litres`), while Amount puts its value under the fixed key `of`.
  EXPECT_EQ(written(reservoir, serialize_reservoir),
            "{\n"
            "  \"id\": 1,\n"
            "  \"name\": \"R\",\n"
            "  \"extent\": {\n"
            "    \"kind\": \"volume\",\n"
            "    \"litres\": 2.5\n"
            "  },\n"
            "  \"temperature_k\": 298.15,\n"
            "  \"pools\": [\n"
            "    {\n"
            "      \"species\": 0,\n"
            "      \"amount\": {\n"
            "        \"kind\": \"molality\",\n"
            "        \"of\": 0.25\n"
            "      },\n"
            "      \"compositions\": [\n"
            "        {\n"
            "          \"isotope\": 3,\n"
            "          \"ratio\": 0.11\n"
            "        }\n"
            "      ]\n"
            "    }\n"
            "  ],\n"
            "  \"parameters\": [\n"
            "    0,\n"
            "    4\n"
            "  ]\n"
            "}");
  // A whole-number mass keeps a decimal point, 3 becoming 3.0.
  EXPECT_EQ(written(Extent{Extent::Mass{3}}, serialize_extent), "{\n  \"kind\": \"mass\",\n  \"kilograms\": 3.0\n}");
  // Infinity becomes null; the NonFinite test below shows that such a required number then does
  // not read back.
  EXPECT_EQ(written(Amount{Amount::MassConcentration{infinity}}, serialize_amount),
            "{\n  \"kind\": \"mass_concentration\",\n  \"of\": null\n}");
  Reservoir back;
  // The pretty text parses back into a reservoir equal to the one written.
  EXPECT_EQ(read_into(written(reservoir, serialize_reservoir), back, deserialize_reservoir), "ok");
  EXPECT_EQ(back, reservoir);
  // Absent extent and temperature are written as null, and empty pools and parameters as [].
  Reservoir bare{0, "R", {}, {}, {}, {}};
  EXPECT_EQ(written(bare, serialize_reservoir),
            "{\n  \"id\": 0,\n  \"name\": \"R\",\n  \"extent\": null,\n  \"temperature_k\": null,\n  \"pools\": [],\n"
            "  \"parameters\": []\n}");
  // On reading, the optional extent and temperature may be left out entirely, whereas `pools` and
  // `parameters` are required (see the last case of the Extents test).
  EXPECT_EQ(read_into("{\"id\": 0, \"name\": \"R\", \"pools\": [], \"parameters\": []}", back, deserialize_reservoir),
            "ok");
  EXPECT_EQ(back, bare);
}

TEST(CodecSubstancesTest, SpeciesAndIsotopeSystems) {
  Species species;
  // A species object may omit `element`, which then reads as absent, and writing puts it back as
  // null.
  EXPECT_EQ(read_into("{\"id\": 0, \"formula\": \"Cr\"}", species, deserialize_species), "ok");
  EXPECT_EQ(species, (Species{0, "Cr", {}}));
  EXPECT_EQ(written(species, serialize_species), "{\n  \"id\": 0,\n  \"formula\": \"Cr\",\n  \"element\": null\n}");
  // The array form needs all three elements, the null included: with two, the error is placed at
  // column 9, just past the closing bracket of the nine-character text.
  EXPECT_EQ(read_into("[0, \"Cr\", null]", species, deserialize_species), "ok");
  EXPECT_EQ(read_into("[0, \"Cr\"]", species, deserialize_species),
            "invalid length 2, expected struct Species with 3 elements at line 1 column 9");

  // The uncertainty is NaN and the last member, the standard name, is absent; the expected text
  // writes the NaN as null but leaves `standard_name` out rather than writing null.
  IsotopeSystem system{2, "53Cr/52Cr", "Cr", 53, 52, Standard{"SRM979", 0.113459, std::nan("")}, true, std::nullopt};
  EXPECT_EQ(written(system, serialize_isotope_system),
            "{\n  \"id\": 2,\n  \"notation\": \"53Cr/52Cr\",\n  \"element\": \"Cr\",\n  \"heavy_mass\": 53,\n"
            "  \"light_mass\": 52,\n  \"standard\": {\n    \"name\": \"SRM979\",\n    \"ratio\": 0.113459,\n"
            "    \"uncertainty\": null\n  },\n  \"relative\": true\n}");
  IsotopeSystem back;
  EXPECT_EQ(read_into(written(system, serialize_isotope_system), back, deserialize_isotope_system), "ok");
  system.standard->uncertainty.reset();  // NaN is written null and reads back absent
  EXPECT_EQ(back, system);
  // The array form carries all eight fields in order; 65535 is accepted as the largest value a u16
  // mass holds, and a null standard reads as absent.
  EXPECT_EQ(read_into("[2, \"53Cr/52Cr\", \"Cr\", 65535, 52, null, false, null]", back, deserialize_isotope_system), "ok");
  EXPECT_EQ(back, (IsotopeSystem{2, "53Cr/52Cr", "Cr", 65535, 52, {}, false, std::nullopt}));
  // A standard named for a database to give is written last, and only when there is one.
  IsotopeSystem named{0, "53Cr/52Cr", "Cr", 53, 52, std::nullopt, false, "NIST979"};
  EXPECT_EQ(written(named, serialize_isotope_system),
            "{\n  \"id\": 0,\n  \"notation\": \"53Cr/52Cr\",\n  \"element\": \"Cr\",\n  \"heavy_mass\": 53,\n"
            "  \"light_mass\": 52,\n  \"standard\": null,\n  \"relative\": false,\n  \"standard_name\": \"NIST979\"\n}");
  EXPECT_EQ(read_into(written(named, serialize_isotope_system), back, deserialize_isotope_system), "ok");
  EXPECT_EQ(back, named);
  // A missing required field is reported at the end of the object, column 9 being the closing
  // brace of `{"id": 0}`.
  EXPECT_EQ(read_into("{\"id\": 0}", back, deserialize_isotope_system), "missing field `notation` at line 1 column 9");

  // Reads into a fresh system each time so no case sees another's result; messages checked this
  // way carry no position.
  auto kept = [](const std::string& text) {
    IsotopeSystem out;
    return read_kept_into(text, out, deserialize_isotope_system);
  };
  // Masses must be integers from 0 to 65535: 65536 and -1 are out of range and 53.0 is refused as
  // a float though whole. Each array stops at its faulty element, so these seven-element texts
  // report that element, never their length; a nested standard given as an array must hold all
  // three of its fields.
  for (const MessageCase& c : std::vector<MessageCase>{
           {"[0, \"n\", \"Cr\", 65536, 52, null, false]", "invalid value: integer `65536`, expected u16"},
           {"[0, \"n\", \"Cr\", -1, 52, null, false]", "invalid value: integer `-1`, expected u16"},
           {"[0, \"n\", \"Cr\", 53.0, 52, null, false]", "invalid type: floating point `53.0`, expected u16"},
           {"[0, \"n\", \"Cr\", 53, 52, null, 1]", "invalid type: integer `1`, expected a boolean"},
           {"[0, \"n\", \"Cr\", 53, 52, [\"s\"], true]", "invalid length 1, expected struct Standard with 3 elements"},
       }) {
    EXPECT_EQ(kept(c.text), c.outcome) << c.text;
  }
}

TEST(CodecSubstancesTest, NonFiniteRequiredNumbersDoNotReadBack) {
  Standard standard;
  EXPECT_EQ(read_into(written(Standard{"S", infinity, {}}, serialize_standard), standard, deserialize_standard),
            "invalid type: null, expected f64 at line 3 column 15");
  Pool pool;
  std::string text = written(Pool{0, Amount{Amount::Molality{infinity}}, {}, {}}, serialize_pool);
  EXPECT_EQ(read_into(text, pool, deserialize_pool), "invalid type: null, expected f64 at line 5 column 14");
}

TEST(CodecSubstancesTest, Extents) {
  struct ExtentCase {
    std::string text;
    Extent expected;
  };
  // Reading tolerates keys in any order, the array form [kind, value], a key of the other variant
  // (litres in a mass extent is ignored) and a negative mass.
  for (const ExtentCase& c : std::vector<ExtentCase>{
           {"{\"litres\": 2.5, \"kind\": \"volume\"}", Extent{Extent::Volume{2.5}}},
           {"[\"mass\", 3]", Extent{Extent::Mass{3}}},
           {"{\"kind\": \"mass\", \"litres\": 1, \"kilograms\": -2}", Extent{Extent::Mass{-2}}},
       }) {
    Extent extent;
    EXPECT_EQ(read_into(c.text, extent, deserialize_extent), "ok") << c.text;
    EXPECT_EQ(extent, c.expected) << c.text;
  }
  // Errors of the extent's own reader, compared without a position. The array form counts only the
  // elements after the tag, so ["volume"] has length 0; variant names are case-sensitive; unlike
  // Amount, `kind` may not be a map; and a repeated `kind` key is refused.
  for (const MessageCase& c : std::vector<MessageCase>{
           {"{\"kind\": \"volume\", \"litres\": \"x\"}", "invalid type: string \"x\", expected f64"},
           {"{\"kind\": \"volume\", \"kilograms\": 2}", "missing field `litres`"},
           {"[\"volume\"]", "invalid length 0, expected struct variant Extent::Volume with 1 element"},
           {"[\"volume\", 1, 2]", "invalid length 2, expected 1 element in sequence"},
           {"[]", "missing field `kind`"},
           {"{\"litres\": 1}", "missing field `kind`"},
           {"{\"kind\": \"Volume\"}", "unknown variant `Volume`, expected `volume` or `mass`"},
           {"{\"kind\": {\"volume\": null}}", "invalid type: map, expected variant identifier"},
           {"\"volume\"", "invalid type: string \"volume\", expected internally tagged enum Extent"},
           {"{\"kind\": \"volume\", \"kind\": \"volume\"}", "duplicate field `kind`"},
       }) {
    Extent extent;
    EXPECT_EQ(read_kept_into(c.text, extent, deserialize_extent), c.outcome) << c.text;
  }
  // Faults of the field are placed where the reservoir's reader stops after the extent.
  Reservoir reservoir;
  // Column 38 is the closing brace of the nested extent when a comma follows it; when the outer
  // object closes right after, as in the next case, the position is 39, the outer brace.
  EXPECT_EQ(read_into("{\"id\": 0, \"extent\": {\"kind\": \"volume\"}, \"name\": \"R\"}", reservoir,
                      deserialize_reservoir),
            "missing field `litres` at line 1 column 38");
  EXPECT_EQ(read_into("{\"id\": 0, \"extent\": {\"kind\": \"volume\"}}", reservoir, deserialize_reservoir),
            "missing field `litres` at line 1 column 39");
  // `pools` and `parameters` are required; the error is placed at column 35, the closing brace of
  // the whole text.
  EXPECT_EQ(read_into("{\"id\": 0, \"name\": \"R\", \"pools\": []}", reservoir, deserialize_reservoir),
            "missing field `parameters` at line 1 column 35");
}

TEST(CodecSubstancesTest, Amounts) {
  struct AmountCase {
    std::string text;
    Amount expected;
  };
  // Amount takes its kind as a plain name or as a one-key map with a null value, ignores unknown
  // keys such as `note`, and accepts the array form [kind, value].
  for (const AmountCase& c : std::vector<AmountCase>{
           {"{\"of\": 0.5, \"kind\": \"molality\"}", Amount{Amount::Molality{0.5}}},
           {"{\"kind\": {\"mass_concentration\": null}, \"of\": 3}", Amount{Amount::MassConcentration{3}}},
           {"{\"kind\": \"molality\", \"note\": \"x\", \"of\": 1}", Amount{Amount::Molality{1}}},
           {"[\"molality\", 0.5]", Amount{Amount::Molality{0.5}}},
       }) {
    Amount amount;
    EXPECT_EQ(read_into(c.text, amount, deserialize_amount), "ok") << c.text;
    EXPECT_EQ(amount, c.expected) << c.text;
  }
  // Errors of the amount reader with positions. Missing fields and short arrays are placed at the
  // closing brace or bracket (columns 20, 9, 2 and 12); a duplicate kind at column 36, the end of
  // the second `kind` key; a null value at column 31, the last letter of null.
  for (const MessageCase& c : std::vector<MessageCase>{
           {"{\"kind\": \"molality\"}", "missing field `of` at line 1 column 20"},
           {"{\"of\": 1}", "missing field `kind` at line 1 column 9"},
           {"{\"kind\": \"molality\", \"of\": 1, \"kind\": \"molality\"}", "duplicate field `kind` at line 1 column 36"},
           {"[]", "invalid length 0, expected adjacently tagged enum Amount at line 1 column 2"},
           {"[\"molality\"]", "invalid length 1, expected adjacently tagged enum Amount at line 1 column 12"},
           {"[{\"molality\": null}, 0.5]", "invalid type: map, expected variant identifier at line 1 column 1"},
           {"{\"kind\": \"moles\", \"of\": 1}",
            "unknown variant `moles`, expected `molality` or `mass_concentration` at line 1 column 16"},
           {"{\"kind\": \"molality\", \"of\": null}", "invalid type: null, expected f64 at line 1 column 31"},
       }) {
    Amount amount;
    EXPECT_EQ(read_into(c.text, amount, deserialize_amount), c.outcome) << c.text;
  }
}

TEST(CodecSubstancesTest, Compositions) {
  Composition composition;
  // A composition reads from the array [isotope, ratio]; the object form must name `isotope`, here
  // missing and reported at the closing brace, column 15.
  EXPECT_EQ(read_into("[3, 0.11]", composition, deserialize_composition), "ok");
  EXPECT_EQ(composition, (Composition{3, 0.11}));
  EXPECT_EQ(read_into("{\"ratio\": 0.11}", composition, deserialize_composition),
            "missing field `isotope` at line 1 column 15");
  std::vector<Composition> list;
  // A list may mix both forms, and object keys may come in any order.
  EXPECT_EQ(read_into("[[1, 2], {\"ratio\": 3, \"isotope\": 0}]", list, deserialize_composition_list), "ok");
  EXPECT_EQ(list, (std::vector<Composition>{{1, 2}, {0, 3}}));
}

}  // namespace
}  // namespace ovm::ir
