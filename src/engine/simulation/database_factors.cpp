/*
 * Looks up, for one process between a source and a product species, the fractionation factors the
 * databases hold for each isotope system of the model. database_factors builds one query from the
 * process's database name, the two species formulas, the regime, the context, the temperature and
 * the pH, then changes only the ratio for each system. Each factor taken is also recorded in the
 * simulation state through note_factor, whose set of seen keys lasts across the calls of a run.
 */
#include "engine/simulation/database_factors.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/ovdb/ovdb_lookup.hpp"
#include "ir/graph/enum_words.hpp"
#include "sema/schema/property_table.hpp"

namespace ovm::engine {
namespace {

// Keeps a note once: every step of a long run takes the same factors again.
void note_factor(SimulationState& state, FactorNote note) {
  // The fields are joined with NUL separators so different splits of the same text give different
  // keys. The trailing marker, added only when a warning is present, keeps a warning of empty text
  // apart from no warning.
  std::string key = note.subject + '\0' + note.database + '\0' + note.citation + '\0' + note.warning.value_or("") +
                    (note.warning ? "\1" : "");
  // insert reports false for a key already seen, so a repeat is dropped before the note is moved
  // into the list.
  if (!state.noted_factors.insert(std::move(key)).second) return;
  state.factor_notes.push_back(std::move(note));
}

std::optional<std::string_view> formula_of(const ir::ModelGraph& model, ir::SpeciesId species) {
  // A species id past the model's list gives no formula, which leaves that side of the query unset
  // instead of reading out of range.
  if (species >= model.species.size()) return std::nullopt;
  return model.species[species].formula;
}

// How the process's own fractionations speak of an isotope system.
enum class OwnFactor { None, Stated, FromDatabase };

OwnFactor own_factor(const ir::Process& process, ir::IsotopeId isotope) {
  // Only the first fractionation naming the isotope system counts.
  auto found = std::ranges::find_if(process.fractionations,
                                    [isotope](const ir::Fractionation& own) { return own.isotope == isotope; });
  if (found == process.fractionations.end()) return OwnFactor::None;
  return std::holds_alternative<ir::FractionationFactor::Database>(found->factor.kind) ? OwnFactor::FromDatabase
                                                                                       : OwnFactor::Stated;
}

bool takes_a_database_factor(const ir::Process& process) {
  return std::ranges::any_of(process.fractionations, [](const ir::Fractionation& own) {
    return std::holds_alternative<ir::FractionationFactor::Database>(own.factor.kind);
  });
}

}  // namespace

std::optional<std::string_view> database_process_name(const ir::ProcessKind& kind) {
  if (const auto* transfer = std::get_if<ir::ProcessKind::Transfer>(&kind.kind)) {
    // The transfer mode's enum value indexes the mechanism name table directly.
    return ir::mechanism_names[static_cast<std::size_t>(transfer->mode)];
  }
  if (std::holds_alternative<ir::ProcessKind::Adsorption>(kind.kind)) return "adsorption";
  if (std::holds_alternative<ir::ProcessKind::Uptake>(kind.kind)) return "uptake";
  if (std::holds_alternative<ir::ProcessKind::Exchange>(kind.kind)) return "exchange";
  // Any other kind has no database name, so database_factors returns an empty list for it.
  return std::nullopt;
}

std::variant<std::vector<DatabaseFactor>, EngineError> database_factors(SimulationState& state,
                                                                        const ir::Process& process,
                                                                        ir::SpeciesId source, ir::SpeciesId product) {
  std::vector<DatabaseFactor> factors;
  bool empty = state.databases.standards.empty() && state.databases.fractionations.empty();
  // With both database lists empty, a process that leaves no factor to them cannot gain one, so no
  // lookup is made. A process that does leave one goes on, so its missing entry is reported below.
  if (empty && !takes_a_database_factor(process)) return factors;
  std::optional<std::string_view> process_name = database_process_name(process.kind);
  if (!process_name) return factors;

  const ir::ModelGraph& model = state.model;
  FractionationQuery query;
  query.process = *process_name;
  query.reactant = formula_of(model, source);
  query.product = formula_of(model, product);
  if (process.regime) {
    query.regime = sema::property_lists::process_regimes[static_cast<std::size_t>(*process.regime)];
  }
  if (process.context) {
    query.context = sema::property_lists::process_contexts[static_cast<std::size_t>(*process.context)];
  }
  query.temperature = model.conditions.temperature_k;
  query.ph = model.conditions.ph;

  for (const ir::IsotopeSystem& system : model.isotopes) {
    OwnFactor own = own_factor(process, system.id);
    // A factor the process states wins over the databases, so its system is neither looked up nor
    // noted.
    if (own == OwnFactor::Stated) continue;
    query.ratio = system.notation;
    FractionationLookup found = lookup_fractionation(state.databases, query);
    // A lookup that matches several entries equally ends the whole call with the tie's message,
    // and the factors already gathered are dropped.
    if (const auto* tie = std::get_if<FractionationTie>(&found)) return EngineError{backend_failure_code, tie->message};
    const auto* match = std::get_if<FractionationMatch>(&found);
    // A factor the model leaves to the databases must be there: the run does not go on as if
    // the process did not fractionate.
    if (!match && own == OwnFactor::FromDatabase) {
      return EngineError{backend_failure_code, diagnostics::fill_message(
                                      "`{}` takes its factor on {} from a database, and no database holds one for {}",
                                      {process.name, system.notation, *process_name})};
    }
    if (!match) continue;
    factors.push_back(DatabaseFactor{system.id, match->alpha,
                                     diagnostics::fill_message("fractionation entry {} (`{}`) of {}",
                                                               {std::to_string(match->position), match->citation,
                                                                match->file})});
    note_factor(state, FactorNote{diagnostics::fill_message("{} on {}", {process.name, system.notation}),
                                  match->database_name, match->citation, match->warning});
  }
  return factors;
}

}  // namespace ovm::engine
