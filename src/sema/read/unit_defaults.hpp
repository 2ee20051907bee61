#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "sema/schema/block_schema.hpp"
#include "sema/schema/unit_registry.hpp"
#include "syntax/tree.hpp"

namespace ovm::sema {

// The units a UNITS block names, by the dimension each measures: the unit a number written
// without one is in. The checks and lowering each hold one, filled by the same reader.
struct UnitDefaults {
  // By the dimension's place in the registry; null where none is named. Read for nearly every
  // number of a model, so a place rather than a search by name.
  std::array<const UnitDef*, dimension_table.size()> by_dimension{};
};

// Takes the default a UNITS statement names, when its unit is known and measures a dimension
// the statement's key admits; a later one of a dimension replaces an earlier. Whether it took it.
bool take_units_statement(UnitDefaults& defaults, const BlockSpec& kind, const syntax::Statement& statement);

// The UNITS default of the dimension.
std::optional<std::string_view> default_unit(const UnitDefaults& defaults, std::string_view dimension);

// The unit a bare number of the dimension is in: its UNITS default, else the dimension's only unit.
std::optional<std::string_view> implied_unit(const UnitDefaults& defaults, std::string_view dimension);

// The same unit with its dimension, as unit_lookup finds it by that name, without the lookup.
std::optional<UnitMatch> implied_unit_match(const UnitDefaults& defaults, std::string_view dimension);

// The unit a number of the dimension is in: the unit written after it, else its implied unit.
std::optional<std::string_view> number_unit(const syntax::UnitExpr* written, const UnitDefaults& defaults,
                                            std::string_view dimension);

// That unit with its dimension: the written unit as unit_lookup finds it, else the implied unit
// found without a lookup. None for a written unit the registry does not know.
std::optional<UnitMatch> number_unit_match(const syntax::UnitExpr* written, const UnitDefaults& defaults,
                                           std::string_view dimension);

}  // namespace ovm::sema
