#include "sema/read/unit_defaults.hpp"

#include "diagnostics/text_match.hpp"
#include "sema/read/units_statement.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::sema {

bool take_units_statement(UnitDefaults& defaults, const BlockSpec& kind, const syntax::Statement& statement) {
  const PropertySpec* property = find_property_spec(kind, statement.key().text());
  if (property == nullptr) return false;
  std::optional<NamedUnit> named = units_statement_unit(statement);
  if (!named) return false;
  std::optional<UnitMatch> unit = unit_lookup(named->text);
  if (!unit || !diagnostics::contains_str(unit->dimension.name, property->admissible_dimensions)) return false;
  // The unit is named exactly as the registry names it, so its record stands for the text.
  defaults.by_dimension[static_cast<std::size_t>(&unit->dimension - dimension_table.data())] = &unit->unit;
  return true;
}

namespace {

const UnitDef* preset_of(const UnitDefaults& defaults, const DimensionDef& dimension) {
  return defaults.by_dimension[static_cast<std::size_t>(&dimension - dimension_table.data())];
}

}  // namespace

std::optional<std::string_view> default_unit(const UnitDefaults& defaults, std::string_view dimension) {
  const DimensionDef* known = dimension_lookup(dimension);
  const UnitDef* preset = known == nullptr ? nullptr : preset_of(defaults, *known);
  if (preset == nullptr) return std::nullopt;
  return preset->name;
}

std::optional<std::string_view> implied_unit(const UnitDefaults& defaults, std::string_view dimension) {
  // The registry's names are static, so the view is as good as the unit.
  std::optional<UnitMatch> match = implied_unit_match(defaults, dimension);
  if (!match) return std::nullopt;
  return match->unit.name;
}

std::optional<UnitMatch> implied_unit_match(const UnitDefaults& defaults, std::string_view dimension) {
  const DimensionDef* known = dimension_lookup(dimension);
  if (known == nullptr) return std::nullopt;
  // A preset is a unit of the dimension it is kept for, and unit names are unique: the unit
  // with its dimension is what a lookup of its name finds.
  if (const UnitDef* preset = preset_of(defaults, *known)) return UnitMatch{*known, *preset};
  if (known->units.size() == 1) return UnitMatch{*known, known->units.front()};
  return std::nullopt;
}

std::optional<std::string_view> number_unit(const syntax::UnitExpr* written, const UnitDefaults& defaults,
                                            std::string_view dimension) {
  if (written != nullptr) return written->text();
  return implied_unit(defaults, dimension);
}

std::optional<UnitMatch> number_unit_match(const syntax::UnitExpr* written, const UnitDefaults& defaults,
                                           std::string_view dimension) {
  if (written != nullptr) return unit_lookup(written->text());
  return implied_unit_match(defaults, dimension);
}

}  // namespace ovm::sema
