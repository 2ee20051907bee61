/*
 * Each list goes through `keyed`, which copies every key text from its Key enumerator, so an entry
 * writes its id and only the fields that differ from PropertySpec's defaults. The small arrays
 * before the lists give static storage to the spans `admissible_values`, `admissible_dimensions`
 * and `modifiers`. schema_invariants.cpp checks these lists at compile time: keys distinct under
 * ASCII folding within a kind, every dimension known, every reference kind declared, every label
 * two words, and counts plain numbers.
 */
#pragma once

// The statement keys of each block kind, in table order. Only the block table reads these
// lists by name; everything else reaches them through a kind's `properties`. They live in a
// namespace of their own so that the enumerators brought in for brevity stay here.

#include <array>
#include <string_view>

#include "sema/schema/property_schema.hpp"
#include "sema/schema/variant_table.hpp"

namespace ovm::sema::property_lists {

using enum PropertyType;
using enum StatementShape;

// Admissible values shared by several keys.
inline constexpr auto isotope_modes = std::to_array<std::string_view>({"absolute", "relative"});
// Shared by the `Context` keys of the process and identify lists, so both accept and suggest the
// same four words in this order.
inline constexpr auto process_contexts =
    std::to_array<std::string_view>({"pyrometallurgy", "hydrometallurgy", "natural", "biotic"});
// Used by `Regime` in the process, adsorption, exchange and identify lists; only the process and
// identify lists mark it once.
inline constexpr auto process_regimes = std::to_array<std::string_view>({"equilibrium", "kinetic"});
// The suggestion order of PROCESS `type`; the process type table keeps its own order.
inline constexpr auto process_type_values = std::to_array<std::string_view>({
    "reduction", "oxidation", "dissolution", "precipitation", "mixing", "adsorption", "exchange",
    "evaporation", "diffusion", "uptake", "ligand_exchange",
});
// The model's `Progress`; its documented default, time, is the first entry.
inline constexpr auto progress_values = std::to_array<std::string_view>({"time", "extent"});
// The export list's `Format`, which is required and written once.
inline constexpr auto export_formats = std::to_array<std::string_view>({"isof", "csv", "json"});
// The phreeqc list's `Mode`; its documented default is oneshot.
inline constexpr auto backend_modes = std::to_array<std::string_view>({"oneshot", "series"});
// The identify list's `Mode`, which is required.
inline constexpr auto identify_modes = std::to_array<std::string_view>({"single", "chain", "rayleigh", "hybrid"});
// The same eleven names as process_type_values in another order: lists_the_process_types requires
// equal size and each process type exactly once, so a new process type must be added here and
// there, or the build stops.
inline constexpr auto identify_candidates = std::to_array<std::string_view>({
    "reduction", "oxidation", "dissolution", "precipitation", "adsorption", "evaporation", "exchange",
    "diffusion", "mixing", "uptake", "ligand_exchange",
});

// Dimensions a UNITS key may name a unit of.
inline constexpr auto concentration_dimensions = std::to_array<std::string_view>({"molality", "mass_concentration"});
// A single admissible dimension still needs an array for the span to point at; each of these
// serves one UNITS key.
inline constexpr auto time_dimension = std::to_array<std::string_view>({"time"});
inline constexpr auto temperature_dimension = std::to_array<std::string_view>({"temperature"});
inline constexpr auto delta_dimension = std::to_array<std::string_view>({"delta"});
inline constexpr auto volume_dimension = std::to_array<std::string_view>({"volume"});
inline constexpr auto mass_dimension = std::to_array<std::string_view>({"mass"});
// Every name in these lists must be in the unit registry's dimension table, or dimensions_known
// stops the build.
inline constexpr auto pressure_dimension = std::to_array<std::string_view>({"pressure"});

// A ratio may be followed by `standard` and an identifier; the modifier is optional, so a bare
// ratio is accepted.
inline constexpr auto ratio_modifiers = std::to_array<ModifierSpec>({{"standard", Identifier, false}});
// `ratio` with an isotope ratio is marked required after a standard's number; `uncertainty` with a
// number is optional.
inline constexpr auto standard_modifiers = std::to_array<ModifierSpec>({{"ratio", Ratio, true}, {"uncertainty", Number, false}});
// The phreeqc `Export` string must be followed by `to` and an identifier.
inline constexpr auto export_modifiers = std::to_array<ModifierSpec>({{"to", Identifier, true}});

// Every key is once and none is required, so an empty list of statements meets these specs; only
// `Language` is recommended, and it takes a Version value.
inline constexpr auto meta_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Author, .value_type = Text, .once = true},
    {.id = Key::Date, .value_type = Date, .once = true},
    {.id = Key::Version, .value_type = Version, .once = true},
    {.id = Key::Language, .value_type = Version, .once = true, .recommended = true},
    {.id = Key::Description, .value_type = String, .once = true},
    {.id = Key::License, .value_type = Text, .once = true},
    {.id = Key::Reference, .value_type = Text, .once = true},
}));

// `File` is required but not once, so a second file statement is no error.
inline constexpr auto database_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::File, .value_type = Path, .required = true},
}));

// Each value names a unit, and admissible_dimensions limits what that unit may measure: `Time`
// must name a unit of time.
inline constexpr auto units_properties = keyed(std::to_array<PropertySpec>({
    // One default for each of its two dimensions: it may be written twice.
    {.id = Key::Concentration, .value_type = Identifier, .admissible_dimensions = concentration_dimensions},
    {.id = Key::Time, .value_type = Identifier, .admissible_dimensions = time_dimension, .once = true},
    {.id = Key::Temperature, .value_type = Identifier, .admissible_dimensions = temperature_dimension, .once = true},
    {.id = Key::Delta, .value_type = Identifier, .admissible_dimensions = delta_dimension, .once = true},
    {.id = Key::Volume, .value_type = Identifier, .admissible_dimensions = volume_dimension, .once = true},
    {.id = Key::Mass, .value_type = Identifier, .admissible_dimensions = mass_dimension, .once = true},
    {.id = Key::Pressure, .value_type = Identifier, .admissible_dimensions = pressure_dimension, .once = true},
}));

// Required, and not once, so the key may be written many times.
inline constexpr auto species_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Species, .value_type = Species, .required = true},
}));

// The absolute default is documentation only; `Ratio` is required and may repeat.
inline constexpr auto isotopes_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Mode, .value_type = Enum, .admissible_values = isotope_modes, .once = true, .default_value = "absolute"},
    {.id = Key::Ratio, .value_type = Ratio, .modifiers = ratio_modifiers, .required = true},
}));

// The temperature bound is inclusive and judged after conversion to K, so in any unit written the
// limit is 0 K; volume and mass have no bounds.
inline constexpr auto reservoir_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Volume, .value_type = Number, .dimension = "volume", .once = true},
    {.id = Key::Mass, .value_type = Number, .dimension = "mass", .once = true},
    {.id = Key::Temperature, .value_type = Number, .dimension = "temperature", .min = absolute_zero, .once = true},
}));

// Reference keys have no value type and stay None. `Source` alone is a NamedNumber: a Reservoir
// name, then a fraction from 0 to 1, and it may repeat. `Law` also may repeat. `Extent` is
// evaluated, so a name there may stand for any parameter.
inline constexpr auto process_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Type, .value_type = Enum, .admissible_values = process_type_values, .once = true, .required = true},
    {.id = Key::From, .shape = Reference, .reference_kind = "Reservoir", .once = true},
    {.id = Key::Into, .shape = Reference, .reference_kind = "Reservoir", .once = true},
    {.id = Key::Extent, .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0, .once = true, .evaluated = true},
    {.id = Key::Context, .value_type = Enum, .admissible_values = process_contexts, .once = true},
    {.id = Key::Regime, .value_type = Enum, .admissible_values = process_regimes, .once = true},
    {.id = Key::Reactant, .shape = Reference, .reference_kind = "Species", .once = true},
    {.id = Key::Product, .shape = Reference, .reference_kind = "any", .once = true},
    // A mixing fraction is a share of the product: 0 to 1 (the sum is a rule of the block).
    {.id = Key::Source, .value_type = Number, .shape = NamedNumber, .reference_kind = "Reservoir",
     .dimension = "dimensionless", .min = 0.0, .max = 1.0},
    {.id = Key::Sorbent, .shape = Reference, .reference_kind = "Species", .once = true},
    {.id = Key::PhaseA, .shape = Reference, .reference_kind = "Species", .once = true},
    {.id = Key::PhaseB, .shape = Reference, .reference_kind = "Species", .once = true},
    {.id = Key::Location, .shape = Reference, .reference_kind = "Reservoir", .once = true},
    {.id = Key::Law, .shape = Reference, .reference_kind = "Law"},
}));

// `Alpha`, `Epsilon`, `Law` and `LawFile` share the group mode, so two of them in one block are an
// error. Alpha must be above 0 and epsilon above -1000 permil, both exclusive. `Law` here is an
// inline law, not a reference as in the process list.
inline constexpr auto fractionation_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Isotope, .value_type = Ratio, .once = true, .required = true},
    {.id = Key::Alpha, .value_type = Number, .dimension = "dimensionless", .above = 0.0, .group = "mode", .once = true},
    {.id = Key::Epsilon, .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode", .once = true},
    {.id = Key::Law, .shape = Law, .group = "mode", .once = true},
    {.id = Key::LawFile, .label = "law file", .value_type = Path, .group = "mode", .once = true},
    {.id = Key::Phase, .value_type = Number, .dimension = "delta", .once = true},
}));

// `Rate` takes its values from rate_law_names, so the accepted rate laws follow the variant table;
// `Constant` and `HalfSaturation` are evaluated during the run.
inline constexpr auto kinetics_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Rate, .value_type = Enum, .admissible_values = rate_law_names, .once = true, .required = true},
    {.id = Key::Constant, .value_type = Number, .dimension = "rate_constant", .once = true, .evaluated = true},
    {.id = Key::HalfSaturation, .value_type = Number, .dimension = "molality", .once = true, .evaluated = true},
}));

// `Reservoirs` and `Processes` are bracketed lists of references, documented to default to all;
// `Step` must be above 0 in the base unit of time.
inline constexpr auto model_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Reservoirs, .shape = List, .reference_kind = "Reservoir", .once = true, .default_value = "all"},
    {.id = Key::Processes, .shape = List, .reference_kind = "Process", .once = true, .default_value = "all"},
    {.id = Key::Step, .value_type = Number, .dimension = "time", .above = 0.0, .once = true},
    {.id = Key::Progress, .value_type = Enum, .admissible_values = progress_values, .once = true, .default_value = "time"},
    {.id = Key::Until, .shape = Condition, .once = true},
}));

// `Variable` is required, may repeat, and may name an entity of any kind.
inline constexpr auto output_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Variable, .shape = Reference, .reference_kind = "any", .required = true},
    {.id = Key::Every, .value_type = Number, .dimension = "time", .once = true},
}));

// Both keys are required and once: one format and one file.
inline constexpr auto export_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Format, .value_type = Enum, .admissible_values = export_formats, .once = true, .required = true},
    {.id = Key::File, .value_type = Path, .once = true, .required = true},
}));

// A name, then a number above 0, then the required `ratio`; the key may repeat.
inline constexpr auto standard_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Standard, .value_type = Number, .shape = NamedNumber, .modifiers = standard_modifiers, .above = 0.0},
}));

// Temperature has the same 0 K bound as the reservoir list; pressure, pH, Eh and ionic strength
// carry no bounds at all.
inline constexpr auto conditions_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Temperature, .value_type = Number, .dimension = "temperature", .min = absolute_zero, .once = true},
    {.id = Key::Pressure, .value_type = Number, .dimension = "pressure", .once = true},
    {.id = Key::PH, .value_type = Number, .dimension = "dimensionless", .once = true},
    {.id = Key::Eh, .value_type = Number, .dimension = "potential", .once = true},
    {.id = Key::IonicStrength, .value_type = Number, .dimension = "molality", .once = true},
}));

// `InputFile` uses a two-word label and is required; `Export` may repeat, each with its required
// `to`.
inline constexpr auto phreeqc_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::InputFile, .label = "input file", .value_type = Path, .once = true, .required = true},
    {.id = Key::Database, .value_type = Path, .once = true},
    {.id = Key::Mode, .value_type = Enum, .admissible_values = backend_modes, .once = true, .default_value = "oneshot"},
    {.id = Key::Export, .value_type = String, .modifiers = export_modifiers},
}));

// No key here is once, unlike the fractionation list; `Alpha` and `Epsilon` still share the group
// mode.
inline constexpr auto rayleigh_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Reservoir, .shape = Reference, .reference_kind = "Reservoir", .required = true},
    {.id = Key::Isotope, .value_type = Ratio, .required = true},
    {.id = Key::Reactant, .shape = Reference, .reference_kind = "Species", .required = true},
    {.id = Key::Product, .shape = Reference, .reference_kind = "Species", .required = true},
    {.id = Key::Alpha, .value_type = Number, .dimension = "dimensionless", .above = 0.0, .group = "mode"},
    {.id = Key::Epsilon, .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.id = Key::Extent, .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
}));

// The same isotope, alpha, epsilon and extent rules as the rayleigh list, with a required sorbent
// and an optional regime.
inline constexpr auto adsorption_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Sorbent, .shape = Reference, .reference_kind = "Species", .required = true},
    {.id = Key::Reactant, .shape = Reference, .reference_kind = "Species", .required = true},
    {.id = Key::Isotope, .value_type = Ratio, .required = true},
    {.id = Key::Alpha, .value_type = Number, .dimension = "dimensionless", .above = 0.0, .group = "mode"},
    {.id = Key::Epsilon, .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.id = Key::Extent, .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
    {.id = Key::Regime, .value_type = Enum, .admissible_values = process_regimes},
}));

// Unlike the other kinds, an EXCHANGE `alpha` is free text.
inline constexpr auto exchange_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::PhaseA, .shape = Reference, .reference_kind = "Species", .required = true},
    {.id = Key::PhaseB, .shape = Reference, .reference_kind = "Species", .required = true},
    {.id = Key::Isotope, .value_type = Ratio, .required = true},
    {.id = Key::Alpha, .value_type = Text, .group = "mode"},
    {.id = Key::Epsilon, .value_type = Number, .dimension = "delta", .above = delta_floor, .group = "mode"},
    {.id = Key::Extent, .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0},
    {.id = Key::Regime, .value_type = Enum, .admissible_values = process_regimes},
}));

// `Series` is a bracketed list of Numbers with no dimension set; `Uncertainty` is a delta.
inline constexpr auto sample_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Element, .value_type = Identifier, .once = true, .required = true},
    {.id = Key::Uncertainty, .value_type = Number, .dimension = "delta", .once = true},
    {.id = Key::Material, .value_type = Text, .once = true},
    {.id = Key::Note, .value_type = String, .once = true},
    {.id = Key::Series, .value_type = Number, .shape = List, .once = true},
}));

// `Source` and `Product` must name Sample entities. `Candidates` is an Enum list, documented to
// default to all. `MaxChain` and `Top` are counts: whole numbers from 1, judged as written, with
// no bounds of their own, as counts_are_plain_numbers requires.
inline constexpr auto identify_properties = keyed(std::to_array<PropertySpec>({
    {.id = Key::Source, .shape = Reference, .reference_kind = "Sample", .once = true, .required = true},
    {.id = Key::Product, .shape = Reference, .reference_kind = "Sample", .once = true, .required = true},
    {.id = Key::Mode, .value_type = Enum, .admissible_values = identify_modes, .once = true, .required = true},
    {.id = Key::Candidates, .value_type = Enum, .shape = List, .admissible_values = identify_candidates, .once = true,
     .default_value = "all"},
    {.id = Key::Context, .value_type = Enum, .admissible_values = process_contexts, .once = true},
    {.id = Key::Regime, .value_type = Enum, .admissible_values = process_regimes, .once = true},
    {.id = Key::MaxChain, .value_type = Number, .dimension = "dimensionless", .count = true, .once = true},
    {.id = Key::Tolerance, .value_type = Number, .dimension = "delta", .once = true},
    {.id = Key::Top, .value_type = Number, .dimension = "dimensionless", .count = true, .once = true},
    {.id = Key::Extent, .value_type = Number, .dimension = "dimensionless", .min = 0.0, .max = 1.0, .once = true},
}));

}  // namespace ovm::sema::property_lists
