#include "cli/pictures/heat_map.h"

#include <cmath>
#include <cstdio>

namespace illumtrace::cli {

namespace {

bool InsideGrid(int cell) {
  return cell >= 0 && cell < kCells;
}

}  // namespace

std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report) {
  const std::string watched = CellLabel(report.P_I, report.P_J);
  HeatMap positions{"IXY",
                    "IXY",
                    "illuminance on the last surface, by landing position",
                    report.IXY,
                    report.BIN_XY,
                    "mm",
                    "x",
                    "y"};
  positions.marksWatchedCell = InsideGrid(report.P_I) && InsideGrid(report.P_J);
  positions.watchedA = report.P_I;
  positions.watchedB = report.P_J;
  HeatMap directions{
      "IUV", "IUV", "all rays, by final direction angle", report.IUV, report.BIN_UV, "rad",
      "u",   "v"};
  HeatMap watchedDirections{"IUV_P",
                            "IUV_P " + watched,
                            "rays landing in IXY cell " + watched + ", by direction",
                            report.IUV_P,
                            report.BIN_UV,
                            "rad",
                            "u",
                            "v"};
  return {positions, directions, watchedDirections};
}

std::string CellLabel(int a, int b) {
  char label[32];
  std::snprintf(label, sizeof label, "[%d][%d]", a, b);
  return label;
}

double CellCentre(const HeatMap& map, int cell) {
  return (cell - kCentreCell) * map.cellSize;
}

double PeakValue(const HeatMap& map) {
  double peak = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (std::isfinite(map.cells[a][b]) && map.cells[a][b] > peak)
        peak = map.cells[a][b];
    }
  }
  return peak;
}

double ShareOfPeak(double value, double peak) {
  if (!(peak > 0) || !std::isfinite(value) || !(value > 0))
    return 0;
  return value >= peak ? 1 : value / peak;
}

}  // namespace illumtrace::cli
