#include "sema/validate/unit_help.hpp"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagnostics/message_text.hpp"
#include "diagnostics/text_match.hpp"
#include "sema/names/suggest.hpp"
#include "sema/schema/unit_registry.hpp"
#include "syntax/look_alike.hpp"

namespace ovm::sema {
namespace {

bool joins_factors(char c) { return c == '/' || c == '*'; }

// The factors of a unit text, split where `/` or `*` joins them: 1/s gives 1 and s.
std::vector<std::string_view> unit_factors(std::string_view text) {
  std::vector<std::string_view> factors;
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !joins_factors(text[i])) continue;
    factors.push_back(text.substr(begin, i - begin));
    begin = i + 1;
  }
  return factors;
}

// The written unit as the table spells units: look-alike characters as the language writes them,
// and each factor that is another spelling of a unit as that unit (µg/L gives ug/L, 1/yr 1/a).
std::string table_spelling(std::string_view written) {
  std::string ascii = syntax::ascii_spelling(written);
  std::string spelt;
  for (std::string_view factor : unit_factors(ascii)) {
    auto other = std::ranges::find(unit_spellings, factor, &UnitSpelling::written);
    spelt += other != unit_spellings.end() ? other->unit : factor;
    std::size_t end = static_cast<std::size_t>(factor.data() - ascii.data()) + factor.size();
    if (end < ascii.size()) spelt += ascii[end];  // the `/` or `*` that joins the next factor
  }
  return spelt;
}

// Whether proposing `unit` for `written` keeps what sets the scale: as many factors, the unit's
// decimal prefix written in front of its first factor, and every factor's symbol beginning with
// the letter written there (case aside). A misspelling may lie after those letters only.
bool keeps_scale(std::string_view written, const UnitDef& unit) {
  std::vector<std::string_view> ours = unit_factors(written);
  std::vector<std::string_view> theirs = unit_factors(unit.name);
  if (ours.size() != theirs.size()) return false;
  for (std::size_t i = 0; i < ours.size(); ++i) {
    std::size_t fixed = i == 0 ? unit.prefix + std::size_t{1} : 1;  // the prefix and the symbol's first letter
    if (ours[i].size() < fixed || theirs[i].size() < fixed) return false;
    if (!diagnostics::equals_ascii_folded(ours[i].substr(0, fixed), theirs[i].substr(0, fixed))) return false;
  }
  return true;
}

}  // namespace

std::string unknown_unit_help(std::string_view written, std::span<const std::string_view> dimensions) {
  std::vector<const UnitDef*> units;
  std::vector<std::string_view> names;
  for (std::string_view name : dimensions) {
    const DimensionDef* dimension = dimension_lookup(name);
    if (dimension == nullptr) continue;
    for (const UnitDef& unit : dimension->units) {
      units.push_back(&unit);
      names.push_back(unit.name);
    }
  }
  std::string spelt = table_spelling(written);
  if (spelt != written && diagnostics::contains_str(spelt, names)) {
    return diagnostics::fill_message(diagnostics::did_you_mean, {spelt});
  }
  std::vector<std::string_view> keeping;
  for (const UnitDef* unit : units) {
    if (keeps_scale(spelt, *unit)) keeping.push_back(unit->name);
  }
  if (std::optional<std::string_view> kept = closest_name(spelt, keeping)) {
    return diagnostics::fill_message(diagnostics::did_you_mean, {*kept});
  }
  return names.empty() ? unknown_name_help(written, names) : known_names_help(spelt, names);
}

}  // namespace ovm::sema
