#pragma once

// One histogram as a map: what the terminal heat maps and the figures draw.

#include <memory>
#include <string>

#include "cli/presenting/pictures/colour_scale.h"
#include "cli/reading/merit/figures_of_merit.h"

namespace illumtrace::cli {

// Cells that a map shows in units other than the report's, kept with the map.
struct ShownCells {
  double values[kCells][kCells] = {};
};

// One histogram of a report, with what a picture of it needs: the axes' names
// and unit, how its values are coloured, and the cell that IUV_P watches when
// the histogram is IXY.
struct HeatMap {
  std::string name;     // IXY, IUV or IUV_P
  std::string caption;  // what the histogram shows, one line
  Histogram histogram;  // cells [a][b], a along the x-like axis, and the cell size
  // The report's cells in the shown units, when the histogram points into them.
  std::shared_ptr<const ShownCells> shownCells = nullptr;
  const char* unit = "";
  const char* xAxis = "";
  const char* yAxis = "";
  ColourScale scale = {};
  std::string valueName = "ray weight per cell";  // what the colours show
  std::string emptyNote = "no ray counted";       // shown instead when nothing is
  bool marksWatchedCell = false;  // true when the watched cell lies in 0 to 40 on both axes
  int watchedA = 0;
  int watchedB = 0;
};

// A position or a width on a map, to a hundredth of its cell size.
std::string LengthText(double value, double cellSize);

// The map showing the histogram's cells times `factor` (1: the cells themselves).
void ShowCellsTimes(HeatMap& map, double factor);

// A cell as the report's heading writes indices: "[20][21]".
std::string CellLabel(int a, int b);

}  // namespace illumtrace::cli
