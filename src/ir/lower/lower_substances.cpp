// What the model is made of: parameters, species, isotope systems, reservoirs and samples.
#include <algorithm>
#include <utility>
#include <variant>

#include "ir/lower/lower_blocks.hpp"
#include "ir/lower/lower_declared.hpp"
#include "ir/lower/lower_references.hpp"
#include "ir/lower/lower_values.hpp"
#include "sema/read/held_number.hpp"
#include "sema/read/line_value.hpp"
#include "sema/read/pool_unit.hpp"
#include "sema/read/statement_text.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/isotope.hpp"
#include "sema/schema/unit_registry.hpp"

namespace ovm::ir {

using syntax::StatementKey;
using syntax::ValueKind;

namespace {

std::optional<std::string> block_name(const syntax::Block& block) {
  if (!block.name()) return std::nullopt;
  return std::string(block.name()->text);
}

}  // namespace

void lower_parameters(LoweringContext& context, const syntax::Block& block) { define_model_parameters(context, block); }

void lower_species(LoweringContext& context, const syntax::Block& block) {
  for (const syntax::Statement& statement : block.statements) {
    if (std::optional<std::string> formula = read_text(context, statement)) species_for_formula(context, *formula);
  }
}

namespace {

bool is_relative_block(const LoweringContext& context, const syntax::Block& block) {
  bool relative = false;
  for (const syntax::Statement& statement : block.statements) {
    if (!key_is(statement, sema::Key::Mode)) continue;
    std::optional<std::string> mode = read_text(context, statement);
    relative = relative || mode == "relative";
  }
  return relative;
}

// The standard named after the first `standard` word: one a STANDARD block declares, else in
// an absolute block the name alone, for a database to give. In a relative block the unit
// standard stands in for a missing one.
void set_ratio_standard(const LoweringContext& context, std::span<const syntax::Value> values, IsotopeSystem& system) {
  std::optional<std::size_t> word = sema::modifier_position(values, "standard");
  std::optional<std::string> name;
  if (word && *word + 1 < values.size()) name = value_string(values[*word + 1]);
  if (name) {
    auto found = context.standards_by_name.find(*name);
    if (found != context.standards_by_name.end()) {
      system.standard = found->second;
    } else if (!system.relative) {
      system.standard_name = std::move(*name);
    }
    if (system.standard || system.standard_name) {
      context.read.mark(values[*word]);
      context.read.mark(values[*word + 1]);
      return;
    }
  }
  if (system.relative) system.standard = Standard{"relative", 1.0, std::nullopt};
}

}  // namespace

void lower_isotopes(LoweringContext& context, const syntax::Block& block) {
  bool relative = is_relative_block(context, block);
  for (const syntax::Statement& statement : block.statements) {
    const syntax::Value* first = sema::first_value(statement);
    if (!sema::is_kind(first, ValueKind::Ratio)) continue;
    std::string_view notation = sema::value_text(*first);
    sema::RatioParse parsed = sema::parse_ratio(notation);
    const auto* ratio = std::get_if<sema::IsotopeRatio>(&parsed);
    if (ratio == nullptr) continue;
    auto id = static_cast<IsotopeId>(context.graph.isotopes.size());
    // Fractionations and references find a system by its notation: a second one would hide it.
    if (!context.isotopes_by_notation.try_emplace(std::string(notation), id).second) {
      report_set_twice(context, statement.span, "the isotope system `{}`", notation);
      continue;
    }
    IsotopeSystem system{id, std::string(notation), ratio->element, ratio->numerator, ratio->denominator,
                         std::nullopt, relative, std::nullopt};
    set_ratio_standard(context, sema::values_body(statement)->values, system);
    context.graph.isotopes.push_back(std::move(system));
    mark_read(context, statement, *first);
  }
}

namespace {

// The amount in the base unit of `dimension`, molality or mass concentration.
std::optional<Amount> amount_of(std::string_view dimension, double value) {
  if (dimension == "molality") return Amount{Amount::Molality{value}};
  if (dimension == "mass_concentration") return Amount{Amount::MassConcentration{value}};
  return std::nullopt;
}

// A pool line: its number (or the constant parameter its name gives) in the unit
// sema::pool_unit gives it. A parameter written with a unit of its own is that amount already.
std::optional<Amount> pool_amount(const LoweringContext& context, const syntax::Statement& statement,
                                  const std::string& owner) {
  const sema::LineReading reading = sema::read_line_value(statement);
  const auto* line = std::get_if<sema::LineValue>(&reading);
  if (line == nullptr) return std::nullopt;
  std::optional<double> number = sema::value_number(*line->value);
  std::optional<NamedNumber> named;
  if (!number) {
    named = named_number(context, *line->value, owner);
    if (!named) return std::nullopt;
    number = named->value;
  }
  const sema::PoolUnit unit = sema::pool_unit(*line, named ? named->definition : nullptr, context.unit_defaults);
  if (named && named->dimension) {
    // A parameter with a unit of its own is that amount already, and leaves no room for another.
    if (unit.source != sema::PoolUnitSource::Parameter || sema::unheld(named->value)) return std::nullopt;
    std::optional<Amount> amount = amount_of(*named->dimension, named->value);
    // The reader has taken the line apart: what it gives is the whole line.
    if (amount) context.read.mark_whole(statement);
    return amount;
  }
  if (unit.source == sema::PoolUnitSource::None) return std::nullopt;
  std::optional<sema::UnitMatch> match = sema::find_unit(unit.unit);
  if (!match) return std::nullopt;
  double base = sema::to_base(match->unit, *number);
  // The graph holds no amount the checks refuse as too large or too small to hold.
  if (sema::unheld(*number) || sema::unheld(base)) return std::nullopt;
  std::optional<Amount> amount = amount_of(match->dimension.name, base);
  if (amount) context.read.mark_whole(statement);
  return amount;
}

// Each delta line applies to every pool whose formula holds its isotope system's element: as
// a ratio when the model gives the system a standard, else as the delta written, which the
// run measures against the standard a database gives.
void distribute_compositions(const LoweringContext& context, Reservoir& reservoir,
                             const std::vector<WrittenDelta>& deltas) {
  for (Pool& pool : reservoir.pools) {
    const std::string& formula = context.graph.species[pool.species].formula;
    for (const WrittenDelta& delta : deltas) {
      if (!formula_has_element(formula, context.graph.isotopes[delta.isotope].element)) continue;
      if (std::optional<double> ratio = delta_as_ratio(context, delta)) {
        pool.compositions.push_back(Composition{delta.isotope, *ratio});
      } else {
        pool.deltas.push_back(PoolDelta{delta.isotope, delta.delta_permil});
      }
    }
  }
}

void lower_reservoir_word(LoweringContext& context, const syntax::Statement& statement, Reservoir& reservoir) {
  const diagnostics::Span& at = statement.span;
  if (key_is(statement, sema::Key::Mass)) {
    std::optional<double> kilograms = quantity_to_base(context, statement, "mass", reservoir.name);
    set_once(context, reservoir.extent, kilograms ? std::optional<Extent>(Extent{Extent::Mass{*kilograms}}) : std::nullopt,
             at, "the extent of reservoir `{}`", reservoir.name);
  } else if (key_is(statement, sema::Key::Volume)) {
    std::optional<double> litres = quantity_to_base(context, statement, "volume", reservoir.name);
    set_once(context, reservoir.extent, litres ? std::optional<Extent>(Extent{Extent::Volume{*litres}}) : std::nullopt,
             at, "the extent of reservoir `{}`", reservoir.name);
  } else if (key_is(statement, sema::Key::Temperature)) {
    set_once(context, reservoir.temperature_k, quantity_to_base(context, statement, "temperature", reservoir.name), at,
             "the temperature of reservoir `{}`", reservoir.name);
  } else if (key_is(statement, sema::Key::Parameter)) {
    // `parameter k = expression [unit]`: a parameter owned by the block.
    if (const syntax::AssignmentBody* assignment = local_assignment(statement)) {
      reservoir.parameters.push_back(
          define_parameter(context, statement, *assignment, reservoir.name, std::string(assignment->target->text)));
    }
  }
}

}  // namespace

void lower_reservoir(LoweringContext& context, const syntax::Block& block) {
  std::optional<std::string> name = block_name(block);
  if (!name) return;
  Reservoir reservoir;
  reservoir.id = static_cast<ReservoirId>(context.graph.reservoirs.size());
  reservoir.name = *name;
  declare_local_parameters(context, block, *name);
  // A pool per species line at most: the list takes its room once rather than growing by copies.
  reservoir.pools.reserve(static_cast<std::size_t>(
      std::count_if(block.statements.begin(), block.statements.end(),
                    [](const syntax::Statement& statement) { return statement.key().kind == StatementKey::Kind::Species; })));
  std::vector<WrittenDelta> deltas;
  for (const syntax::Statement& statement : block.statements) {
    switch (statement.key().kind) {
      case StatementKey::Kind::Species: {
        SpeciesId species = species_for_formula(context, statement.key().text());
        if (std::optional<Amount> amount = pool_amount(context, statement, reservoir.name)) {
          reservoir.pools.push_back(Pool{species, *amount, {}, {}});
        }
        break;
      }
      case StatementKey::Kind::Delta:
        if (auto delta = written_delta(context, statement, statement.key().text(), reservoir.name)) {
          deltas.push_back(*delta);
          context.read.mark_whole(statement);
        }
        break;
      case StatementKey::Kind::Word:
        lower_reservoir_word(context, statement, reservoir);
        break;
    }
  }
  distribute_compositions(context, reservoir, deltas);
  // Found by name once whole: nothing in the block looks up a reservoir.
  context.graph.reservoirs.push_back(std::move(reservoir));
  index_last_reservoir(context);
}

void lower_sample(LoweringContext& context, const syntax::Block& block) {
  std::optional<std::string> name = block_name(block);
  if (!name) return;
  Sample sample;
  sample.id = static_cast<SampleId>(context.graph.samples.size());
  sample.name = *name;
  std::optional<std::string> element;
  std::optional<std::vector<double>> series;
  for (const syntax::Statement& statement : block.statements) {
    if (statement.key().kind == StatementKey::Kind::Delta) {
      std::optional<WrittenDelta> delta = written_delta(context, statement, statement.key().text(), std::nullopt);
      std::optional<double> ratio = delta ? delta_as_ratio(context, *delta) : std::nullopt;
      if (ratio) {
        sample.compositions.push_back(Composition{delta->isotope, *ratio});
        context.read.mark_whole(statement);
      }
      continue;
    }
    if (statement.key().kind != StatementKey::Kind::Word) continue;
    const diagnostics::Span& at = statement.span;
    if (key_is(statement, sema::Key::Note)) {
      set_once(context, sample.note, read_text(context, statement), at, "the note of sample `{}`", sample.name);
    } else if (key_is(statement, sema::Key::Material)) {
      set_once(context, sample.material, read_text(context, statement), at, "the material of sample `{}`", sample.name);
    } else if (key_is(statement, sema::Key::Element)) {
      set_once(context, element, read_text(context, statement), at, "the element of sample `{}`", sample.name);
    } else if (key_is(statement, sema::Key::Series)) {
      if (const auto list = syntax::body_as<syntax::ListBody>(statement)) {
        context.read.mark(statement);
        set_once(context, series, std::optional(collect_numbers(context, list->items)), at, "the series of sample `{}`",
                 sample.name);
      }
    } else if (key_is(statement, sema::Key::Uncertainty)) {
      set_once(context, sample.uncertainty_permil, main_number(context, statement, std::nullopt), at,
               "the uncertainty of sample `{}`", sample.name);
    }
  }
  sample.element = element.value_or("");
  if (series) sample.series = std::move(*series);
  context.graph.samples.push_back(std::move(sample));
  index_last_sample(context);
}

}  // namespace ovm::ir
