#include "sema/validate/unit_help.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace ovm::sema {
namespace {

struct Case {
  std::string_view written;
  std::vector<std::string_view> dimensions;
  std::string_view help;
};

// What a help proposes keeps the writer's scale: the unit written the table's way, or a near
// unit with the same decimal prefix and unit symbols; else the units of the dimensions.
TEST(UnknownUnitHelpTest, ProposesOnlyUnitsOfTheWrittenScale) {
  const std::vector<std::string_view> species = {"molality", "mass_concentration"};
  const std::vector<Case> cases = {
      // The micro sign is written u: the same unit, when the table has it.
      {"\xC2\xB5mol/kgw", {"molality"}, "did you mean `umol/kgw`?"},
      {"\xC2\xB5g/L", species, "did you mean `ug/L`?"},
      {"\xC2\xB5g/l", species, "did you mean `ug/L`?"},
      {"\xC2\xB5g", {"mass"}, "did you mean `ug`?"},
      {"\xC2\xB5mol/kg", species, "did you mean `umol/kgw`?"},  // respelt, then a misspelling mended
      // Otherwise the units of the dimensions, the closest to the unit respelt first.
      {"\xC2\xB5mol/L", species, "known: mg/L, ug/L, umol/kgw, g/L, mmol/kgw, mol/kgw, ng/L"},
      {"\xC2\xB5g", {"mass_concentration"}, "known: ug/L, g/L, mg/L, ng/L"},
      // A decimal prefix is neither dropped, added nor changed.
      {"nmol/kgw", {"molality"}, "known: mmol/kgw, mol/kgw, umol/kgw"},
      {"mol/L", species, "known: mg/L, g/L, mol/kgw, ng/L, ug/L, mmol/kgw, umol/kgw"},
      {"mmol/L", species, "known: mg/L, mmol/kgw, g/L, mol/kgw, ng/L, ug/L, umol/kgw"},
      {"Mpa", {"pressure"}, "known: Pa, kPa, atm, bar"},
      {"mbar", {"pressure"}, "known: bar, Pa, kPa, atm"},
      {"kV", {"potential"}, "known: V, mV"},
      {"hPa", {"pressure"}, "known: Pa, kPa, atm, bar"},
      // The year is a, whatever it is called; no unit of time stands in for another.
      {"y", {"time"}, "did you mean `a`?"},
      {"yr", {"time"}, "did you mean `a`?"},
      {"year", {"time"}, "did you mean `a`?"},
      {"1/a", {"rate_constant"}, "known: 1/d, 1/h, 1/s, 1/min"},
      {"1/yr", {"rate_constant"}, "known: 1/d, 1/h, 1/s, 1/min"},
      {"1/y", {"rate_constant"}, "known: 1/d, 1/h, 1/s, 1/min"},
      {"\xE2\x80\xB0", {"delta"}, "did you mean `permil`?"},
      // Misspellings that keep prefix and symbols are still proposed.
      {"mmol/kg", {"molality"}, "did you mean `mmol/kgw`?"},
      {"umol/kg", species, "did you mean `umol/kgw`?"},
      {"mol/kg", {"molality"}, "did you mean `mol/kgw`?"},
      {"ml", {"volume"}, "did you mean `mL`?"},
      {"mg/l", species, "did you mean `mg/L`?"},
      {"kpa", {"pressure"}, "did you mean `kPa`?"},
      {"Kg", {"mass"}, "did you mean `kg`?"},
      {"hr", {"time"}, "did you mean `h`?"},
      {"sec", {"time"}, "did you mean `s`?"},
      {"1/hr", {"rate_constant"}, "did you mean `1/h`?"},
      {"1/day", {"rate_constant"}, "did you mean `1/d`?"},
      {"permille", {"delta"}, "did you mean `permil`?"},
      {"degC", {"temperature"}, "known: C, F, K"},
      {"litre", {"volume"}, "known: L, mL, m^3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(unknown_unit_help(c.written, c.dimensions), c.help);
  }
}

}  // namespace
}  // namespace ovm::sema
