#include "engine/simulation/stop_comparison.hpp"

#include <algorithm>
#include <cmath>

namespace ovm::engine {

bool equal_within_rounding(double v, double value) {
  if (v == value) return true;
  // An infinity is equal only to itself: its distance to any other number is not a rounding.
  if (!std::isfinite(v) || !std::isfinite(value)) return false;
  return std::fabs(v - value) <= drain_rounding * std::max(std::fabs(v), std::fabs(value));
}

bool stop_holds(ir::Comparison comparison, double v, double value) {
  bool equal = equal_within_rounding(v, value);
  switch (comparison) {
    case ir::Comparison::Less: return v < value && !equal;
    case ir::Comparison::LessEqual: return v < value || equal;
    case ir::Comparison::Greater: return v > value && !equal;
    case ir::Comparison::GreaterEqual: return v > value || equal;
    case ir::Comparison::Equal: return equal;
    case ir::Comparison::NotEqual: return !equal;
  }
  return false;
}

}  // namespace ovm::engine
