#pragma once

#include <algorithm>
#include <cmath>

#include "ir/graph/graph_processes.hpp"

namespace ovm::engine {

// Open (Rayleigh) fractionation, or the closed-system equilibrium form.
enum class FractionationForm { Rayleigh, Closed };

// Only an equilibrium process that is not an open system fractionates in the closed form; one
// without a regime counts as not at equilibrium.
FractionationForm fractionation_form(const ir::Process& process);

// The remaining share of the pool used in the composition formulas: 1 - fraction, kept
// strictly between 0 and 1 so that neither formula meets a zero or an infinite power.
inline double remaining_share(double fraction) {
  constexpr double smallest_share = 1e-12;
  constexpr double largest_share = 0.999999999999;
  return std::min(largest_share, std::max(smallest_share, 1 - fraction));
}

// Deltas in permil of what remains and of what is produced.
struct FractionatedDeltas {
  double remaining = 0;
  double product = 0;
};

// What the remainder's delta (plus 1000) is scaled by when `f` of a pool remains after it reacts
// with factor `alpha`: multiplied by f^(alpha - 1) in the open form, divided by alpha r + f in the
// closed one. It depends on no delta, so calls of one share and factor may keep it.
inline double remainder_scale(double alpha, double f, FractionationForm form) {
  double r = 1 - f;
  return form == FractionationForm::Rayleigh ? std::pow(f, alpha - 1) : alpha * r + f;
}

// The deltas after a pool of delta `d0` reacts, `f` of it remaining, given the remainder's
// scale for that share. The product's delta balances the remainder's against the start:
// d0 = f * remaining + r * product. Inline, as every step of a run takes it for every factor.
inline FractionatedDeltas fractionate_scaled(double d0, double scale, double f, FractionationForm form) {
  constexpr double permil_scale = 1000;  // the delta notation's scale
  double r = 1 - f;
  double remaining = form == FractionationForm::Rayleigh ? (d0 + permil_scale) * scale - permil_scale
                                                         : (d0 + permil_scale) / scale - permil_scale;
  return FractionatedDeltas{remaining, (d0 - f * remaining) / r};
}

// The deltas after a pool of delta `d0` reacts with factor `alpha`, `f` of it remaining.
inline FractionatedDeltas fractionate(double d0, double alpha, double f, FractionationForm form) {
  return fractionate_scaled(d0, remainder_scale(alpha, f, form), f, form);
}

}  // namespace ovm::engine
