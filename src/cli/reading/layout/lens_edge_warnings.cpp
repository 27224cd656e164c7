/*
 * Turns lenses whose surfaces cross within the rays' reach into warning lines. FindCrossingLenses
 * picks the candidates from the geometry, MeasureRayReach traces rays to find how high they go on
 * each one, and FindLensEdges keeps those where the rays get to the crossing. The lens list and
 * the height list are matched by index, so neither may be reordered or filtered between these
 * calls.
 */
#include "cli/reading/layout/lens_edge_warnings.h"

#include "cli/reading/layout/lens_edges.h"
#include "cli/reading/layout/ray_reach.h"
#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/sheets/surface_names.h"
#include "cli/reading/sheets/surface_types.h"
#include "cli/shared/number_text.h"
#include "input/cell_map.h"

namespace illumtrace::cli {

namespace {

// Surface s with its name and row: surface 6 "Condenser front" (row 26).
std::string NamedSurface(const InputGrid& grid, int s) {
  const std::string name = SurfaceName(grid, s);
  return "surface " + std::to_string(s) + (name.empty() ? "" : " \"" + name + "\"") + " (row " +
         std::to_string(kSourceRow + s + 1) + ")";
}

// What the heights on the profile of a surface of the type are measured from.
const char* HeightsFrom(int32_t code) {
  // These cases must agree with ProfileHeight, which measures the ray heights the warning quotes:
  // in y alone for types 4 and 5, from the nearest lens centre for type 7.
  switch (SurfaceTypeOf(code).code) {
    case 4:
      return "its vertex line";
    case 5:
      return "the vertex line of each cylinder lens";
    case 7:
      return "the centre of each lenslet";
    default:
      return "the axis";
  }
}

std::string Millimetres(double value) {
  return DecimalNumber(value, 0.01) + " mm";
}

}  // namespace

std::vector<std::string> FindLensEdgeWarnings(const SheetReading& sheet) {
  const SimulationModel& m = *sheet.model;
  const std::vector<CrossingLens> lenses = FindCrossingLenses(m);
  std::vector<std::string> warnings;
  // Without a crossing there is nothing to compare, so the costly ray tracing below is skipped.
  if (lenses.empty())
    return warnings;
  const RayReach reach = MeasureRayReach(m, lenses);
  for (const LensEdge& edge : FindLensEdges(lenses, reach.lensHeights)) {
    // The lens lies between front and front + 1, so DIST in the front's row is its thickness on
    // the axis.
    const int front = edge.lens.front;
    warnings.push_back(
        NamedSurface(*sheet.grid, front) + " and " + NamedSurface(*sheet.grid, front + 1) +
        " cross " + Millimetres(edge.lens.crossingHeight) + " from " +
        HeightsFrom(m.STYPE[edge.lens.profile]) + ", where the lens between them ends, but rays " +
        "of the run meet them up to " + Millimetres(edge.rayHeight) +
        " from it: no surface has an edge in the model, so these rays pass through both as if " +
        "the lens went on. Make it thicker (DIST in " +
        CellName(kSourceRow + front, FindSurfaceColumn("DIST")->column) +
        ") or stop the rays in front of it with an aperture (type 6)");
  }
  return warnings;
}

}  // namespace illumtrace::cli
