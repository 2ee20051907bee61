#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovm::sema {

// The Levenshtein distance between two scalar sequences whenever it is at most `limit`;
// otherwise some count above `limit` (limit + 1 when the lengths alone or a whole row rule it
// out, the full distance otherwise). Callers only ask whether the result is within the limit.
std::uint32_t edit_distance(std::u32string_view a, std::u32string_view b, std::uint32_t limit);

// The same over the scalar values of two UTF-8 texts.
std::uint32_t edit_distance(std::string_view a, std::string_view b, std::uint32_t limit);

// The distances from one word to many texts, the word prepared once: a word of at most 64
// scalars is compared a whole column at a time (the bit-parallel method of Myers, as Hyyrö
// gives it for whole texts), so that a text of n scalars costs n steps. Within `limit` the
// distance as edit_distance gives it; above, some count above `limit`.
class DistanceFrom {
 public:
  explicit DistanceFrom(std::u32string word);
  std::uint32_t to(std::u32string_view text, std::uint32_t limit) const;

 private:
  std::uint64_t positions(char32_t scalar) const;

  std::u32string word_;
  std::array<std::uint64_t, 128> ascii_positions_{};  // bit i: the word's scalar i is this one
};

}  // namespace ovm::sema
