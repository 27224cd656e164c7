/*
 * Turns a report into three described histograms, ready to be drawn. Texts, cells with their bin
 * size and axes are set first; the colour scale follows in one pass, because it is computed from
 * the histogram already stored in the map. The watched cell's indices serve both the mark on IXY
 * and the caption of IUV_P.
 */
#include "cli/pictures/heat_map.h"

#include <cstdio>

namespace illumtrace::cli {

namespace {

bool IsOnMap(int cell) {
  return cell >= 0 && cell < kCells;
}

}  // namespace

std::array<HeatMap, 3> HeatMapsOf(const ResultReport& report, ScaleKind kind) {
  const std::string watched = CellLabel(report.P_I, report.P_J);
  HeatMap positions{.name = "IXY",
                    .caption = "illuminance on the last surface, by landing position",
                    .histogram = {report.IXY, report.BIN_XY},
                    .unit = "mm",
                    .xAxis = "x",
                    .yAxis = "y"};
  // The indices are copied even when they lie off the map, so code that draws or indexes with them
  // must test marksWatchedCell first.
  positions.marksWatchedCell = IsOnMap(report.P_I) && IsOnMap(report.P_J);
  positions.watchedA = report.P_I;
  positions.watchedB = report.P_J;
  HeatMap directions{.name = "IUV",
                     .caption = "all rays, by final direction angle",
                     .histogram = {report.IUV, report.BIN_UV},
                     .unit = "rad",
                     .xAxis = "u",
                     .yAxis = "v"};
  HeatMap watchedDirections{.name = "IUV_P",
                            .caption = "rays landing in IXY cell " + watched + ", by direction",
                            .histogram = {report.IUV_P, report.BIN_UV},
                            .unit = "rad",
                            .xAxis = "u",
                            .yAxis = "v"};
  std::array<HeatMap, 3> maps{positions, directions, watchedDirections};
  for (HeatMap& map : maps) map.scale = ColourScaleOf(map.histogram, kind);
  return maps;
}

std::string CellLabel(int a, int b) {
  // Two ints of at most 11 characters each, four brackets and the terminator need 27 bytes, so no
  // label is cut.
  char label[32];
  std::snprintf(label, sizeof label, "[%d][%d]", a, b);
  return label;
}

}  // namespace illumtrace::cli
