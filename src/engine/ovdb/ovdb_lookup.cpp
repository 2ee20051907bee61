/*
 * Picks the one fractionation entry a process applies. Candidates are gathered by exact ratio and
 * process and by agreeing optional names. They are narrowed to the best range fit and then to the
 * highest specificity, and a remaining tie is reported rather than broken. lookup_fractionation
 * calls the helpers in that order and holds pointers into the set's vector only while building its
 * result. The match copies the fields it needs, so it does not depend on the candidate pointers.
 */
#include "engine/ovdb/ovdb_lookup.hpp"

#include <algorithm>

#include "diagnostics/message_number.hpp"
#include "diagnostics/text_match.hpp"

namespace ovm::engine {
namespace {

// A missing value or a NaN comparison never puts an entry outside; the bounds belong to it.
bool outside(const std::optional<NumberRange>& range, const std::optional<double>& value) {
  // When either side is absent, the entry is not judged on this condition. With a NaN value both
  // comparisons are false, so it counts as inside.
  if (!range || !value) return false;
  return *value < range->first || *value > range->second;
}

bool is_outside(const FractionationEntry& entry, const FractionationQuery& query) {
  return outside(entry.temperature_range, query.temperature) || outside(entry.ph_range, query.ph);
}

// Borrows the entry's text so it can be compared with the query's views; the view is valid only
// while the entry lives.
std::optional<std::string_view> view_of(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return std::string_view(*text);
}

// Both stated ranges are listed, even when only one of them is left.
std::string outside_warning(const FractionationEntry& entry) {
  // The result has the form "<low> to <high> K, pH <low> to <high>", with either part alone when
  // only one range is stated.
  std::string ranges;
  if (entry.temperature_range) {
    ranges += diagnostics::message_number_text(entry.temperature_range->first) + " to " +
              diagnostics::message_number_text(entry.temperature_range->second) + " K";
  }
  if (entry.ph_range) {
    if (!ranges.empty()) ranges += ", ";
    ranges += "pH " + diagnostics::message_number_text(entry.ph_range->first) + " to " +
              diagnostics::message_number_text(entry.ph_range->second);
  }
  return "`" + entry.citation + "` was measured within " + ranges + " and is applied outside it";
}

std::string tie_message(const std::vector<const FractionationEntry*>& tied, const FractionationQuery& query) {
  std::string citations;
  for (const FractionationEntry* entry : tied) {
    if (!citations.empty()) citations += " / ";
    citations += entry->citation;
  }
  return "`" + std::string(query.process) + "` on `" + std::string(query.ratio) + "` matches " +
         std::to_string(tied.size()) + " entries equally well: " + citations +
         ". The database has not decided between them";
}

}  // namespace

bool optional_name_matches(const std::optional<std::string_view>& a, const std::optional<std::string_view>& b) {
  // An entry without the name applies to any query, and a query without it accepts any entry; only
  // two present names must agree.
  if (!a || !b) return true;
  return diagnostics::equals_ascii_folded(*a, *b);
}

int range_fit(const FractionationEntry& entry, const FractionationQuery& query) {
  // Outside ranks lowest. An entry with no stated range (1) beats one whose range the conditions
  // leave, and a range the conditions sit in (2) beats both.
  if (is_outside(entry, query)) return 0;
  if (!entry.temperature_range && !entry.ph_range) return 1;
  return 2;
}

int specificity(const FractionationEntry& entry) {
  // Example: reactant and regime give 4 + 1 = 5, which is above product alone at 4 and context
  // with regime at 3; reactant and product together give 8.
  return (entry.reactant ? 4 : 0) + (entry.product ? 4 : 0) + (entry.context ? 2 : 0) + (entry.regime ? 1 : 0);
}

std::vector<const FractionationEntry*> collect_fractionation_candidates(
    const std::vector<FractionationEntry>& entries, const FractionationQuery& query) {
  std::vector<const FractionationEntry*> candidates;
  for (const FractionationEntry& entry : entries) {
    // Ratio and process are compared byte for byte, while the optional names fold ASCII case.
    if (entry.ratio != query.ratio || entry.process != query.process) continue;
    if (!optional_name_matches(view_of(entry.reactant), query.reactant)) continue;
    if (!optional_name_matches(view_of(entry.product), query.product)) continue;
    if (!optional_name_matches(view_of(entry.regime), query.regime)) continue;
    if (!optional_name_matches(view_of(entry.context), query.context)) continue;
    candidates.push_back(&entry);
  }
  return candidates;
}

void retain_best_fit(std::vector<const FractionationEntry*>& candidates, const FractionationQuery& query,
                     int best_fit) {
  std::erase_if(candidates, [&](const FractionationEntry* entry) { return range_fit(*entry, query) != best_fit; });
}

FractionationLookup lookup_fractionation(const DatabaseSet& set, const FractionationQuery& query) {
  std::vector<const FractionationEntry*> candidates = collect_fractionation_candidates(set.fractionations, query);
  if (candidates.empty()) return NoFractionationMatch{};

  int best_fit = 0;
  // This stays 0 only when every candidate lies outside a range, and then all of them are kept.
  for (const FractionationEntry* entry : candidates) best_fit = std::max(best_fit, range_fit(*entry, query));
  retain_best_fit(candidates, query, best_fit);

  int best_specificity = 0;
  for (const FractionationEntry* entry : candidates) best_specificity = std::max(best_specificity, specificity(*entry));
  std::erase_if(candidates, [&](const FractionationEntry* entry) { return specificity(*entry) != best_specificity; });

  // Ties are judged only after both narrowing steps, so entries with equal fit and specificity tie
  // even across files; load order never decides.
  if (candidates.size() > 1) return FractionationTie{tie_message(candidates, query)};
  const FractionationEntry& entry = *candidates.front();
  std::optional<std::string> warning;
  // After the narrowing, the winner is outside only when every candidate was, so the warning marks
  // a factor applied beyond its measured conditions.
  if (is_outside(entry, query)) warning = outside_warning(entry);
  return FractionationMatch{entry.database_name, entry.citation, entry.alpha, std::move(warning), entry.file,
                            entry.position};
}

}  // namespace ovm::engine
