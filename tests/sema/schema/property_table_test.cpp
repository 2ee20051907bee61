/*
 * Checks every statement-key record of every block kind against a table of rows written in the
 * language's column notation. Each record's fields are rendered back into that notation and
 * compared as strings. The main test walks block_table in order and reads expected_properties one
 * row at a time, so the rows must list kinds in table order and each kind's keys in record order.
 * Further tests pin the inclusive bounds, the type display names and enum values, and three
 * lookups: key lookup with ASCII case folding that returns the first match, two-word label lookup,
 * and the name offered for a key.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "sema/schema/block_table.hpp"

namespace ovm::sema {
namespace {

using enum PropertyType;
using enum StatementShape;

// One row of a kind's statement-key table, its columns as the language's tables write them:
// "-" for an empty column, admissible values joined by ", ", modifiers as "name (Type, required)"
// joined by "; ", and the remaining fields ("required", "recommended", "group g", "once",
// "default d", "range a to b", "above a", "count", "label \"l\"") joined by "; ".
struct PropertyRow {
  // The keyword of the owning kind; it is checked against the kind being walked, so a row placed
  // under the wrong kind fails.
  std::string_view kind;
  std::string_view key;
  PropertyType type;
  StatementShape shape;
  // Either the single dimension, or "unit name of" followed by the admissible dimensions joined by
  // " or ".
  std::string_view dimension;
  // The kind a Reference or List statement points at; "any" appears where no single kind is
  // required.
  std::string_view reference;
  std::string_view values;
  std::string_view modifiers;
  // The fields here must appear in the fixed order that other_column writes them, so "required;
  // once" matches but "once; required" never would.
  std::string_view other;
};

// Each kind's run of rows must match that kind's key count in block_table_test: META 7, PROCESS
// 14, IDENTIFY 10. Kinds without keys, such as TITLE, PARAMETERS, LAW and the reserved kinds, have
// no rows.
const std::vector<PropertyRow> expected_properties = {
    {"META", "author", Text, Plain, "-", "-", "-", "-", "once"},
    {"META", "date", Date, Plain, "-", "-", "-", "-", "once"},
    {"META", "version", Version, Plain, "-", "-", "-", "-", "once"},
    {"META", "language", Version, Plain, "-", "-", "-", "-", "recommended; once"},
    {"META", "description", String, Plain, "-", "-", "-", "-", "once"},
    {"META", "license", Text, Plain, "-", "-", "-", "-", "once"},
    {"META", "reference", Text, Plain, "-", "-", "-", "-", "once"},

    {"DATABASE", "file", Path, Plain, "-", "-", "-", "-", "required"},

    {"UNITS", "concentration", Identifier, Plain, "unit name of molality or mass_concentration", "-", "-", "-", "-"},
    {"UNITS", "time", Identifier, Plain, "unit name of time", "-", "-", "-", "once"},
    {"UNITS", "temperature", Identifier, Plain, "unit name of temperature", "-", "-", "-", "once"},
    {"UNITS", "delta", Identifier, Plain, "unit name of delta", "-", "-", "-", "once"},
    {"UNITS", "volume", Identifier, Plain, "unit name of volume", "-", "-", "-", "once"},
    {"UNITS", "mass", Identifier, Plain, "unit name of mass", "-", "-", "-", "once"},
    {"UNITS", "pressure", Identifier, Plain, "unit name of pressure", "-", "-", "-", "once"},

    {"SPECIES", "species", Species, Plain, "-", "-", "-", "-", "required"},

    {"ISOTOPES", "mode", Enum, Plain, "-", "-", "absolute, relative", "-", "once; default absolute"},
    {"ISOTOPES", "ratio", Ratio, Plain, "-", "-", "-", "standard (Identifier)", "required"},

    {"RESERVOIR", "volume", Number, Plain, "volume", "-", "-", "-", "once"},
    {"RESERVOIR", "mass", Number, Plain, "mass", "-", "-", "-", "once"},
    {"RESERVOIR", "temperature", Number, Plain, "temperature", "-", "-", "-", "once; range 0 to -"},

    {"PROCESS", "type", Enum, Plain, "-", "-",
     "reduction, oxidation, dissolution, precipitation, mixing, adsorption, exchange, evaporation, diffusion, uptake, "
     "ligand_exchange",
     "-", "required; once"},
    {"PROCESS", "from", None, Reference, "-", "Reservoir", "-", "-", "once"},
    {"PROCESS", "into", None, Reference, "-", "Reservoir", "-", "-", "once"},
    {"PROCESS", "extent", Number, Plain, "dimensionless", "-", "-", "-", "once; range 0 to 1"},
    {"PROCESS", "context", Enum, Plain, "-", "-", "pyrometallurgy, hydrometallurgy, natural, biotic", "-", "once"},
    {"PROCESS", "regime", Enum, Plain, "-", "-", "equilibrium, kinetic", "-", "once"},
    {"PROCESS", "reactant", None, Reference, "-", "Species", "-", "-", "once"},
    {"PROCESS", "product", None, Reference, "-", "any", "-", "-", "once"},
    {"PROCESS", "source", Number, NamedNumber, "dimensionless", "Reservoir", "-", "-", "range 0 to 1"},
    {"PROCESS", "sorbent", None, Reference, "-", "Species", "-", "-", "once"},
    {"PROCESS", "phase_a", None, Reference, "-", "Species", "-", "-", "once"},
    {"PROCESS", "phase_b", None, Reference, "-", "Species", "-", "-", "once"},
    {"PROCESS", "location", None, Reference, "-", "Reservoir", "-", "-", "once"},
    {"PROCESS", "law", None, Reference, "-", "Law", "-", "-", "-"},

    {"FRACTIONATION", "isotope", Ratio, Plain, "-", "-", "-", "-", "required; once"},
    {"FRACTIONATION", "alpha", Number, Plain, "dimensionless", "-", "-", "-", "group mode; once; above 0"},
    {"FRACTIONATION", "epsilon", Number, Plain, "delta", "-", "-", "-", "group mode; once; above -1000"},
    {"FRACTIONATION", "law", None, Law, "-", "-", "-", "-", "group mode; once"},
    {"FRACTIONATION", "law_file", Path, Plain, "-", "-", "-", "-", "group mode; once; label \"law file\""},
    {"FRACTIONATION", "phase", Number, Plain, "delta", "-", "-", "-", "once"},

    {"KINETICS", "rate", Enum, Plain, "-", "-", "zero_order, first_order, second_order, monod", "-", "required; once"},
    {"KINETICS", "constant", Number, Plain, "rate_constant", "-", "-", "-", "once"},
    {"KINETICS", "half_saturation", Number, Plain, "molality", "-", "-", "-", "once"},

    {"MODEL", "reservoirs", None, List, "-", "Reservoir", "-", "-", "once; default all"},
    {"MODEL", "processes", None, List, "-", "Process", "-", "-", "once; default all"},
    {"MODEL", "step", Number, Plain, "time", "-", "-", "-", "once; above 0"},
    {"MODEL", "progress", Enum, Plain, "-", "-", "time, extent", "-", "once; default time"},
    {"MODEL", "until", None, Condition, "-", "-", "-", "-", "once"},

    {"OUTPUT", "variable", None, Reference, "-", "any", "-", "-", "required"},
    {"OUTPUT", "every", Number, Plain, "time", "-", "-", "-", "once"},

    {"EXPORT", "format", Enum, Plain, "-", "-", "isof, csv, json", "-", "required; once"},
    {"EXPORT", "file", Path, Plain, "-", "-", "-", "-", "required; once"},

    {"STANDARD", "standard", Number, NamedNumber, "-", "-", "-", "ratio (Ratio, required); uncertainty (Number)", "above 0"},

    {"CONDITIONS", "temperature", Number, Plain, "temperature", "-", "-", "-", "once; range 0 to -"},
    {"CONDITIONS", "pressure", Number, Plain, "pressure", "-", "-", "-", "once"},
    {"CONDITIONS", "pH", Number, Plain, "dimensionless", "-", "-", "-", "once"},
    {"CONDITIONS", "Eh", Number, Plain, "potential", "-", "-", "-", "once"},
    {"CONDITIONS", "ionic_strength", Number, Plain, "molality", "-", "-", "-", "once"},

    {"PHREEQC", "input_file", Path, Plain, "-", "-", "-", "-", "required; once; label \"input file\""},
    {"PHREEQC", "database", Path, Plain, "-", "-", "-", "-", "once"},
    {"PHREEQC", "mode", Enum, Plain, "-", "-", "oneshot, series", "-", "once; default oneshot"},
    {"PHREEQC", "export", String, Plain, "-", "-", "-", "to (Identifier, required)", "-"},

    {"RAYLEIGH", "reservoir", None, Reference, "-", "Reservoir", "-", "-", "required"},
    {"RAYLEIGH", "isotope", Ratio, Plain, "-", "-", "-", "-", "required"},
    {"RAYLEIGH", "reactant", None, Reference, "-", "Species", "-", "-", "required"},
    {"RAYLEIGH", "product", None, Reference, "-", "Species", "-", "-", "required"},
    {"RAYLEIGH", "alpha", Number, Plain, "dimensionless", "-", "-", "-", "group mode; above 0"},
    {"RAYLEIGH", "epsilon", Number, Plain, "delta", "-", "-", "-", "group mode; above -1000"},
    {"RAYLEIGH", "extent", Number, Plain, "dimensionless", "-", "-", "-", "range 0 to 1"},

    {"ADSORPTION", "sorbent", None, Reference, "-", "Species", "-", "-", "required"},
    {"ADSORPTION", "reactant", None, Reference, "-", "Species", "-", "-", "required"},
    {"ADSORPTION", "isotope", Ratio, Plain, "-", "-", "-", "-", "required"},
    {"ADSORPTION", "alpha", Number, Plain, "dimensionless", "-", "-", "-", "group mode; above 0"},
    {"ADSORPTION", "epsilon", Number, Plain, "delta", "-", "-", "-", "group mode; above -1000"},
    {"ADSORPTION", "extent", Number, Plain, "dimensionless", "-", "-", "-", "range 0 to 1"},
    {"ADSORPTION", "regime", Enum, Plain, "-", "-", "equilibrium, kinetic", "-", "-"},

    {"EXCHANGE", "phase_a", None, Reference, "-", "Species", "-", "-", "required"},
    {"EXCHANGE", "phase_b", None, Reference, "-", "Species", "-", "-", "required"},
    {"EXCHANGE", "isotope", Ratio, Plain, "-", "-", "-", "-", "required"},
    {"EXCHANGE", "alpha", Text, Plain, "-", "-", "-", "-", "group mode"},
    {"EXCHANGE", "epsilon", Number, Plain, "delta", "-", "-", "-", "group mode; above -1000"},
    {"EXCHANGE", "extent", Number, Plain, "dimensionless", "-", "-", "-", "range 0 to 1"},
    {"EXCHANGE", "regime", Enum, Plain, "-", "-", "equilibrium, kinetic", "-", "-"},

    {"SAMPLE", "element", Identifier, Plain, "-", "-", "-", "-", "required; once"},
    {"SAMPLE", "uncertainty", Number, Plain, "delta", "-", "-", "-", "once"},
    {"SAMPLE", "material", Text, Plain, "-", "-", "-", "-", "once"},
    {"SAMPLE", "note", String, Plain, "-", "-", "-", "-", "once"},
    {"SAMPLE", "series", Number, List, "-", "-", "-", "-", "once"},

    {"IDENTIFY", "source", None, Reference, "-", "Sample", "-", "-", "required; once"},
    {"IDENTIFY", "product", None, Reference, "-", "Sample", "-", "-", "required; once"},
    {"IDENTIFY", "mode", Enum, Plain, "-", "-", "single, chain, rayleigh, hybrid", "-", "required; once"},
    {"IDENTIFY", "candidates", Enum, List, "-", "-",
     "reduction, oxidation, dissolution, precipitation, adsorption, evaporation, exchange, diffusion, mixing, uptake, "
     "ligand_exchange",
     "-", "once; default all"},
    {"IDENTIFY", "context", Enum, Plain, "-", "-", "pyrometallurgy, hydrometallurgy, natural, biotic", "-", "once"},
    {"IDENTIFY", "regime", Enum, Plain, "-", "-", "equilibrium, kinetic", "-", "once"},
    {"IDENTIFY", "max_chain", Number, Plain, "dimensionless", "-", "-", "-", "once; count"},
    {"IDENTIFY", "tolerance", Number, Plain, "delta", "-", "-", "-", "once"},
    {"IDENTIFY", "top", Number, Plain, "dimensionless", "-", "-", "-", "once; count"},
    {"IDENTIFY", "extent", Number, Plain, "dimensionless", "-", "-", "-", "once; range 0 to 1"},
};

// The type words of the tables, kept apart from the program's own display names.
std::string type_word(PropertyType type) {
  // Covers every PropertyType enumerator. None maps to "-", the table's mark for an empty column,
  // and "?" is returned only for a value outside the enumerators.
  switch (type) {
    case Text: return "Text";
    case String: return "String";
    case Identifier: return "Identifier";
    case Number: return "Number";
    case Date: return "Date";
    case Version: return "Version";
    case Path: return "Path";
    case Ratio: return "Ratio";
    case Enum: return "Enum";
    case Species: return "Species";
    case None: return "-";
  }
  return "?";
}

// Joins the items with the separator and turns an empty result into "-". For example, {"absolute",
// "relative"} joined with ", " gives "absolute, relative", and an empty list gives "-".
std::string joined(std::span<const std::string_view> items, std::string_view separator) {
  std::string text;
  for (std::string_view item : items) {
    if (!text.empty()) text += separator;
    text += item;
  }
  return text.empty() ? "-" : text;
}

// For a UNITS key, the admissible dimensions are rendered as, for example, "unit name of molality
// or mass_concentration". Any other key gives its single dimension, or "-" when it has none.
std::string dimension_column(const PropertySpec& property) {
  if (!property.admissible_dimensions.empty()) {
    return "unit name of " + joined(property.admissible_dimensions, " or ");
  }
  return std::string(property.dimension.value_or("-"));
}

// Each modifier is rendered as "name (Type)" or "name (Type, required)" and the parts are joined
// with "; ". STANDARD's standard key, for example, gives "ratio (Ratio, required); uncertainty
// (Number)".
std::string modifier_column(const PropertySpec& property) {
  std::vector<std::string> parts;
  for (const ModifierSpec& modifier : property.modifiers) {
    parts.push_back(std::string(modifier.name) + " (" + type_word(modifier.value_type) +
                    (modifier.required ? ", required)" : ")"));
  }
  // The views point into the strings held in parts, so they are used only while parts is alive and
  // unchanged.
  std::vector<std::string_view> views(parts.begin(), parts.end());
  return joined(views, "; ");
}

// %g drops trailing zeros, so 0, 1 and -1000 print as "0", "1" and "-1000", which is how "range 0
// to 1" and "above -1000" match. It keeps six significant digits, so a bound needing more would
// print rounded.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Builds the other column from each set field in a fixed order: required, recommended, group,
// once, default, range, above, count, label. A record with none of these gives "-".
std::string other_column(const PropertySpec& property) {
  std::vector<std::string> parts;
  if (property.required) parts.push_back("required");
  if (property.recommended) parts.push_back("recommended");
  if (property.group) parts.push_back("group " + std::string(*property.group));
  if (property.once) parts.push_back("once");
  if (property.default_value) parts.push_back("default " + std::string(*property.default_value));
  // A range is written when either bound is set, and a missing end prints as "-". A temperature
  // with only a minimum of 0 gives "range 0 to -".
  if (property.min || property.max) {
    parts.push_back("range " + (property.min ? number(*property.min) : "-") + " to " +
                    (property.max ? number(*property.max) : "-"));
  }
  if (property.above) parts.push_back("above " + number(*property.above));
  if (property.count) parts.push_back("count");
  if (property.label) parts.push_back("label \"" + std::string(*property.label) + "\"");
  std::vector<std::string_view> views(parts.begin(), parts.end());
  return joined(views, "; ");
}

TEST(PropertyTableTest, EveryKeyOfEveryKindInTableOrder) {
  // next is a single index into the flat row list, shared by all kinds, so one missing or extra
  // key shifts every row after it.
  std::size_t next = 0;
  for (const BlockSpec& kind : block_table) {
    for (const PropertySpec& property : kind.properties) {
      // Stops before reading past the end of the rows when the table has more keys than expected;
      // the check after the loop catches the case of too few keys.
      ASSERT_LT(next, expected_properties.size()) << kind.name << " has more keys than expected";
      const PropertyRow& row = expected_properties[next++];
      SCOPED_TRACE(std::string(row.kind) + " " + std::string(row.key));
      EXPECT_EQ(kind.name, row.kind);
      EXPECT_EQ(property.key, row.key);
      EXPECT_EQ(property.value_type, row.type);
      EXPECT_EQ(property.shape, row.shape);
      EXPECT_EQ(dimension_column(property), row.dimension);
      // An absent reference kind becomes "-" through value_or, so it can be compared with the row
      // directly.
      EXPECT_EQ(property.reference_kind.value_or("-"), row.reference);
      EXPECT_EQ(joined(property.admissible_values, ", "), row.values);
      EXPECT_EQ(modifier_column(property), row.modifiers);
      EXPECT_EQ(other_column(property), row.other);
      // A UNITS key names a unit and has no dimension of its own.
      EXPECT_FALSE(property.dimension && !property.admissible_dimensions.empty());
    }
  }
  EXPECT_EQ(next, expected_properties.size());
}

// Shares are 0 to 1 and temperatures at or above absolute zero (bounds in base units).
TEST(PropertyTableTest, InclusiveBoundsAreSharesAndAbsoluteZero) {
  // Counts every key that has a minimum or a maximum.
  std::size_t bounded = 0;
  for (const BlockSpec& kind : block_table) {
    for (const PropertySpec& property : kind.properties) {
      if (!property.min && !property.max) continue;
      ++bounded;
      // Temperatures must have a lower bound of exactly 0 and no upper bound.
      if (property.key == "temperature") {
        EXPECT_EQ(property.min, 0.0) << kind.name;
        EXPECT_FALSE(property.max) << kind.name;
        continue;
      }
      // Every other bounded key must be an extent or a source, with both ends set to 0 and 1.
      EXPECT_TRUE(property.key == "extent" || property.key == "source") << kind.name << " " << property.key;
      EXPECT_EQ(property.min, 0.0);
      EXPECT_EQ(property.max, 1.0);
    }
  }
  // Extents of PROCESS, RAYLEIGH, ADSORPTION, EXCHANGE, IDENTIFY; PROCESS source; RESERVOIR
  // and CONDITIONS temperature.
  EXPECT_EQ(bounded, 8u);
}

TEST(PropertyTypeTest, DisplayNames) {
  // None is left out of this list because it is not displayed; it is pinned by value below
  // instead.
  const std::vector<std::pair<PropertyType, std::string_view>> names = {
      {Text, "Text"},   {String, "String"}, {Identifier, "Identifier"}, {Number, "Number"},
      {Date, "Date"},   {Version, "Version"}, {Path, "Path"},           {Ratio, "Ratio"},
      {Enum, "Enum"},   {Species, "Species"},
  };
  for (const auto& [type, name] : names) EXPECT_EQ(as_str(type), name);
  // None sits at 255, apart from the run of displayed types that ends with Species at 9.
  EXPECT_EQ(static_cast<int>(None), 255);
  EXPECT_EQ(static_cast<int>(Species), 9);
  // Law and List are statement shapes, not property types; their values are pinned here as well.
  EXPECT_EQ(static_cast<int>(Law), 7);
  EXPECT_EQ(static_cast<int>(List), 4);
}

// The name must be a keyword of block_table, because the pointer from the lookup is dereferenced
// without a check.
const BlockSpec& kind(std::string_view name) { return *find_block_spec(name); }

TEST(FindPropertySpecTest, KeysMatchUnderAsciiCaseFolding) {
  struct Case {
    std::string_view kind;
    std::string_view key;
    std::optional<std::string_view> found;
  };
  // A match returns the key in its table spelling, so "ph" and "PH" both find "pH". A shorter key,
  // a longer key, an empty key or a label all find nothing.
  const std::vector<Case> cases = {
      {"PROCESS", "type", "type"},
      {"PROCESS", "TYPE", "type"},
      {"PROCESS", "Type", "type"},
      {"PROCESS", "typ", std::nullopt},
      {"PROCESS", "types", std::nullopt},
      {"PROCESS", "", std::nullopt},
      {"CONDITIONS", "ph", "pH"},
      {"CONDITIONS", "PH", "pH"},
      {"CONDITIONS", "EH", "Eh"},
      {"CONDITIONS", "eh", "Eh"},
      {"FRACTIONATION", "LAW_FILE", "law_file"},
      {"FRACTIONATION", "law file", std::nullopt},  // the label is not a key
      {"PHREEQC", "input", std::nullopt},
      {"TITLE", "title", std::nullopt},      // kinds without keys find nothing
      {"PARAMETERS", "x", std::nullopt},
      {"REPORT", "format", std::nullopt},
      {"MODEL", "parameter", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::string(c.key));
    const PropertySpec* property = find_property_spec(kind(c.kind), c.key);
    ASSERT_EQ(property != nullptr, c.found.has_value());
    if (property) {
      EXPECT_EQ(property->key, *c.found);
    }
  }
}

TEST(FindPropertySpecTest, ReturnsTheFirstRecordInTableOrder) {
  const BlockSpec& process = kind("PROCESS");
  // These indexes follow the row table: law is the fourteenth key of PROCESS and the fourth of
  // FRACTIONATION. Comparing addresses requires the record itself to be returned.
  EXPECT_EQ(find_property_spec(process, "law"), &process.properties[13]);
  const BlockSpec& fractionation = kind("FRACTIONATION");
  EXPECT_EQ(find_property_spec(fractionation, "law"), &fractionation.properties[3]);
}

// Every key of every kind, written in either case, finds the first record of that key; so does a
// kind record that is a copy of the table's.
TEST(FindPropertySpecTest, EveryKeyInEitherCase) {
  // Upper-cases ASCII letters only, the same folding the lookup applies, and leaves every other
  // byte as it is.
  auto upper = [](std::string_view text) {
    std::string out(text);
    for (char& c : out) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    return out;
  };
  for (const BlockSpec& kind : block_table) {
    // The copy is searched, but the result is compared with addresses in the original. So copying
    // a BlockSpec must leave its properties referring to the same records as the table's.
    BlockSpec copy = kind;
    for (const PropertySpec& property : kind.properties) {
      SCOPED_TRACE(std::string(kind.name) + " " + std::string(property.key));
      const PropertySpec* first = &property;
      // Scans the earlier records for a key that is equal under folding; if one exists, the lookup
      // must return that earlier record instead of the current one.
      for (const PropertySpec* p = kind.properties.data(); p != &property; ++p) {
        if (upper(p->key) == upper(property.key)) {
          first = p;
          break;
        }
      }
      EXPECT_EQ(find_property_spec(kind, property.key), first);
      EXPECT_EQ(find_property_spec(kind, upper(property.key)), first);
      EXPECT_EQ(find_property_spec(copy, upper(property.key)), first);
      // Adding 80 'x' characters makes the key longer than every key, so it must find nothing;
      // this also rules out a match on a prefix.
      EXPECT_EQ(find_property_spec(kind, std::string(property.key) + std::string(80, 'x')), nullptr);
    }
  }
}

TEST(FindPropertyByLabelTest, TwoWordForms) {
  struct Case {
    std::string_view kind;
    std::string_view key;
    std::string_view word;
    std::optional<std::string_view> found;
  };
  // A key and a following word match a label such as "law file", both parts folded. The split must
  // fall at the label's space, so "law f" with "ile" fails, and only labels of the given kind
  // count.
  const std::vector<Case> cases = {
      {"FRACTIONATION", "law", "file", "law_file"},
      {"FRACTIONATION", "LAW", "File", "law_file"},
      {"PHREEQC", "input", "file", "input_file"},
      {"PHREEQC", "Input", "FILE", "input_file"},
      {"FRACTIONATION", "law", "files", std::nullopt},
      {"FRACTIONATION", "law", "", std::nullopt},
      {"FRACTIONATION", "law_file", "x", std::nullopt},
      {"FRACTIONATION", "", "law file", std::nullopt},
      {"FRACTIONATION", "law f", "ile", std::nullopt},
      {"PHREEQC", "law", "file", std::nullopt},  // labels belong to their kind
      {"PROCESS", "law", "file", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::string(c.key) + "|" + std::string(c.word));
    const PropertySpec* property = find_property_by_label(kind(c.kind), c.key, c.word);
    ASSERT_EQ(property != nullptr, c.found.has_value());
    if (property) {
      EXPECT_EQ(property->key, *c.found);
    }
  }
}

TEST(OfferedNameTest, LabelReplacesTheKey) {
  std::vector<std::string_view> offered;
  // The offered name is the label when one is set and the key otherwise, so only law_file changes
  // among FRACTIONATION's six keys.
  for (const PropertySpec& property : kind("FRACTIONATION").properties) offered.push_back(offered_name(property));
  EXPECT_EQ(offered, (std::vector<std::string_view>{"isotope", "alpha", "epsilon", "law", "law file", "phase"}));
  // The first PHREEQC record is input_file, whose label is "input file".
  EXPECT_EQ(offered_name(kind("PHREEQC").properties[0]), "input file");
}

}  // namespace
}  // namespace ovm::sema
