#include "cli/presenting/pictures/heat_map.h"

#include <cmath>
#include <cstdio>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

std::string LengthText(double value, double cellSize) {
  return DecimalNumber(value, std::fabs(cellSize) / 100);
}

std::string WidthText(const HalfMaximumWidth& width, double cellSize, const char* unit) {
  return (width.open ? "at least " : "") + LengthText(width.width, cellSize) + " " + unit;
}

std::string CellLabel(int a, int b) {
  char label[32];
  std::snprintf(label, sizeof label, "[%d][%d]", a, b);
  return label;
}

}  // namespace illumtrace::cli
