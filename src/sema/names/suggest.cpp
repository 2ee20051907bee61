#include "sema/names/suggest.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "sema/names/edit_distance.hpp"
#include "sema/names/unicode_lower.hpp"

namespace ovm::sema {
namespace {

// A candidate is close within this many edits.
constexpr std::uint32_t suggestion_limit = 2;

// Farther than this, candidates count as equally far: they are listed in byte order, and no
// distance costs more than this many rows.
constexpr std::uint32_t ranking_limit = 32;

struct Ranked {
  std::uint32_t distance = 0;
  std::string_view name;
};

bool closer(const Ranked& a, const Ranked& b) {
  return a.distance != b.distance ? a.distance < b.distance : a.name < b.name;
}

// The `names_listed_at_most` candidates closest to the word, closest first. The farthest of those kept
// so far bounds the distance worth counting for the next.
std::vector<Ranked> closest_names(std::string_view word, std::span<const std::string_view> candidates) {
  std::u32string lowered_word = unicode_lower_scalars(word);
  std::vector<Ranked> kept;  // a heap whose front is the farthest kept
  kept.reserve(names_listed_at_most + 1);
  for (std::string_view candidate : candidates) {
    std::uint32_t limit = kept.size() < names_listed_at_most ? ranking_limit : std::min(ranking_limit, kept.front().distance);
    std::uint32_t distance = edit_distance(lowered_word, unicode_lower_scalars(candidate), limit);
    Ranked ranked{std::min(distance, ranking_limit + 1), candidate};
    if (kept.size() == names_listed_at_most) {
      if (!closer(ranked, kept.front())) continue;
      std::pop_heap(kept.begin(), kept.end(), closer);
      kept.pop_back();
    }
    kept.push_back(ranked);
    std::push_heap(kept.begin(), kept.end(), closer);
  }
  std::sort_heap(kept.begin(), kept.end(), closer);
  return kept;
}

}  // namespace

std::string known_names_help(std::string_view word, std::span<const std::string_view> candidates) {
  std::vector<Ranked> listed = closest_names(word, candidates);
  std::string text = "known: ";
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i != 0) text += ", ";
    text += listed[i].name;
  }
  if (candidates.size() > listed.size()) text += " and " + std::to_string(candidates.size() - listed.size()) + " more";
  return text;
}

std::string unknown_name_help(std::string_view word, std::span<const std::string_view> candidates) {
  std::u32string lowered_word = unicode_lower_scalars(word);
  std::optional<std::string_view> kept;
  std::uint32_t kept_distance = suggestion_limit + 1;
  for (std::string_view candidate : candidates) {
    std::uint32_t distance = edit_distance(lowered_word, unicode_lower_scalars(candidate), suggestion_limit);
    if (distance < kept_distance) {
      kept = candidate;
      kept_distance = distance;
    }
  }
  if (kept) return "did you mean `" + std::string(*kept) + "`?";
  if (candidates.empty()) return "nothing of that kind is declared";
  return known_names_help(word, candidates);
}

}  // namespace ovm::sema
