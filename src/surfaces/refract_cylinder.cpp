// Refracting cylinder (type 4, and each lens of the lenticular sheet of type 5),
// curved in the y-z plane only; its axis runs parallel to x.
//   CURV  curvature in the y-z plane, 1/mm; 0 = the plane z = VZ
//   DECY  y of the vertex line; DECX has no effect
//   NCUR[s-1], NCUR[s]  refractive indices in front of and behind the surface
// The cylinder has no edge: every intersection counts.
#include <cmath>

#include "surfaces/refraction_core.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {

void RefractCylinder(SimulationModel& m, int s) {
  RefractCylinderAt(m, s, IncomingSlopes(m, s));
}

void RefractCylinderAt(SimulationModel& m, int s, const Slopes& slopes) {
  const double curv = m.CURV[s];
  const double tanU = slopes.tanU;
  const double tanV = slopes.tanV;

  // The ray's y offset from the cylinder's axis where it crosses z = 0.
  const double y0 = m.RZ[s - 1] * tanV + m.RY[s - 1] - m.DECY[s];

  // Intersection seen in the y-z plane, on the vertex line's half of the cylinder.
  if (curv == 0) {
    m.RZ[s] = m.VZ[s];
  } else {
    const double qa = 1 + tanV * tanV;
    const double qb = -2 * (1 / curv + m.VZ[s] + y0 * tanV);
    const double qc = m.VZ[s] * m.VZ[s] + 2 * m.VZ[s] / curv + y0 * y0;
    const double root = std::sqrt(qb * qb - 4 * qa * qc);
    m.RZ[s] = curv > 0 ? (-qb - root) / (2 * qa) : (root - qb) / (2 * qa);
  }

  // Point on the surface.
  const double run = m.RZ[s] - m.RZ[s - 1];
  m.RX[s] = m.RX[s - 1] - run * tanU;
  m.RY[s] = m.RY[s - 1] - run * tanV;

  // Normal in the y-z plane, toward the axis for a positive curvature.
  const Vec3 normal{0, curv * (m.DECY[s] - m.RY[s]),
                    curv == 0 ? 1 : curv * (m.VZ[s] + 1 / curv - m.RZ[s])};

  RefractAtNormal(m, s, tanU, tanV, normal);
}

}  // namespace illumtrace
