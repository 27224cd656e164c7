#pragma once

#include <cstdint>

namespace illumtrace {

// Histogram cell of a value: floor(value / cellSize + 20 + 0.5), the additions in
// that order. Cell 20 is centred on zero; a valid cell lies in 0 to 40. A quotient
// that is not a number or whose cell lies outside the int32 range gives -1.
int32_t HistogramCell(double value, double cellSize);

}  // namespace illumtrace
