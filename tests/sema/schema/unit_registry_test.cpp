/*
 * Checks the unit registry against a copy of its table. dimension_table is walked dimension by
 * dimension and unit by unit, and each record is compared with the expected row at the same
 * position, down to the bits of its factor and offset. Further tests run to_base on sample values
 * and check that power-of-ten units carry an exponent that rebuilds their factor. The rest
 * exercise unit_lookup, find_unit, dimension_lookup and units_of_dimension with exact and
 * near-miss names. Lookups are expected to hand back pointers into the registry's own records, so
 * several tests compare addresses.
 */
#include "sema/schema/unit_registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace ovm::sema {
namespace {

// One unit as the registry's table lists it; factor and offset are the table's decimal texts,
// the shortest that read back to the stored doubles.
struct UnitRow {
  std::string_view dimension;
  std::string_view unit;
  // Kept as C strings so bits() can hand them to strtod, which reads a terminated text; the
  // comparison then rests on the double strtod reads, not on a literal typed into this file.
  const char* factor;
  const char* offset;
};

// Order matters: the first test pairs the n-th row with the n-th unit met while walking
// dimension_table, so a row inserted or moved here must match the registry at the same place.
const std::vector<UnitRow> expected_units = {
    {"temperature", "K", "1", "0"},
    {"temperature", "C", "1", "273.15"},
    {"temperature", "F", "0.5555555555555556", "255.3722222222222"},
    {"time", "s", "1", "0"},
    {"time", "min", "60", "0"},
    {"time", "h", "3600", "0"},
    {"time", "d", "86400", "0"},
    {"time", "a", "31557600", "0"},
    {"volume", "L", "1", "0"},
    {"volume", "mL", "0.001", "0"},
    {"volume", "m^3", "1000", "0"},
    {"mass", "kg", "1", "0"},
    {"mass", "g", "0.001", "0"},
    {"mass", "mg", "1e-06", "0"},
    {"mass", "ug", "1e-09", "0"},
    {"amount", "mol", "1", "0"},
    {"amount", "mmol", "0.001", "0"},
    {"amount", "umol", "1e-06", "0"},
    {"amount", "nmol", "1e-09", "0"},
    {"molality", "mol/kgw", "1", "0"},
    {"molality", "mmol/kgw", "0.001", "0"},
    {"molality", "umol/kgw", "1e-06", "0"},
    {"mass_concentration", "mg/L", "1", "0"},
    {"mass_concentration", "g/L", "1000", "0"},
    {"mass_concentration", "ug/L", "0.001", "0"},
    {"mass_concentration", "ng/L", "1e-06", "0"},
    {"rate_constant", "1/s", "1", "0"},
    {"rate_constant", "1/min", "0.016666666666666666", "0"},
    {"rate_constant", "1/h", "0.0002777777777777778", "0"},
    {"rate_constant", "1/d", "1.1574074074074073e-05", "0"},
    {"pressure", "bar", "1", "0"},
    {"pressure", "atm", "1.01325", "0"},
    {"pressure", "Pa", "1e-05", "0"},
    {"pressure", "kPa", "0.01", "0"},
    {"potential", "mV", "1", "0"},
    {"potential", "V", "1000", "0"},
    {"delta", "permil", "1", "0"},
    {"dimensionless", "1", "1", "0"},
};

// Comparing 64-bit patterns tells -0.0 from 0.0 and fails a value one unit in the last place off,
// where == would treat the two zeros as equal.
std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }
// Only the parsed value is used and the end pointer is not wanted, since each text given here is
// one complete number.
std::uint64_t bits(const char* decimal) { return bits(std::strtod(decimal, nullptr)); }

TEST(UnitRegistryTest, ThirtyEightUnitsInRegistryOrderToTheBit) {
  std::size_t next = 0;
  for (const DimensionDef& dimension : dimension_table) {
    for (const UnitDef& unit : dimension.units) {
      // ASSERT ends the test before indexing past the expected rows if the registry holds more
      // units than are listed.
      ASSERT_LT(next, expected_units.size());
      const UnitRow& row = expected_units[next++];
      SCOPED_TRACE(row.unit);
      EXPECT_EQ(dimension.name, row.dimension);
      EXPECT_EQ(unit.name, row.unit);
      EXPECT_EQ(bits(unit.factor), bits(row.factor));
      EXPECT_EQ(bits(unit.offset), bits(row.offset));
    }
  }
  // Checked after the walk so that a registry with fewer units than rows also fails; 38 is the
  // count of rows in expected_units.
  EXPECT_EQ(next, 38u);
}

TEST(UnitRegistryTest, FractionalFactorsAreTheNearestDoubles) {
  // Bit patterns of the doubles nearest to 5/9, 1/60, 1/3600 and 1/86400.
  EXPECT_EQ(bits(unit_lookup("F")->unit.factor), 0x3FE1C71C71C71C72u);
  EXPECT_EQ(bits(unit_lookup("1/min")->unit.factor), 0x3F91111111111111u);
  EXPECT_EQ(bits(unit_lookup("1/h")->unit.factor), 0x3F323456789ABCDFu);
  EXPECT_EQ(bits(unit_lookup("1/d")->unit.factor), 0x3EE845C8A0CE5129u);
  // The Fahrenheit offset is 273.15 - 32 * 5/9 in double arithmetic.
  EXPECT_EQ(bits(unit_lookup("F")->unit.offset), 0x406FEBE93E93E93Eu);
}

TEST(UnitRegistryTest, DimensionsAndBaseUnits) {
  const std::vector<std::pair<std::string_view, std::string_view>> dimensions = {
      {"temperature", "K"},     {"time", "s"},          {"volume", "L"},
      {"mass", "kg"},           {"amount", "mol"},      {"molality", "mol/kgw"},
      {"mass_concentration", "mg/L"}, {"rate_constant", "1/s"}, {"pressure", "bar"},
      {"potential", "mV"},      {"delta", "permil"},    {"dimensionless", "1"},
  };
  ASSERT_EQ(dimension_table.size(), dimensions.size());
  std::size_t single = 0;
  for (std::size_t i = 0; i < dimensions.size(); ++i) {
    EXPECT_EQ(dimension_table[i].name, dimensions[i].first);
    // Each base unit named here is first in its dimension's rows in expected_units and has factor
    // 1 and offset 0 there.
    EXPECT_EQ(dimension_table[i].base_unit, dimensions[i].second);
    if (dimension_table[i].units.size() == 1) ++single;
  }
  // Only delta and dimensionless may be written without a unit on that ground.
  EXPECT_EQ(single, 2u);
}

TEST(UnitRegistryTest, ConversionIsFactorThenOffset) {
  struct Case {
    std::string_view unit;
    double value;
    double base;
  };
  const std::vector<Case> cases = {
      {"C", 25, 298.15},   {"C", 0, 273.15},       {"F", 32, 273.15},  {"F", 212, 373.15},
      {"K", 300, 300},     {"a", 1, 31557600},     {"h", 2, 7200},     {"m^3", 1, 1000},
      {"g/L", 1, 1000},    {"ng/L", 1, 1e-06},     {"mmol/kgw", 5, 0.005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + " " + std::to_string(c.value));
    // ASSERT keeps a unit that is not found from being dereferenced on the next line.
    std::optional<UnitMatch> match = unit_lookup(c.unit);
    ASSERT_TRUE(match.has_value());
    // Exact equality: for C 25 the result is 25 * 1 + 273.15 = 298.15, and for F 32 it is 32 *
    // 0.5555555555555556 + 255.3722222222222, which must land on the same double as 273.15.
    EXPECT_EQ(to_base(match->unit, c.value), c.base);
  }
}

// Every unit whose factor is a power of ten carries its exponent; the others are these.
TEST(UnitRegistryTest, PowersOfTenCarryTheirExponent) {
  // Units with no power-of-ten form: the shifted temperatures, the multiples of the second, their
  // reciprocals and atm.
  const std::vector<std::string_view> not_powers = {"C", "F", "min", "h", "d", "a", "1/min", "1/h", "1/d", "atm"};
  for (const DimensionDef& dimension : dimension_table) {
    for (const UnitDef& unit : dimension.units) {
      SCOPED_TRACE(unit.name);
      bool listed = std::find(not_powers.begin(), not_powers.end(), unit.name) != not_powers.end();
      // no_ten_power marks a unit without an exponent; the ASSERT makes the table and this list
      // agree before any exponent is used, so kg, with factor 1, must carry exponent 0.
      ASSERT_EQ(unit.ten_power == no_ten_power, listed);
      if (listed) continue;
      // For mg with exponent -6 this builds 1e-6, whose strtod value must equal the stored factor
      // 1e-06 bit for bit.
      std::string power = "1e" + std::to_string(unit.ten_power);
      EXPECT_EQ(bits(unit.factor), bits(power.c_str()));
    }
  }
}

// A value written with a decimal prefix is the double its decimal text names in the base unit:
// 20 umol/kgw is the double strtod reads from 20e-6, not 20 * 1e-06, one unit in the last place
// below it. The samples are exact doubles, so the two texts name the same number.
TEST(UnitRegistryTest, PowerOfTenUnitsConvertToTheCorrectlyRoundedValue) {
  ASSERT_NE(bits(20 * 1e-6), bits("20e-6"));  // the fault the conversion avoids
  const std::vector<std::string> samples = {"20", "1", "3", "7", "9", "11", "999", "2.5", "0.5", "0.125", "12.75", "123456"};
  for (const DimensionDef& dimension : dimension_table) {
    for (const UnitDef& unit : dimension.units) {
      // Units without an exponent are skipped here; their factors are checked bit for bit by the
      // first two tests.
      if (unit.ten_power == no_ten_power) continue;
      for (const std::string& sample : samples) {
        // The negative text is checked too, so to_base must give exactly the negation of the
        // positive result.
        for (std::string_view sign : {"", "-"}) {
          std::string written = std::string(sign) + sample;
          // For mmol/kgw with exponent -3, sample 2.5 gives 2.5e-3, and to_base of 2.5 must
          // produce the bits strtod gives for that text.
          std::string in_base = written + "e" + std::to_string(unit.ten_power);
          SCOPED_TRACE(written + " " + std::string(unit.name));
          EXPECT_EQ(bits(to_base(unit, std::strtod(written.c_str(), nullptr))), bits(in_base.c_str()));
        }
      }
    }
  }
}

// A unit that only scales keeps the sign of a zero; one that shifts adds its offset.
TEST(UnitRegistryTest, NegativeZeroStaysWhereNothingShifts) {
  // All five have offset 0 in expected_units, K among them with factor 1, so to_base must return
  // -0.0 with its sign bit set.
  for (std::string_view name : {"mol/kgw", "umol/kgw", "g/L", "1/d", "K"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(bits(to_base(unit_lookup(name)->unit, -0.0)), bits(-0.0));
  }
  // C has offset 273.15, so -0.0 * 1 + 273.15 is exactly 273.15; a nonzero result lets plain ==
  // do.
  EXPECT_EQ(to_base(unit_lookup("C")->unit, -0.0), 273.15);
}

TEST(UnitLookupTest, NamesMatchByteForByte) {
  struct Case {
    std::string_view name;
    std::optional<std::string_view> dimension;
  };
  // The misses cover changed case, a missing or extra byte, a leading space, inner spaces, the
  // empty name and a non-ASCII byte sequence; each must find nothing.
  const std::vector<Case> cases = {
      {"C", "temperature"},      {"permil", "delta"}, {"1", "dimensionless"}, {"mmol/kgw", "molality"},
      {"m^3", "volume"},         {"ug/L", "mass_concentration"},              {"V", "potential"},
      {"k", std::nullopt},       {"Kg", std::nullopt}, {"m3", std::nullopt},  {"kgw", std::nullopt},
      {"", std::nullopt},        {"ML", std::nullopt}, {"c", std::nullopt},   {"mg/l", std::nullopt},
      {" mg/L", std::nullopt},   {"mg / L", std::nullopt}, {"\xC2\xB5g", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<UnitMatch> match = unit_lookup(c.name);
    ASSERT_EQ(match.has_value(), c.dimension.has_value());
    if (!match) continue;
    EXPECT_EQ(match->unit.name, c.name);
    EXPECT_EQ(match->dimension.name, *c.dimension);
    // Comparing addresses checks that find_unit and unit_lookup land on the same registry record.
    EXPECT_EQ(&find_unit(c.name)->unit, &match->unit);
  }
}

TEST(UnitLookupTest, ReturnsTheRegistryRecords) {
  std::optional<UnitMatch> match = unit_lookup("atm");
  ASSERT_TRUE(match.has_value());
  // Pressure is the ninth dimension and atm its second unit, hence indices 8 and 1.
  EXPECT_EQ(&match->dimension, &dimension_table[8]);
  EXPECT_EQ(&match->unit, &pressure_units[1]);
}

// Every unit of every dimension finds its own record; a name one byte longer, or longer than
// every unit name, finds none.
TEST(UnitLookupTest, FindsEveryRegistryUnit) {
  for (const DimensionDef& dimension : dimension_table) {
    for (const UnitDef& unit : dimension.units) {
      SCOPED_TRACE(std::string(unit.name));
      std::optional<UnitMatch> match = unit_lookup(unit.name);
      ASSERT_TRUE(match.has_value());
      EXPECT_EQ(&match->unit, &unit);
      EXPECT_EQ(&match->dimension, &dimension);
      // Appending one byte must break the match, so a name that merely starts with a unit name is
      // not accepted.
      EXPECT_FALSE(unit_lookup(std::string(unit.name) + "x").has_value());
    }
  }
  // 40 bytes outruns the longest unit names in the table, such as mmol/kgw at 8 bytes.
  EXPECT_FALSE(unit_lookup(std::string(40, 'm')).has_value());
}

TEST(DimensionLookupTest, NamesMatchByteForByte) {
  const DimensionDef* mass_concentration = dimension_lookup("mass_concentration");
  ASSERT_NE(mass_concentration, nullptr);
  // mass_concentration is seventh in dimension order, index 6.
  EXPECT_EQ(mass_concentration, &dimension_table[6]);
  // K is a unit name, not a dimension name, so it must not be found here.
  for (std::string_view name : {"Mass", "concentration", "Temperature", "", "mass ", "K"}) {
    EXPECT_EQ(dimension_lookup(name), nullptr) << "'" << name << "'";
  }
}

TEST(UnitsOfDimensionTest, RegistryOrderOrEmpty) {
  using Names = std::vector<std::string_view>;
  // Whole vectors are compared, so the names must come back in registry order.
  EXPECT_EQ(units_of_dimension("molality"), (Names{"mol/kgw", "mmol/kgw", "umol/kgw"}));
  EXPECT_EQ(units_of_dimension("pressure"), (Names{"bar", "atm", "Pa", "kPa"}));
  EXPECT_EQ(units_of_dimension("temperature"), (Names{"K", "C", "F"}));
  EXPECT_EQ(units_of_dimension("delta"), (Names{"permil"}));
  // Unknown or miscased dimension names give an empty list; concentration alone is no dimension
  // name even though mass_concentration is.
  EXPECT_TRUE(units_of_dimension("concentration").empty());
  EXPECT_TRUE(units_of_dimension("Pressure").empty());
  EXPECT_TRUE(units_of_dimension("").empty());
}

}  // namespace
}  // namespace ovm::sema
