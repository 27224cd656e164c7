#include "report/histogram_cell.h"

#include <cmath>

namespace illumtrace {

int32_t HistogramCell(double value, double cellSize) {
  const double cell = std::floor(value / cellSize + 20 + 0.5);
  // Range check before the conversion: casting NaN or 1e300 to int32 is undefined.
  if (!(cell >= -2147483648.0 && cell <= 2147483647.0))
    return -1;
  return static_cast<int32_t>(cell);
}

}  // namespace illumtrace
