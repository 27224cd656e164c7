#pragma once

// Richardson extrapolation of a figure along one sampling axis: its values at
// successively finer samplings, each with the number of samples along the axis
// (launch points along or around the lamp, directions of the fan), taken as
// f(N) = f* + C N^-p for the converged value f* and the order p.

#include <optional>
#include <span>

namespace illumtrace::cli {

// The order a sampling is taken to converge at where none can be observed: the
// slowest that launch points and fan rings show, so the largest correction.
inline constexpr double kAssumedOrder = 1;

struct AxisExtrapolation {
  // The order observed from the last three values, where it is stable: the
  // changes keep their sign and shrink, the order lies between 0.5 and 4, and
  // where four or more values give an order one level earlier too, the two
  // agree within a quarter.
  std::optional<double> order;
  // The converged value: the last value plus the change still to come at the
  // observed order, or at kAssumedOrder where none is stable. Not a number when
  // a value is none.
  double estimate = 0;
};

// The extrapolation of `values[i]` traced with `samples[i]` samples along the
// axis (the two of a length, the samples growing). One value gives itself, and
// so does a last level that samples no more than the one before.
AxisExtrapolation ExtrapolateAlongAxis(std::span<const double> values,
                                       std::span<const double> samples);

}  // namespace illumtrace::cli
