#include "engine/phreeqc/phreeqc_series_time.hpp"

#include <cmath>
#include <optional>

#include "diagnostics/input_quote.hpp"
#include "diagnostics/message_text.hpp"
#include "engine/base/run_codes.hpp"
#include "engine/phreeqc/phreeqc_cell.hpp"

namespace ovm::engine {
// PHREEQC writes inf or nan where its arithmetic overflows or has no result (the logarithm of
// a total that is zero, a root of a negative number); no step can use such a value, so a
// column the model reads that holds one ends the backend's run before any step takes it.
EngineError non_finite_cell(const std::string& backend, const std::string& column, std::string_view text,
                            std::size_t line_index) {
  return EngineError{backend_failure_code,
                     diagnostics::fill_message("`{}` wrote {} in the column `{}` on line {} of its selected output; the "
                                               "model reads that column and can use only a finite number",
                                               {backend, diagnostics::input_quote(text), column,
                                                std::to_string(line_index + 1)})};
}

SeriesClock::Reading SeriesClock::take(const std::vector<std::string_view>& cells, std::size_t column,
                                       std::size_t line_index) {
  if (cells.size() <= column) return Passed{};
  std::string_view cell = cells[column];
  std::optional<double> time = read_cell_number(cell);
  if (!time) return Passed{};
  if (!std::isfinite(*time)) return non_finite_cell(backend_, std::string(series_time_column), cell, line_index);
  double at = *time < 0 ? 0.0 : *time;
  // Rows of several simulations would interleave two histories, so they are never sorted
  // into one.
  if (any_row_ && at < last_time_) {
    return EngineError{backend_failure_code,
                       "`" + backend_ + "` wrote a `time` that goes back from " +
                           last_time_shown_ + " to " + diagnostics::input_quote(cell) +
                           " in its selected output: its input holds several simulations; a series backend takes "
                           "one simulation, so give each its own backend"};
  }
  any_row_ = true;
  last_time_ = at;
  last_time_shown_ = diagnostics::input_quote(cell);
  return at;
}

}  // namespace ovm::engine
