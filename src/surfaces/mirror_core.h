#pragma once

#include "model/simulation_model.h"
#include "surfaces/vec3.h"

namespace illumtrace {

// Incoming unit direction (-tu, -tv, 1) / sqrt(tu^2 + 1 + tv^2), toward +z.
Vec3 MirrorIncomingDirection(double tu, double tv);

// Reflection by the chord construction: incidence angle alpha on the normal, the
// chord cos(alpha) n - d, and the direction d plus that chord scaled to
// 2 sin(alpha). The result is the mirror image of d with its sign reversed.
Vec3 ReflectDirection(const Vec3& d, const Vec3& normal);

// Records the reflected ray on surface s in the unfolded frame: the meeting
// point's z mirrored in the vertex plane z = VZ[s], and the output angles of the
// reversed reflection e (no minus sign, unlike the refracting surfaces).
void RecordUnfolded(SimulationModel& m, int s, double z, const Vec3& e);

}  // namespace illumtrace
