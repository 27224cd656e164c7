#pragma once

// The surfaces: the sequence that carries one ray from the lamp to the last
// surface, one file per surface kind, and the shared refraction and mirror cores.

#include "model/simulation_model.h"

namespace illumtrace {

// Carries the ray whose launch state is in entry 0 through surfaces 1 to NSURF,
// each by the routine its type code selects. Raises RAY_OK at the start; only an
// aperture lowers it, and a blocked ray is still traced to the last surface.
void TraceSurfaces(SimulationModel& m);

}  // namespace illumtrace
