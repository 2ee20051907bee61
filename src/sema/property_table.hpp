/*
 * Holds the statement keys of every block kind as constexpr PropertySpec arrays, with the
 * admissible words, dimensions and modifiers they share declared first so that several specs can
 * name one list. Each spec is built with designated initializers, so its fields must appear in the
 * order PropertySpec declares them, and any field left out keeps that type's default. A spec's
 * shape fixes the form its statement is written in, through form_of: List in brackets, Condition
 * as a comparison, Law as indented lines, and Plain, Reference and NamedNumber as values after the
 * key.
 */
#pragma once

// The statement keys of each block kind, in table order. Only the block table reads these
// lists by name; everything else reaches them through a kind's `properties`. They live in a
// namespace of their own so that the enumerators brought in for brevity stay here.

#include <array>
#include <string_view>

#include "sema/property_schema.hpp"
#include "sema/variant_table.hpp"

namespace ovm::sema::property_lists {

using enum PropertyType;
using enum StatementShape;

// Admissible values shared by several keys.
inline constexpr auto isotope_modes = std::to_array<std::string_view>({"absolute", "relative"});
// Shared by the `context` key of PROCESS and of IDENTIFY; a change here changes both.
inline constexpr auto process_contexts =
    std::to_array<std::string_view>({"pyrometallurgy", "hydrometallurgy", "natural", "biotic"});
// Shared by the `regime` key of PROCESS, ADSORPTION, EXCHANGE and IDENTIFY.
inline constexpr auto process_regimes = std::to_array<std::string_view>({"equilibrium", "kinetic"});
// The suggestion order of PROCESS `type`; the process type table keeps its own order.
inline constexpr auto process_type_values = std::to_array<std::string_view>({
    "reduction", "oxidation", "dissolution", "precipitation", "mixing", "adsorption", "exchange",
    "evaporation", "diffusion", "uptake", "ligand_exchange",
});
// MODEL `progress` defaults to "time", the first of these words.
inline constexpr auto progress_values = std::to_array<std::string_view>({"time", "extent"});
inline constexpr auto export_formats = std::to_array<std::string_view>({"isof", "csv", "json"});
// PHREEQC `mode` defaults to "oneshot", the first of these.
inline constexpr auto backend_modes = std::to_array<std::string_view>({"oneshot", "series"});
inline constexpr auto identify_modes = std::to_array<std::string_view>({"single", "chain", "rayleigh", "hybrid"});
// The same eleven words as process_type_values in another order; the two lists are separate, so a
// word added to one is not in the other.
inline constexpr auto identify_candidates = std::to_array<std::string_view>({
    "reduction", "oxidation", "dissolution", "precipitation", "adsorption", "evaporation", "exchange",
    "diffusion", "mixing", "uptake", "ligand_exchange",
});

// Dimensions a UNITS key may name a unit of.
inline constexpr auto concentration_dimensions = std::to_array<std::string_view>({"molality", "mass_concentration"});
// Each UNITS key but `concentration` names one dimension, the one spelled like the key;
// `concentration` takes either entry of concentration_dimensions, the same two dimensions, in the
// same order, that pool_unit.cpp searches for a pool line's default.
inline constexpr auto time_dimension = std::to_array<std::string_view>({"time"});
inline constexpr auto temperature_dimension = std::to_array<std::string_view>({"temperature"});
inline constexpr auto delta_dimension = std::to_array<std::string_view>({"delta"});
inline constexpr auto volume_dimension = std::to_array<std::string_view>({"volume"});
inline constexpr auto mass_dimension = std::to_array<std::string_view>({"mass"});
inline constexpr auto pressure_dimension = std::to_array<std::string_view>({"pressure"});

// Each modifier list is attached to one key: this one to ISOTOPES `ratio`, standard_modifiers to
// STANDARD `standard`, export_modifiers to PHREEQC `export`. The boolean is true for the `ratio`
// and `to` modifiers only.
inline constexpr auto ratio_modifiers = std::to_array<ModifierSpec>({{"standard", Identifier, false}});
inline constexpr auto standard_modifiers = std::to_array<ModifierSpec>({{"ratio", Ratio, true}, {"uncertainty", Number, false}});
inline constexpr auto export_modifiers = std::to_array<ModifierSpec>({{"to", Identifier, true}});

// No key here is required; `language` is the only spec in these tables marked recommended, and it
// shares the Version type with `version`.
inline constexpr auto meta_properties = std::to_array<PropertySpec>({
    {.key = "author", .value_type = Text},
    {.key = "date", .value_type = Date},
    {.key = "version", .value_type = Version},
    {.key = "language", .value_type = Version, .recommended = true},
    {.key = "description", .value_type = String},
    {.key = "license", .value_type = Text},
    {.key = "reference", .value_type = Text},
});

inline constexpr auto database_properties = std::to_array<PropertySpec>({
    {.key = "file", .value_type = Path, .required = true},
});

// Every UNITS value is an identifier; the key's admissible_dimensions list, not a dimension field,
// carries the dimensions it may name.
inline constexpr auto units_properties = std::to_array<PropertySpec>({
    {.key = "concentration", .value_type = Identifier, .admissible_dimensions = concentration_dimensions},
    {.key = "time", .value_type = Identifier, .admissible_dimensions = time_dimension},
    {.key = "temperature", .value_type = Identifier, .admissible_dimensions = temperature_dimension},
    {.key = "delta", .value_type = Identifier, .admissible_dimensions = delta_dimension},
    {.key = "volume", .value_type = Identifier, .admissible_dimensions = volume_dimension},
    {.key = "mass", .value_type = Identifier, .admissible_dimensions = mass_dimension},
    {.key = "pressure", .value_type = Identifier, .admissible_dimensions = pressure_dimension},
});

inline constexpr auto species_properties = std::to_array<PropertySpec>({
    {.key = "species", .value_type = Species, .required = true},
});

// `mode` may be left out, and its default, "absolute", is one of isotope_modes; `ratio` is
// required and takes ratio_modifiers.
inline constexpr auto isotopes_properties = std::to_array<PropertySpec>({
    {.key = "mode", .value_type = Enum, .admissible_values = isotope_modes, .default_value = "absolute"},
    {.key = "ratio", .value_type = Ratio, .modifiers = ratio_modifiers, .required = true},
});

// No key is required; `temperature` has the same absolute_zero lower bound as CONDITIONS
// `temperature`.
inline constexpr auto reservoir_properties = std::to_array<PropertySpec>({
    {.key = "volume", .value_type = Number, .dimension = "volume"},
    {.key = "mass", .value_type = Number, .dimension = "mass"},
    {.key = "temperature", .value_type = Number, .dimension = "temperature", .min = absolute_zero},
});

// Only `type` is required. Reference keys, and `source` as a NamedNumber, are written as values
// after the key, per form_of; `product` is the only reference here whose kind is "any". `type` and
// KINETICS `rate` are the only specs in these tables that are both once and required.
inline constexpr auto process_properties = std::to_array<PropertySpec>({
    {.key = "type", .value_type = Enum, .admissible_values = process_type_values, .once = true, .required = true},
    {.key = "from", .shape = Reference, .reference_kind = "Reservoir"},
    {.key = "into", .shape = Reference, .reference_kind = "Reservoir"},
    {.key = "extent", .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0, .evaluated = true},
    {.key = "context", .value_type = Enum, .admissible_values = process_contexts},
    {.key = "regime", .value_type = Enum, .admissible_values = process_regimes},
    {.key = "reactant", .shape = Reference, .reference_kind = "Species", .once = true},
    {.key = "product", .shape = Reference, .reference_kind = "any", .once = true},
    // A mixing fraction is a share of the product: 0 to 1 (the sum is a rule of the block).
    {.key = "source", .value_type = Number, .shape = NamedNumber, .reference_kind = "Reservoir",
     .dimension = "dimensionless", .min = 0.0, .max = 1.0},
    {.key = "sorbent", .shape = Reference, .reference_kind = "Species"},
    {.key = "phase_a", .shape = Reference, .reference_kind = "Species"},
    {.key = "phase_b", .shape = Reference, .reference_kind = "Species"},
    {.key = "location", .shape = Reference, .reference_kind = "Reservoir"},
    {.key = "law", .shape = Reference, .reference_kind = "Law"},
});

// `alpha`, `epsilon`, `law` and `law_file` share the group "mode". `law` has the Law shape, so it
// is written as indented lines; `law_file` is written `law file ...`, and statement_property tries
// that two-word label before the key alone, so such a line is not read as `law`.
inline constexpr auto fractionation_properties = std::to_array<PropertySpec>({
    {.key = "isotope", .value_type = Ratio, .required = true},
    {.key = "alpha", .value_type = Number, .dimension = "dimensionless", .above = 0.0, .group = "mode"},
    {.key = "epsilon", .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.key = "law", .shape = Law, .group = "mode"},
    {.key = "law_file", .label = "law file", .value_type = Path, .group = "mode"},
    {.key = "phase", .value_type = Number, .dimension = "delta"},
});

// `rate` admits the names of rate_law_names from the variant table rather than a list declared
// above.
inline constexpr auto kinetics_properties = std::to_array<PropertySpec>({
    {.key = "rate", .value_type = Enum, .admissible_values = rate_law_names, .once = true, .required = true},
    {.key = "constant", .value_type = Number, .dimension = "rate_constant", .evaluated = true},
    {.key = "half_saturation", .value_type = Number, .dimension = "molality", .evaluated = true},
});

// `reservoirs` and `processes` have the List shape, so they are written in brackets, and default
// to "all"; `until` is a Condition, written as a comparison such as `until time >= 60 d`.
inline constexpr auto model_properties = std::to_array<PropertySpec>({
    {.key = "reservoirs", .shape = List, .reference_kind = "Reservoir", .default_value = "all"},
    {.key = "processes", .shape = List, .reference_kind = "Process", .default_value = "all"},
    {.key = "step", .value_type = Number, .dimension = "time"},
    {.key = "progress", .value_type = Enum, .admissible_values = progress_values, .default_value = "time"},
    {.key = "until", .shape = Condition},
});

// `variable` has the reference kind "any", as PROCESS `product` does.
inline constexpr auto output_properties = std::to_array<PropertySpec>({
    {.key = "variable", .shape = Reference, .reference_kind = "any", .required = true},
    {.key = "every", .value_type = Number, .dimension = "time"},
});

inline constexpr auto export_properties = std::to_array<PropertySpec>({
    {.key = "format", .value_type = Enum, .admissible_values = export_formats, .required = true},
    {.key = "file", .value_type = Path, .required = true},
});

// A NamedNumber shape, so written as values after the key, and bounded by `above` 0.0 rather than
// by `min`.
inline constexpr auto standard_properties = std::to_array<PropertySpec>({
    {.key = "standard", .value_type = Number, .shape = NamedNumber, .modifiers = standard_modifiers, .above = 0.0},
});

// `temperature` is bounded as RESERVOIR `temperature` is; the other keys have a dimension and no
// bound.
inline constexpr auto conditions_properties = std::to_array<PropertySpec>({
    {.key = "temperature", .value_type = Number, .dimension = "temperature", .min = absolute_zero},
    {.key = "pressure", .value_type = Number, .dimension = "pressure"},
    {.key = "pH", .value_type = Number, .dimension = "dimensionless"},
    {.key = "Eh", .value_type = Number, .dimension = "potential"},
    {.key = "ionic_strength", .value_type = Number, .dimension = "molality"},
});

// `input_file` is written `input file ...` and found through its label, as FRACTIONATION
// `law_file` is; `export` takes export_modifiers.
inline constexpr auto phreeqc_properties = std::to_array<PropertySpec>({
    {.key = "input_file", .label = "input file", .value_type = Path, .required = true},
    {.key = "database", .value_type = Path},
    {.key = "mode", .value_type = Enum, .admissible_values = backend_modes, .default_value = "oneshot"},
    {.key = "export", .value_type = String, .modifiers = export_modifiers},
});

// Shares the `alpha`/`epsilon` mode group and their bounds with FRACTIONATION, without the law
// keys, and adds required references.
inline constexpr auto rayleigh_properties = std::to_array<PropertySpec>({
    {.key = "reservoir", .shape = Reference, .reference_kind = "Reservoir", .required = true},
    {.key = "isotope", .value_type = Ratio, .required = true},
    {.key = "reactant", .shape = Reference, .reference_kind = "Species", .required = true},
    {.key = "product", .shape = Reference, .reference_kind = "Species", .required = true},
    {.key = "alpha", .value_type = Number, .dimension = "dimensionless", .above = 0.0, .group = "mode"},
    {.key = "epsilon", .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.key = "extent", .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
});

// Shares the required `isotope`, the `alpha`/`epsilon` mode group and the `extent` and `regime`
// keys with EXCHANGE, but with a Number `alpha` where EXCHANGE takes text.
inline constexpr auto adsorption_properties = std::to_array<PropertySpec>({
    {.key = "sorbent", .shape = Reference, .reference_kind = "Species", .required = true},
    {.key = "reactant", .shape = Reference, .reference_kind = "Species", .required = true},
    {.key = "isotope", .value_type = Ratio, .required = true},
    {.key = "alpha", .value_type = Number, .dimension = "dimensionless", .above = 0.0, .group = "mode"},
    {.key = "epsilon", .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.key = "extent", .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
    {.key = "regime", .value_type = Enum, .admissible_values = process_regimes},
});

// Unlike the other kinds, an EXCHANGE `alpha` is free text.
inline constexpr auto exchange_properties = std::to_array<PropertySpec>({
    {.key = "phase_a", .shape = Reference, .reference_kind = "Species", .required = true},
    {.key = "phase_b", .shape = Reference, .reference_kind = "Species", .required = true},
    {.key = "isotope", .value_type = Ratio, .required = true},
    {.key = "alpha", .value_type = Text, .group = "mode"},
    {.key = "epsilon", .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.key = "extent", .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
    {.key = "regime", .value_type = Enum, .admissible_values = process_regimes},
});

// `series` is a Number with the List shape, so its values are written in brackets.
inline constexpr auto sample_properties = std::to_array<PropertySpec>({
    {.key = "element", .value_type = Identifier, .required = true},
    {.key = "uncertainty", .value_type = Number, .dimension = "delta"},
    {.key = "material", .value_type = Text},
    {.key = "note", .value_type = String},
    {.key = "series", .value_type = Number, .shape = List},
});

// `mode` is required and has no default; `candidates` is an Enum list in brackets over
// identify_candidates, defaulting to "all".
inline constexpr auto identify_properties = std::to_array<PropertySpec>({
    {.key = "source", .shape = Reference, .reference_kind = "Sample", .required = true},
    {.key = "product", .shape = Reference, .reference_kind = "Sample", .required = true},
    {.key = "mode", .value_type = Enum, .admissible_values = identify_modes, .required = true},
    {.key = "candidates", .value_type = Enum, .shape = List, .admissible_values = identify_candidates,
     .default_value = "all"},
    {.key = "context", .value_type = Enum, .admissible_values = process_contexts},
    {.key = "regime", .value_type = Enum, .admissible_values = process_regimes},
    {.key = "max_chain", .value_type = Number, .dimension = "dimensionless"},
    {.key = "tolerance", .value_type = Number, .dimension = "delta"},
    {.key = "top", .value_type = Number, .dimension = "dimensionless"},
    {.key = "extent", .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
});

}  // namespace ovm::sema::property_lists
