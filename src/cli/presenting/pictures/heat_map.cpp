/*
 * Prepares a histogram for drawing: turns lengths and cell indices into text, and rescales cells
 * into a buffer the map owns.
 */
#include "cli/presenting/pictures/heat_map.h"

#include <cmath>
#include <cstdio>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

std::string LengthText(double value, double cellSize) {
  return DecimalNumber(value, std::fabs(cellSize) / 100);
}

void ShowCellsTimes(HeatMap& map, double factor) {
  if (factor == 1)
    return;
  auto shown = std::make_shared<ShownCells>();
  for (int a = 0; a < kCells; ++a)
    for (int b = 0; b < kCells; ++b) shown->values[a][b] = map.histogram.cells[a][b] * factor;
  // The product is complete before the old buffer is released, so a repeated call can still read
  // cells an earlier one made.
  map.histogram.cells = shown->values;
  map.shownCells = std::move(shown);
}

std::string CellLabel(int a, int b) {
  char label[32];
  std::snprintf(label, sizeof label, "[%d][%d]", a, b);
  return label;
}

}  // namespace illumtrace::cli
