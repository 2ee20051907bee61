#include "sema/names/edit_distance.hpp"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "sema/names/utf8_scalars.hpp"

namespace ovm::sema {

std::uint32_t edit_distance(std::u32string_view a, std::u32string_view b, std::uint32_t limit) {
  std::size_t n = a.size();
  std::size_t m = b.size();
  std::size_t gap = n > m ? n - m : m - n;
  if (gap > limit) return limit + 1;

  if (n == 0) return static_cast<std::uint32_t>(m);
  // Helps weigh a word here only when it is longer than the 64 scalars the bit-parallel distance
  // takes, which is rare: the rows are the call's own.
  std::vector<std::uint32_t> previous(m + 1);
  std::vector<std::uint32_t> row(m + 1);
  std::iota(previous.begin(), previous.end(), 0u);

  for (std::size_t i = 1; i <= n; ++i) {
    row[0] = static_cast<std::uint32_t>(i);
    std::uint32_t least = row[0];
    for (std::size_t j = 1; j <= m; ++j) {
      std::uint32_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0u : 1u);
      row[j] = std::min({previous[j] + 1, substitution, row[j - 1] + 1});
      least = std::min(least, row[j]);
    }
    // No cell of this row can lead back within the limit: the counts never decrease downwards.
    if (least > limit) return limit + 1;
    std::swap(previous, row);
  }
  return previous[m];
}

std::uint32_t edit_distance(std::string_view a, std::string_view b, std::uint32_t limit) {
  return edit_distance(std::u32string_view(utf8_scalars(a)), std::u32string_view(utf8_scalars(b)), limit);
}

DistanceFrom::DistanceFrom(std::u32string word) : word_(std::move(word)) {
  if (word_.size() > 64) return;
  for (std::size_t i = 0; i < word_.size(); ++i) {
    if (word_[i] < 128) ascii_positions_[word_[i]] |= std::uint64_t{1} << i;
  }
}

std::uint64_t DistanceFrom::positions(char32_t scalar) const {
  if (scalar < 128) return ascii_positions_[scalar];
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < word_.size(); ++i) {
    if (word_[i] == scalar) bits |= std::uint64_t{1} << i;
  }
  return bits;
}

std::uint32_t DistanceFrom::to(std::u32string_view text, std::uint32_t limit) const {
  std::size_t m = word_.size();
  if (m > 64) return edit_distance(word_, text, limit);
  std::size_t gap = m > text.size() ? m - text.size() : text.size() - m;
  if (gap > limit) return limit + 1;
  if (m == 0) return static_cast<std::uint32_t>(text.size());
  // Bit i of the vertical deltas: how the count at row i + 1 differs from row i in the column
  // at hand (+1 in `plus`, -1 in `minus`); the first column counts 0 to m.
  std::uint64_t last_row = std::uint64_t{1} << (m - 1);
  std::uint64_t plus = m == 64 ? ~std::uint64_t{0} : (last_row << 1) - 1;
  std::uint64_t minus = 0;
  std::uint32_t score = static_cast<std::uint32_t>(m);
  for (char32_t scalar : text) {
    std::uint64_t equal = positions(scalar);
    std::uint64_t x_vertical = equal | minus;
    std::uint64_t x_horizontal = (((equal & plus) + plus) ^ plus) | equal;
    std::uint64_t plus_horizontal = minus | ~(x_horizontal | plus);
    std::uint64_t minus_horizontal = plus & x_horizontal;
    if (plus_horizontal & last_row) ++score;
    if (minus_horizontal & last_row) --score;
    // The top row counts up by one from column to column.
    plus_horizontal = (plus_horizontal << 1) | 1;
    minus_horizontal <<= 1;
    plus = minus_horizontal | ~(x_vertical | plus_horizontal);
    minus = plus_horizontal & x_vertical;
  }
  return score;
}

}  // namespace ovm::sema
