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
  defaults.by_dimension.insert_or_assign(std::string(unit->dimension.name), std::string(named->text));
  return true;
}

std::optional<std::string_view> default_unit(const UnitDefaults& defaults, std::string_view dimension) {
  auto preset = defaults.by_dimension.find(dimension);
  if (preset == defaults.by_dimension.end()) return std::nullopt;
  return preset->second;
}

std::optional<std::string_view> implied_unit(const UnitDefaults& defaults, std::string_view dimension) {
  if (std::optional<std::string_view> preset = default_unit(defaults, dimension)) return preset;
  // The registry's names are static, so the view is as good as the unit.
  const DimensionDef* known = dimension_lookup(dimension);
  if (known != nullptr && known->units.size() == 1) return known->units.front().name;
  return std::nullopt;
}

std::optional<std::string_view> number_unit(const syntax::UnitExpr* written, const UnitDefaults& defaults,
                                            std::string_view dimension) {
  if (written != nullptr) return written->text();
  return implied_unit(defaults, dimension);
}

}  // namespace ovm::sema
