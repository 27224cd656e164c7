#pragma once

#include <string_view>
#include <vector>

#include "model/simulation_model.h"

namespace illumtrace::cli {

// What the cell of surface row s in the named surface column (CURV to PAR2)
// means for the run, or null when the run never uses it: the source row uses only
// DIST, the last surface's DIST leads nowhere, and each type uses its own columns.
const char* SurfaceCellMeaning(const SimulationModel& m, int s, std::string_view column);

// The unit of the cell of surface row s in the named surface column: "mm",
// "1/mm", "rad", or "" for the type code and a column the type does not use.
const char* SurfaceCellUnit(const SimulationModel& m, int s, std::string_view column);

// A refracting surface reading the refractive indices of a surface row: as the
// medium behind it (its own row) or in front of it (the row before).
struct IndexReading {
  int surface;
  bool inFront;
};

// Who reads the refractive indices of row s, the medium behind surface s:
// surface s when it refracts, and surface s + 1 when it refracts. Mirrors read
// no index, so a mirror's row is read only by a refracting surface right
// behind it, as the index in front of that surface; the source row only by a
// refracting surface 1.
std::vector<IndexReading> IndexReadings(const SimulationModel& m, int s);

// Whether anything reads the refractive indices of row s.
bool IndicesTakeEffect(const SimulationModel& m, int s);

}  // namespace illumtrace::cli
