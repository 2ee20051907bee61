#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "sema/schema/block_schema.hpp"
#include "sema/schema/names_of.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::sema {

// Each record's keyword is its kind's: it is written once, in the kinds' table.
template <std::size_t N>
constexpr std::array<BlockSpec, N> with_keywords(std::array<BlockSpec, N> table) {
  for (BlockSpec& spec : table) spec.name = keyword_of(spec.kind);
  return table;
}

// The 31 block kinds, in the order of `BlockKind`. The order matters: headers are matched and
// suggested in this order.
inline constexpr auto block_table = with_keywords(std::to_array<BlockSpec>({
    {.kind = BlockKind::Title, .content_line = true,
     .description = "Human readable model title. One content line, no statements."},
    {.kind = BlockKind::Meta,
     .description = "Descriptive metadata. No effect on execution, recommended for reproducibility.",
     .properties = property_lists::meta_properties},
    {.kind = BlockKind::Database,
     .description = "OVDB files loaded before resolution, in order. Later entries override earlier ones.",
     .properties = property_lists::database_properties},
    {.kind = BlockKind::Units, .description = "Default units applied where a statement omits one.",
     .properties = property_lists::units_properties},
    {.kind = BlockKind::Parameters, .expressions_only = true,
     .description = "Global scalars and expressions. Every statement is an expression statement."},
    {.kind = BlockKind::Species, .description = "Chemical species not supplied by OVDB.",
     .properties = property_lists::species_properties},
    {.kind = BlockKind::Isotopes,
     .description = "Isotope systems the model tracks. Compositions belong to RESERVOIR, not here.",
     .properties = property_lists::isotopes_properties},
    {.kind = BlockKind::Reservoir, .takes_identifier = true, .declares = "Reservoir", .repeatable = true,
     .species_lines = true, .delta_lines = true, .local_parameters = true,
     .description = "Physical compartment. Species concentrations and isotopic compositions.",
     .properties = property_lists::reservoir_properties},
    {.kind = BlockKind::Process, .takes_identifier = true, .declares = "Process", .discriminator = Key::Type,
     .repeatable = true, .local_parameters = true,
     .description = "Central object. `type` discriminates which properties are required.",
     .properties = property_lists::process_properties},
    {.kind = BlockKind::Fractionation, .takes_identifier = true, .names = "Process", .repeatable = true,
     .description = "Fractionation attached to a process. The identifier always names a Process.",
     .properties = property_lists::fractionation_properties},
    {.kind = BlockKind::Kinetics, .takes_identifier = true, .names = "Process", .discriminator = Key::Rate,
     .repeatable = true,
     .description = "Rate law attached to a process. Its presence is what makes the process kinetic.",
     .properties = property_lists::kinetics_properties},
    {.kind = BlockKind::Model, .takes_identifier = true, .declares = "Model",
     .description = "Simulation boundaries, process ordering and stopping condition.",
     .properties = property_lists::model_properties},
    {.kind = BlockKind::Output, .description = "State variables recorded during the run.",
     .properties = property_lists::output_properties},
    {.kind = BlockKind::Export, .repeatable = true, .description = "Result serialisation. May repeat, once per output format.",
     .properties = property_lists::export_properties},
    {.kind = BlockKind::Standard, .description = "Reference standards overriding OVDB for this model.",
     .properties = property_lists::standard_properties},
    // Nothing lowers a species line or a block-local parameter of CONDITIONS, so it takes none.
    {.kind = BlockKind::Conditions,
     .description = "Model wide temperature, pressure and pH.",
     .properties = property_lists::conditions_properties},
    {.kind = BlockKind::Law, .profile = Profile::Extended, .takes_identifier = true, .declares = "Law", .repeatable = true,
     .law_body = true,
     .description = "Reusable fractionation or rate law, referenced by name from several processes."},
    {.kind = BlockKind::Phreeqc, .profile = Profile::Extended, .takes_identifier = true, .declares = "Backend",
     .repeatable = true,
     .description = "PHREEQC interoperation. The referenced file stays valid standalone PHREEQC input.",
     .properties = property_lists::phreeqc_properties},
    {.kind = BlockKind::Rayleigh, .profile = Profile::Extended, .takes_identifier = true, .repeatable = true,
     .expands_to = "PROCESS", .description = "Shorthand for open system Rayleigh distillation.",
     .properties = property_lists::rayleigh_properties},
    {.kind = BlockKind::Adsorption, .profile = Profile::Extended, .takes_identifier = true, .repeatable = true,
     .expands_to = "PROCESS", .description = "Shorthand for PROCESS with type adsorption plus its FRACTIONATION.",
     .properties = property_lists::adsorption_properties},
    {.kind = BlockKind::Exchange, .profile = Profile::Extended, .takes_identifier = true, .repeatable = true,
     .expands_to = "PROCESS", .description = "Shorthand for PROCESS with type exchange plus its FRACTIONATION.",
     .properties = property_lists::exchange_properties},
    {.kind = BlockKind::Sample, .profile = Profile::Identification, .takes_identifier = true, .declares = "Sample",
     .repeatable = true, .delta_lines = true,
     .description = "A measured composition, taken as the source or the product of an identification.",
     .properties = property_lists::sample_properties},
    {.kind = BlockKind::Identify, .profile = Profile::Identification, .takes_identifier = true,
     .declares = "Identification", .repeatable = true,
     .description = "Searches for the process or chain of processes that explains the gap between two samples.",
     .properties = property_lists::identify_properties},
    // The reserved kinds: resolved like any other, their statements not specified yet.
    {.kind = BlockKind::Solution, .profile = Profile::Extended, .takes_identifier = true, .repeatable = true,
     .implemented = false},
    {.kind = BlockKind::Initial, .profile = Profile::Extended, .implemented = false},
    {.kind = BlockKind::Dataset, .profile = Profile::Extended, .takes_identifier = true, .declares = "Dataset",
     .repeatable = true, .implemented = false},
    {.kind = BlockKind::Fit, .profile = Profile::Extended, .implemented = false},
    {.kind = BlockKind::MonteCarlo, .profile = Profile::Extended, .implemented = false},
    {.kind = BlockKind::Sensitivity, .profile = Profile::Extended, .implemented = false},
    {.kind = BlockKind::Plot, .profile = Profile::Extended, .repeatable = true, .implemented = false},
    {.kind = BlockKind::Report, .profile = Profile::Extended, .implemented = false},
}));

// A kind's record, found by its place.
constexpr const BlockSpec& spec_of(BlockKind kind) { return block_table[static_cast<std::size_t>(kind)]; }

// The 31 keywords in table order: the candidates offered for a header that names no kind.
inline constexpr auto block_keywords = names_of(block_table);

// The kind whose keyword equals `word` under ASCII case folding (`meta` opens META), or null.
const BlockSpec* find_block_spec(std::string_view word);

// The first property of `kind`, in table order, whose key equals `key` under ASCII case
// folding, or null.
const PropertySpec* find_property_spec(const BlockSpec& kind, std::string_view key);

// Whether some property of each kind has a two-word label: most kinds have none, and their
// statements need not look for one.
inline constexpr auto kinds_with_labels = [] {
  std::array<bool, block_table.size()> with{};
  for (std::size_t k = 0; k < block_table.size(); ++k) {
    for (const PropertySpec& property : block_table[k].properties) with[k] = with[k] || property.label.has_value();
  }
  return with;
}();

// Whether some property of `kind` has a two-word label; true for a record held elsewhere, a
// copy. Asked of nearly every statement, so inline.
inline bool has_labelled_property(const BlockSpec& kind) {
  const BlockSpec* first = block_table.data();
  std::less<const BlockSpec*> before;  // a total order over pointers into different arrays
  if (before(&kind, first) || !before(&kind, first + block_table.size())) return true;
  return kinds_with_labels[static_cast<std::size_t>(&kind - first)];
}

// The first property of `kind` whose two-word label equals `key`, one space and `first_word`
// under ASCII case folding (law file, input file), or null.
const PropertySpec* find_property_by_label(const BlockSpec& kind, std::string_view key, std::string_view first_word);

}  // namespace ovm::sema
