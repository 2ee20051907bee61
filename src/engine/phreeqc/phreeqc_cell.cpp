#include "engine/phreeqc/phreeqc_cell.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "diagnostics/text_match.hpp"
#include "syntax/ascii.hpp"
#include "syntax/numbers.hpp"

namespace ovm::engine {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();

std::size_t skip_digits(std::string_view text, std::size_t at) {
  while (at < text.size() && syntax::is_digit(text[at])) ++at;
  return at;
}

// e|E[+|-]digits, and nothing else.
bool is_exponent(std::string_view text) {
  if (text.empty() || (text[0] != 'e' && text[0] != 'E')) return false;
  std::size_t at = 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t after = skip_digits(text, at);
  return after > at && after == text.size();
}

// digits[.digits] with digits on at least one side, then an optional exponent.
bool is_decimal(std::string_view text) {
  std::size_t at = skip_digits(text, 0);
  bool whole = at > 0;
  bool fraction = false;
  if (at < text.size() && text[at] == '.') {
    std::size_t after = skip_digits(text, at + 1);
    fraction = after > at + 1;
    at = after;
  }
  if (!whole && !fraction) return false;
  return at == text.size() || is_exponent(text.substr(at));
}

// "nan", or "nan(" letters, digits and underscores ")" as C's own reading allows.
bool is_nan_word(std::string_view text) {
  constexpr std::string_view nan = "nan";
  if (text.size() < nan.size() || !diagnostics::equals_ascii_folded(text.substr(0, nan.size()), nan)) return false;
  std::string_view note = text.substr(nan.size());
  if (note.empty()) return true;
  if (note.size() < 2 || note.front() != '(' || note.back() != ')') return false;
  return std::all_of(note.begin() + 1, note.end() - 1, syntax::is_word);
}

// The older Windows C runtime writes the letters of INF, QNAN, SNAN or IND in the place of the
// digits, cut or rounded to the format's precision like digits ("1.#IO", "1.#QNB") or followed
// by zeros and an exponent ("1.#INF00e+000").
std::optional<double> read_windows_word(std::string_view text) {
  constexpr std::string_view start = "1.#";
  if (!text.starts_with(start)) return std::nullopt;
  text.remove_prefix(start.size());
  auto capital = [](char c) { return syntax::is_upper(c) || syntax::is_digit(c); };
  auto end = static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), capital) - text.begin());
  if (end == 0 || (end < text.size() && !is_exponent(text.substr(end)))) return std::nullopt;
  return text.starts_with("INF") ? infinity : not_a_number;
}

std::optional<double> read_word(std::string_view text) {
  static constexpr std::array<std::string_view, 2> infinities = {"inf", "infinity"};
  for (std::string_view word : infinities) {
    if (diagnostics::equals_ascii_folded(text, word)) return infinity;
  }
  if (is_nan_word(text)) return not_a_number;
  return read_windows_word(text);
}

}  // namespace

std::optional<double> read_cell_number(std::string_view cell) {
  bool negative = false;
  if (!cell.empty() && (cell[0] == '+' || cell[0] == '-')) {
    negative = cell[0] == '-';
    cell.remove_prefix(1);
  }
  std::optional<double> magnitude = read_word(cell);
  // read_float gives the nearest double, infinity beyond the range and 0 below it.
  if (!magnitude && is_decimal(cell)) magnitude = syntax::read_float(cell);
  if (!magnitude) return std::nullopt;
  return negative ? -*magnitude : *magnitude;
}

}  // namespace ovm::engine
