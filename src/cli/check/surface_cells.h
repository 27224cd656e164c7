#pragma once

#include <string_view>

#include "model/simulation_model.h"

namespace illumtrace::cli {

// What the cell of surface row s in the named surface column (CURV to PAR2)
// means for the run, or null when the run never uses it: the source row uses only
// DIST, the last surface's DIST leads nowhere, and each type uses its own columns.
const char* SurfaceCellMeaning(const SimulationModel& m, int s, std::string_view column);

// Whether the refractive indices of row s are used: they are the medium behind
// surface s, read by surface s and by surface s + 1 when those refract.
bool IndicesTakeEffect(const SimulationModel& m, int s);

}  // namespace illumtrace::cli
