/*
 * Checks MODEL entity lists against the rest of the model. check_entity_list refuses an empty list
 * and reports each repeated name. check_listed_reservoirs visits each MODEL block whose
 * `reservoirs` list is not empty. It looks for the first process the model applies that acts in a
 * reservoir the list omits, and reports it once at the list's key. listed_names reads a key's list
 * the way these checks do, and its `processes` result decides which processes count as applied.
 */
#include "sema/validate/validate_model_lists.hpp"

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/read/counted_statement.hpp"
#include "sema/read/tree_readers.hpp"
#include "sema/schema/block_table.hpp"
#include "sema/validate/process_places.hpp"

namespace ovm::sema {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Only identifiers and species take part in the duplicate check; values of other kinds in a list
// are skipped.
bool is_name(const syntax::Value& value) {
  return value.kind == syntax::ValueKind::Identifier || value.kind == syntax::ValueKind::Species;
}

// A reservoir a process acts in that the list leaves out.
struct LeftOut {
  std::string_view process;
  // Carries the reservoir and, when known, the value that names it, which becomes the diagnostic's
  // note.
  ProcessPlace place;
};

// The first, in file order, of the processes the model applies (`applied`; all when empty).
std::optional<LeftOut> first_left_out(const syntax::ParseOutput& tree, const Resolution& resolution,
                                      const std::unordered_set<std::string_view>& applied,
                                      const std::unordered_set<std::string_view>& listed) {
  const ReservoirIndex reservoirs = index_reservoirs(tree, resolution);
  // tree.blocks and resolution.blocks are walked by the same index, so the resolution must hold
  // one entry per parsed block.
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    const syntax::Block& block = tree.blocks[i];
    if (kind == nullptr || kind->kind != BlockKind::Process || !block.name()) continue;
    std::string_view process = block.name()->text;
    // With `applied` empty every named process counts; otherwise only those listed, matched by
    // exact text.
    if (!applied.empty() && !applied.contains(process)) continue;
    for (const ProcessPlace& place : places_acted_in(reservoirs, block)) {
      // Returns on the first omitted reservoir, so later places and processes are not examined.
      if (!listed.contains(place.reservoir)) return LeftOut{process, place};
    }
  }
  return std::nullopt;
}

void check_model_reservoirs(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution,
                            const syntax::Block& model) {
  const syntax::Statement* statement = counted_statement(model, Key::Reservoirs);
  // A missing statement, or a body that is not a list, yields nullopt and ends the check.
  const auto list = statement != nullptr ? syntax::body_as<syntax::ListBody>(*statement) : std::nullopt;
  // An empty list, or one in another form, is refused as written.
  if (!list || list->items.empty()) return;
  std::unordered_set<std::string_view> listed;
  for (const syntax::Value& item : list->items) listed.insert(value_text(item));
  const std::vector<std::string_view> processes = listed_names(model, Key::Processes);
  const std::unordered_set<std::string_view> applied(processes.begin(), processes.end());
  // A model with no `processes` list leaves `applied` empty, which first_left_out reads as every
  // process.
  std::optional<LeftOut> left_out = first_left_out(tree, resolution, applied, listed);
  // One finding for the list: more at the same place would be printed as one.
  if (!left_out) return;
  std::string_view process = left_out->process;
  std::string_view reservoir = left_out->place.reservoir;
  // The help differs by case: without a `processes` list it suggests writing one that leaves the
  // process out; with one, it suggests dropping the process.
  std::string help = processes.empty()
                         ? diagnostics::fill_message("add `{}` to `reservoirs`, or list the processes to apply in "
                                                     "`processes`, without `{}`", {reservoir, process})
                         : diagnostics::fill_message("add `{}` to `reservoirs`, or drop `{}` from `processes`",
                                                     {reservoir, process});
  Diagnostic diagnostic =
      Diagnostic(DiagnosticCode::OV214, key_span(*statement))
          .with_label(diagnostics::fill_message("`{}` acts in `{}`, which `reservoirs` leaves out", {process, reservoir}))
          .with_help(help);
  // named_by may be null, and then the diagnostic carries no note.
  if (const syntax::Value* named = left_out->place.named_by) {
    diagnostic = std::move(diagnostic).with_note(named->span, diagnostics::fill_message("`{}` names it here", {process}));
  }
  push_diagnostic(context.diagnostics, std::move(diagnostic));
}

}  // namespace

std::vector<std::string_view> listed_names(const syntax::Block& model, Key key) {
  std::vector<std::string_view> names;
  const syntax::Statement* statement = counted_statement(model, key);
  const auto list = statement != nullptr ? syntax::body_as<syntax::ListBody>(*statement) : std::nullopt;
  // A missing key and a non-list body both give an empty vector, the same as no list at all.
  if (!list) return names;
  for (const syntax::Value& item : list->items) names.push_back(value_text(item));
  return names;
}

void check_entity_list(ValidationContext& context, const PropertySpec& property, const syntax::Statement& statement,
                       const syntax::ListBody& list) {
  if (!property.reference_kind) return;
  if (list.items.empty()) {
    // The entity kind, lowercased, words both the label and the help.
    std::string entity = diagnostics::lowered_ascii(*property.reference_kind);
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV202, key_span(statement))
                        .with_label(diagnostics::fill_message("`{}` lists no {}", {statement.key().text(), entity}))
                        .with_help(diagnostics::fill_message("leave the line out to use every {}", {entity})));
    return;
  }
  std::unordered_map<std::string_view, const syntax::Value*> first;
  first.reserve(list.items.size());
  for (const syntax::Value& item : list.items) {
    if (!is_name(item)) continue;
    // emplace keeps the first value of each name and, on a repeat, returns that earlier entry for
    // the note. A name written three times yields two diagnostics, each pointing back to the
    // first.
    auto [earlier, added] = first.emplace(value_text(item), &item);
    if (added) continue;
    push_diagnostic(context.diagnostics,
                    Diagnostic(DiagnosticCode::OV213, item.span)
                        .with_label(diagnostics::fill_message("`{}` is already listed", {value_text(item)}))
                        .with_note(earlier->second->span, "listed here"));
  }
}

void check_listed_reservoirs(ValidationContext& context, const syntax::ParseOutput& tree, const Resolution& resolution) {
  for (std::size_t i = 0; i < tree.blocks.size(); ++i) {
    const BlockSpec* kind = resolution.blocks[i].spec;
    // Each MODEL block is checked on its own, so a file with two models may get one finding per
    // model.
    if (kind != nullptr && kind->kind == BlockKind::Model) check_model_reservoirs(context, tree, resolution, tree.blocks[i]);
  }
}

}  // namespace ovm::sema
