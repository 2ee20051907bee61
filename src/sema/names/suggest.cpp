#include "sema/names/suggest.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "diagnostics/message_text.hpp"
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

// The full lower case of a text, as suggestions compare it, into `out`: a text of ASCII only
// (most names) at once, any other through the Unicode mapping.
void lower_into(std::string_view text, std::u32string& out) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    out = unicode_lower_scalars(text);
    return;
  }
  out.resize(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    out[i] = static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
}

// The candidate a help proposes (the first of the closest, within two edits) and the
// `names_listed_at_most` closest to the word, closest first, each when asked for, from one look
// at each candidate. The farthest of those kept so far bounds the distance worth counting for
// the next.
struct Ranking {
  std::optional<std::string_view> proposed;
  std::vector<Ranked> closest;
};

Ranking rank(std::string_view word, std::span<const std::string_view> candidates, bool proposing, bool listing) {
  std::u32string lowered;
  lower_into(word, lowered);
  DistanceFrom from_word(lowered);
  Ranking ranking;
  std::uint32_t proposed_distance = suggestion_limit + 1;
  std::vector<Ranked>& kept = ranking.closest;  // a heap whose front is the farthest kept
  kept.reserve(listing ? names_listed_at_most + 1 : 0);
  for (std::string_view candidate : candidates) {
    std::uint32_t listed_limit = !listing ? 0
                                 : kept.size() < names_listed_at_most
                                     ? ranking_limit
                                     : std::min(ranking_limit, kept.front().distance);
    lower_into(candidate, lowered);
    std::uint32_t distance = from_word.to(lowered, proposing ? std::max(listed_limit, suggestion_limit) : listed_limit);
    if (proposing && distance < proposed_distance) {
      ranking.proposed = candidate;
      proposed_distance = distance;
    }
    if (!listing) continue;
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
  return ranking;
}

std::string known_names_text(const std::vector<Ranked>& listed, std::size_t candidates) {
  std::string text = "known: ";
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i != 0) text += ", ";
    text += listed[i].name;
  }
  if (candidates > listed.size()) text += " and " + std::to_string(candidates - listed.size()) + " more";
  return text;
}

}  // namespace

std::string known_names_help(std::string_view word, std::span<const std::string_view> candidates) {
  return known_names_text(rank(word, candidates, false, true).closest, candidates.size());
}

std::optional<std::string_view> closest_name(std::string_view word, std::span<const std::string_view> candidates) {
  return rank(word, candidates, true, false).proposed;
}

std::string unknown_name_help(std::string_view word, std::span<const std::string_view> candidates) {
  if (candidates.empty()) return "nothing of that kind is declared";
  Ranking ranking = rank(word, candidates, true, true);
  if (ranking.proposed) return diagnostics::fill_message(diagnostics::did_you_mean, {*ranking.proposed});
  return known_names_text(ranking.closest, candidates.size());
}

}  // namespace ovm::sema
