#pragma once

// Pictures of the histograms: heat maps for the terminal and PNG files.

#include <array>
#include <string>

#include "cli/reports/result_report.h"

namespace illumtrace::cli {

// One histogram of a report, with what a picture of it needs: the axes' names,
// unit and cell size, and the cell that IUV_P watches when the histogram is IXY.
struct HeatMap {
  std::string name;     // IXY, IUV or IUV_P
  std::string title;    // the name, with the watched cell for IUV_P: "IUV_P [20][21]"
  std::string caption;  // what the histogram shows, one line
  const double (*cells)[kCells] = nullptr;  // [a][b]: a along the x-like axis
  double cellSize = 0;
  const char* unit = "";
  const char* xAxis = "";
  const char* yAxis = "";
  bool marksWatchedCell = false;  // true when the watched cell lies in 0 to 40 on both axes
  int watchedA = 0;
  int watchedB = 0;
};

// IXY (positions, mm), IUV and IUV_P (direction angles, rad), in report order.
std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report);

// A cell as the report's heading writes indices: "[20][21]".
std::string CellLabel(int a, int b);

// Centre of a cell on either axis: cell 20 is centred on zero.
double CellCentre(const HeatMap& map, int cell);

// The largest finite cell value, 0 for an empty histogram.
double PeakValue(const HeatMap& map);

// Where a cell value lies between 0 and the peak, clamped to 0 to 1; values
// that are not finite and positive lie at 0.
double ShareOfPeak(double value, double peak);

}  // namespace illumtrace::cli
