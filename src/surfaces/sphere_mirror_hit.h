#pragma once

#include "model/simulation_model.h"
#include "surfaces/vec3.h"

namespace illumtrace {

// Where a ray meets the spherical mirror of surface s, and the optics there.
struct SphereMirrorHit {
  double z;       // axial coordinate of the meeting point, before unfolding
  Vec3 normal;    // CURV (centre - point); (0, 0, 1) at the vertex
  Vec3 incoming;  // unit direction of the incoming ray, toward +z
};

// Intersection of the ray from state s-1 with the sphere of curvature CURV[s]
// whose vertex is (DECX[s], DECY[s], VZ[s]), or with the plane z = VZ[s] when
// CURV[s] is 0. Writes RX[s], RY[s] of the meeting point.
SphereMirrorHit HitSphereMirror(SimulationModel& m, int s);

}  // namespace illumtrace
