// Refracting sphere or plane (type 1, every code outside 1 to 9, and behind the
// aperture of type 6).
//   CURV        curvature, 1/mm: the reciprocal of the signed radius; 0 = the
//               plane z = VZ; positive puts the centre of curvature behind the vertex
//   DECX, DECY  transverse position of the vertex and the axis
//   NCUR[s-1], NCUR[s]  refractive indices in front of and behind the surface
// The sphere has no edge: every intersection counts.
#include <cmath>

#include "surfaces/refraction_core.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {

void RefractSphere(SimulationModel& m, int s) {
  RefractSphereAt(m, s, IncomingSlopes(m, s));
}

void RefractSphereAt(SimulationModel& m, int s, const Slopes& slopes) {
  const double curv = m.CURV[s];
  const double tanU = slopes.tanU;
  const double tanV = slopes.tanV;

  // The ray's offsets from the surface's axis where it crosses z = 0.
  const double x0 = m.RZ[s - 1] * tanU + m.RX[s - 1] - m.DECX[s];
  const double y0 = m.RZ[s - 1] * tanV + m.RY[s - 1] - m.DECY[s];

  // Intersection: the crossing on the vertex's half of the sphere, the smaller
  // root for a positive curvature and the larger for a negative one.
  if (curv == 0) {
    m.RZ[s] = m.VZ[s];
  } else {
    const double qa = 1 + tanU * tanU + tanV * tanV;
    const double qb = -2 * (1 / curv + m.VZ[s] + x0 * tanU + y0 * tanV);
    const double qc = m.VZ[s] * m.VZ[s] + 2 * m.VZ[s] / curv + x0 * x0 + y0 * y0;
    const double root = std::sqrt(qb * qb - 4 * qa * qc);
    m.RZ[s] = curv > 0 ? (-qb - root) / (2 * qa) : (root - qb) / (2 * qa);
  }

  // Point on the surface.
  const double run = m.RZ[s] - m.RZ[s - 1];
  m.RX[s] = m.RX[s - 1] - run * tanU;
  m.RY[s] = m.RY[s - 1] - run * tanV;

  // Normal, toward the centre of curvature for a positive curvature.
  const Vec3 normal{curv * (m.DECX[s] - m.RX[s]), curv * (m.DECY[s] - m.RY[s]),
                    curv == 0 ? 1 : curv * (m.VZ[s] + 1 / curv - m.RZ[s])};

  RefractAtNormal(m, s, tanU, tanV, normal);
}

}  // namespace illumtrace
