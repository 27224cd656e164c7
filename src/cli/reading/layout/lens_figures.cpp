#include "cli/reading/layout/lens_figures.h"

#include <algorithm>
#include <limits>

#include "cli/reading/layout/lens_edges.h"
#include "cli/reading/layout/ray_reach.h"
#include "cli/reading/sheets/surface_names.h"

namespace illumtrace::cli {

namespace {

// 6 "Condenser front": the surface's number and the name in column A of its row.
std::string NamedSurface(const InputGrid& grid, int s) {
  const std::string name = SurfaceName(grid, s);
  return std::to_string(s) + (name.empty() ? "" : " \"" + name + "\"");
}

}  // namespace

LensFigures MeasureLensFigures(const SheetReading& reading) {
  const SimulationModel& sheet = *reading.model;
  LensFigures figures;
  figures.leastEdge = std::numeric_limits<double>::quiet_NaN();
  const std::vector<CrossingLens> lenses = FindLenses(sheet);
  if (lenses.empty())
    return figures;
  const RayReach reach = MeasureRayReach(sheet, lenses);
  for (size_t i = 0; i < lenses.size(); ++i) {
    const double height = reach.lensHeights[i];
    // The thickness changes with the height in one direction only: the least
    // up to the rays' height is at the axis or there.
    const double edge = std::min(sheet.DIST[lenses[i].front], LensThickness(sheet, lenses[i], height));
    const bool crossed = height >= lenses[i].crossingHeight;
    const int front = lenses[i].front;
    figures.lenses.push_back({front, height, edge, crossed,
                              "surfaces " + NamedSurface(*reading.grid, front) + " and " +
                                  NamedSurface(*reading.grid, front + 1)});
    figures.crossings += crossed;
    if (figures.thinnest < 0 || edge < figures.leastEdge) {
      figures.leastEdge = edge;
      figures.thinnest = static_cast<int>(i);
    }
  }
  return figures;
}

}  // namespace illumtrace::cli
