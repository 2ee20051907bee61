#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/engine_error.hpp"

namespace ovm::engine {

// The column whose cells give the time of each row of a series: exactly this name.
inline constexpr std::string_view series_time_column = "time";

// The error of a cell PHREEQC wrote as inf or nan in a column the model reads (the time column
// of a series among them), on line `line_index` (from 0) of the selected output.
EngineError non_finite_cell(const std::string& backend, const std::string& column, std::string_view text,
                            std::size_t line_index);

// The time of each row of a series, in file order: the one rule that reading a backend's
// series and every check of it follow. A row without a number in the time column is no part of
// the series; a time below 0 counts as 0; a time that is not finite, or one that goes back from
// the row before (the input holds several simulations, each starting its clock again), ends
// the series with its error.
class SeriesClock {
 public:
  // A row that takes no part in the series.
  struct Passed {};
  using Reading = std::variant<Passed, double, EngineError>;

  explicit SeriesClock(std::string backend) : backend_(std::move(backend)) {}

  // The time of the row on line `line_index` whose cells are `cells`, the time cell at
  // `column`.
  Reading take(const std::vector<std::string_view>& cells, std::size_t column, std::size_t line_index);

 private:
  std::string backend_;
  bool any_row_ = false;
  double last_time_ = 0;
  std::string last_time_shown_;  // the time cell of the row before, as a message quotes it
};

}  // namespace ovm::engine
