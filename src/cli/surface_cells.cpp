/*
 * Tells which cells of a surface's row matter, from the type of that surface and, for refractive
 * indices, of the next one too.
 */
#include "cli/surface_cells.h"

#include "cli/surface_types.h"

namespace illumtrace::cli {

const char* SurfaceCellMeaning(const SimulationModel& m, int s, int column) {
  // The source row, 0, is answered before any surface type is looked up.
  if (s == 0)
    return column == 2 ? "distance from the centre of the source to surface 1, mm" : nullptr;
  const SurfaceType& type = SurfaceTypeOf(m.STYPE[s]);
  switch (column) {
    case 1:
      return type.curv;
    case 2:
      return s < m.NSURF ? "distance to the vertex of the next surface, mm" : nullptr;
    case 3:
      return type.decx;
    case 4:
      return type.decy;
    case 5:
      return "surface type code";
    case 6:
      return type.par1;
    case 7:
      return type.par2;
    default:
      return nullptr;
  }
}

bool IndicesTakeEffect(const SimulationModel& m, int s) {
  const bool thisRefracts = s >= 1 && SurfaceTypeOf(m.STYPE[s]).refracts;
  // The bound keeps the last surface from looking at a row beyond those traced.
  const bool nextRefracts = s + 1 <= m.NSURF && SurfaceTypeOf(m.STYPE[s + 1]).refracts;
  return thisRefracts || nextRefracts;
}

}  // namespace illumtrace::cli
