#pragma once

// The ranges of a plot's axes, from the values they show.

#include <vector>

namespace illumtrace::cli {

// A closed range of an axis, low below high.
struct AxisRange {
  double low = 0;
  double high = 1;
};

// The range the finite values span; one unit either side of a single value,
// 0 to 1 when none is finite.
AxisRange SpanOf(const std::vector<double>& values);

// The range with a margin of `share` of its width on either side.
AxisRange Widened(AxisRange range, double share);

}  // namespace illumtrace::cli
