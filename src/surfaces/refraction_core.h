#pragma once

#include "model/simulation_model.h"
#include "surfaces/vec3.h"

namespace illumtrace {

// Refraction shared by every refracting surface: the incoming direction from the
// slopes tanU, tanV (always taken toward +z), the incidence angle on the normal,
// Snell's law between NCUR[s-1] and NCUR[s], the new direction by the chord
// construction, and the output angles RU[s], RV[s] (always within +-pi/2).
void RefractAtNormal(SimulationModel& m, int s, double tanU, double tanV, const Vec3& normal);

}  // namespace illumtrace
