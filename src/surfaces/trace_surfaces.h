#pragma once

// The surfaces: the sequence that carries one ray from the lamp to the last
// surface, one file per surface kind, and the shared refraction and mirror cores.

#include "model/simulation_model.h"

namespace illumtrace {

// Carries the ray whose launch state is in entry 0 through surfaces 1 to NSURF,
// each by the routine its type code selects. Raises RAY_OK at the start; only an
// aperture lowers it, and a blocked ray is still traced to the last surface.
void TraceSurfaces(SimulationModel& m);

// Carries the ray from its state on surface first-1 through surfaces first to
// last, as TraceSurfaces does, leaving RAY_OK as it is unless an aperture among
// them lowers it.
void TraceSurfaceRange(SimulationModel& m, int first, int last);

// Whether surface s reads no refractive index: a mirror (types 2, 3, 8 and 9).
// Its step gives the same ray in every pass.
bool ReadsNoIndex(const SimulationModel& m, int s);

}  // namespace illumtrace
