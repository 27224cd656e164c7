/*
 * Derives axis ranges from plotted values, making sure a usable width remains when the data has
 * none.
 */
#include "cli/presenting/pictures/plot_range.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace illumtrace::cli {

AxisRange SpanOf(const std::vector<double>& values) {
  // Starts inverted, so the first finite value sets both ends; if still inverted after the loop,
  // no value was finite.
  AxisRange range{std::numeric_limits<double>::infinity(),
                  -std::numeric_limits<double>::infinity()};
  for (const double value : values) {
    if (std::isfinite(value)) {
      range.low = std::min(range.low, value);
      range.high = std::max(range.high, value);
    }
  }
  if (!(range.low <= range.high))
    return {0, 1};
  if (range.low == range.high)
    return {range.low - 1, range.high + 1};
  return range;
}

AxisRange Widened(AxisRange range, double share) {
  const double margin = (range.high - range.low) * share;
  return {range.low - margin, range.high + margin};
}

}  // namespace illumtrace::cli
