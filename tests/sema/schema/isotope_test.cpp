/*
 * Tests the parsers for isotope text. An isotope is one to three ASCII digits of mass number
 * followed by an element symbol of one capital, optionally followed by one lower-case letter. A
 * ratio is two such isotopes of the same element joined by a single slash, and a delta name is the
 * lower-case word delta followed by one isotope. Each parser must consume its whole input, and a
 * delta name's symbol must stay valid after its source text is gone.
 */
#include "sema/schema/isotope.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ovm::sema {
namespace {

struct IsotopeCase {
  std::string_view text;
  // nullopt marks text the parser must reject.
  std::optional<Isotope> expected;
};

// The limit is on the number of digits, not on their value. "053Cr" has three digits and reads as
// mass 53, while "0053Cr" has four and is rejected. A mass of 0 is accepted.
TEST(ParseIsotopeTest, MassNumberThenElementSymbol) {
  const std::vector<IsotopeCase> cases = {
      {"53Cr", Isotope{53, "Cr"}},
      {"2H", Isotope{2, "H"}},
      {"238U", Isotope{238, "U"}},
      {"0O", Isotope{0, "O"}},
      {"053Cr", Isotope{53, "Cr"}},  // leading zeros count as digits
      {"999Zz", Isotope{999, "Zz"}},
      {"", std::nullopt},
      {"53", std::nullopt},
      {"Cr", std::nullopt},
      {"1234U", std::nullopt},  // four digits
      {"0053Cr", std::nullopt},
      {"53cr", std::nullopt},
      {"53CR", std::nullopt},  // the second letter is upper case
      {"53Crx", std::nullopt},
      {"53Crr", std::nullopt},
      {"53C2", std::nullopt},
      {"53 Cr", std::nullopt},
      {"53-Cr", std::nullopt},
      {" 53Cr", std::nullopt},
      {"53Cr ", std::nullopt},
      {"53\xC3\x84", std::nullopt},  // a non-ASCII capital
      {"53C\xC3\xA4", std::nullopt},
  };
  // The text is printed in quotes so that leading and trailing spaces show in failure messages.
  for (const IsotopeCase& c : cases) EXPECT_EQ(parse_isotope(c.text), c.expected) << "'" << c.text << "'";
}

TEST(ParseRatioTest, TwoIsotopesOfOneElement) {
  struct Case {
    std::string_view text;
    RatioParse expected;
  };
  // A value-initialised RatioError is the expected result for every malformed input, so the
  // parser's result for such text must compare equal to it.
  const RatioError malformed{};
  // A well-formed ratio gives element, numerator mass and denominator mass, so "53Cr/52Cr" gives
  // Cr, 53 and 52. Two valid sides of different elements give a DifferentElements error that
  // carries both symbols.
  const std::vector<Case> cases = {
      {"53Cr/52Cr", IsotopeRatio{"Cr", 53, 52}},
      {"18O/16O", IsotopeRatio{"O", 18, 16}},
      {"52Cr/52Cr", IsotopeRatio{"Cr", 52, 52}},  // the masses are not compared
      {"053Cr/52Cr", IsotopeRatio{"Cr", 53, 52}},
      {"53Cr/52Fe", RatioError{RatioError::Kind::DifferentElements, "Cr", "Fe"}},
      {"2H/1He", RatioError{RatioError::Kind::DifferentElements, "H", "He"}},
      {"53Cr52Cr", malformed},
      {"53Cr/", malformed},
      {"/52Cr", malformed},
      {"/", malformed},
      {"", malformed},
      {"53Cr/52Cr/50Cr", malformed},
      {"53Cr / 52Cr", malformed},
      // A malformed side wins over a difference of elements.
      {"53Cr/52Fe/x", malformed},
      {"53cr/52Fe", malformed},
      {"53Cr/52fe", malformed},
  };
  // RatioParse is built here from either an IsotopeRatio or a RatioError, so each case checks
  // which outcome was returned as well as its fields.
  for (const Case& c : cases) EXPECT_EQ(parse_ratio(c.text), c.expected) << "'" << c.text << "'";
}

// The prefix "delta" is matched case-sensitively, and everything after it must parse as one
// isotope. A space, a missing mass number, a missing symbol or a trailing "/52Cr" all reject the
// name.
TEST(ParseDeltaNameTest, LowerCaseDeltaThenAnIsotope) {
  const std::vector<IsotopeCase> cases = {
      {"delta53Cr", Isotope{53, "Cr"}},
      {"delta2H", Isotope{2, "H"}},
      {"delta238U", Isotope{238, "U"}},
      {"delta", std::nullopt},
      {"delta53", std::nullopt},
      {"deltaCr", std::nullopt},
      {"DELTA53Cr", std::nullopt},
      {"Delta53Cr", std::nullopt},
      {"d53Cr", std::nullopt},
      {"delt", std::nullopt},
      {"", std::nullopt},
      {"delta 53Cr", std::nullopt},
      {"delta53Cr/52Cr", std::nullopt},
  };
  for (const IsotopeCase& c : cases) EXPECT_EQ(parse_delta_name(c.text), c.expected) << "'" << c.text << "'";
}

// Checks that the returned symbol does not point into the argument's buffer. The string is
// overwritten in place and then destroyed before the symbol is read, so Isotope must own its
// symbol text.
TEST(ParseDeltaNameTest, SymbolOutlivesTheText) {
  std::optional<Isotope> isotope;
  {
    std::string text = "delta56Fe";
    isotope = parse_delta_name(text);
    text.assign("xxxxxxxxx");
  }
  ASSERT_TRUE(isotope.has_value());
  EXPECT_EQ(isotope->symbol, "Fe");
  EXPECT_EQ(isotope->mass, 56);
}

}  // namespace
}  // namespace ovm::sema
