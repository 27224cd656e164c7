/*
 * Looks up what a cell of the surface table does in a run, its unit, and which surfaces use a
 * row's refractive indices. The lookups go from the row's STYPE code through SurfaceTypeOf to a
 * table entry, so a code outside 1 to 9 is described as type 1. The unit lookup relies on the
 * meaning lookup to rule out cells without effect.
 */
#include "cli/reading/sheets/surface_cells.h"

#include <utility>

#include "cli/reading/sheets/surface_types.h"

namespace illumtrace::cli {

const char* SurfaceCellMeaning(const SimulationModel& m, int s, std::string_view column) {
  // The source row has no surface type to consult, so it is settled before STYPE is read.
  if (s == 0)
    return column == "DIST" ? "distance from the centre of the source to surface 1, mm" : nullptr;
  const SurfaceType& type = SurfaceTypeOf(m.STYPE[s]);
  if (column == "DIST")
    return s < m.NSURF ? "distance to the vertex of the next surface, mm" : nullptr;
  if (column == "STYPE")
    return "surface type code";
  // A null entry passes straight through as the answer, so a column without effect and an unknown
  // column name look the same to the caller.
  const std::pair<std::string_view, const char*> meanings[] = {{"CURV", type.curv},
                                                               {"DECX", type.decx},
                                                               {"DECY", type.decy},
                                                               {"PAR1", type.par1},
                                                               {"PAR2", type.par2}};
  for (const auto& [name, meaning] : meanings) {
    if (name == column)
      return meaning;
  }
  return nullptr;
}

const char* SurfaceCellUnit(const SimulationModel& m, int s, std::string_view column) {
  // This also turns away the source row's columns other than DIST, so row 0 can only reach the
  // final "mm".
  if (SurfaceCellMeaning(m, s, column) == nullptr || column == "STYPE")
    return "";
  const SurfaceType& type = SurfaceTypeOf(m.STYPE[s]);
  if (column == "CURV")
    return type.curvUnit;
  if (column == "PAR1")
    return type.par1Unit;
  if (column == "PAR2")
    return type.par2Unit;
  return "mm";
}

std::vector<IndexReading> IndexReadings(const SimulationModel& m, int s) {
  std::vector<IndexReading> readings;
  if (s >= 1 && s <= m.NSURF && SurfaceTypeOf(m.STYPE[s]).refracts)
    readings.push_back({s, false});
  // With NSURF = 3, row 0 can be read only by surface 1, and row 3 only by surface 3 itself.
  if (s + 1 <= m.NSURF && SurfaceTypeOf(m.STYPE[s + 1]).refracts)
    readings.push_back({s + 1, true});
  return readings;
}

bool IndicesTakeEffect(const SimulationModel& m, int s) {
  return !IndexReadings(m, s).empty();
}

}  // namespace illumtrace::cli
