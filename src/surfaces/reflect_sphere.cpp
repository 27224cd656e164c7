// Spherical or plane mirror (type 2).
//   CURV        curvature, 1/mm: the reciprocal of the signed radius; 0 = the plane
//               mirror z = VZ; negative is concave toward the incoming light
//   DECX, DECY  transverse position of the vertex and the axis
// The reflected ray is recorded in the unfolded frame: z mirrored in the vertex
// plane, so that it runs on toward +z; DIST is measured along the reflected beam.
#include <cmath>

#include "surfaces/mirror_core.h"
#include "surfaces/sphere_mirror_hit.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {

SphereMirrorHit HitSphereMirror(SimulationModel& m, int s) {
  const double curv = m.CURV[s];

  // Slopes, and the ray's offsets from the mirror's axis where it crosses z = 0.
  const double tu = std::tan(m.RU[s - 1]);
  const double tv = std::tan(m.RV[s - 1]);
  const double x0 = m.RZ[s - 1] * tu + m.RX[s - 1] - m.DECX[s];
  const double y0 = m.RZ[s - 1] * tv + m.RY[s - 1] - m.DECY[s];

  // Intersection on the vertex's half of the sphere: the smaller root for a
  // convex mirror, the larger for a concave one.
  double z;
  if (curv == 0) {
    z = m.VZ[s];
  } else {
    const double qa = tu * tu + 1 + tv * tv;
    const double qb = -2 * (1 / curv + m.VZ[s] + x0 * tu + y0 * tv);
    const double qc = 2 * m.VZ[s] / curv + m.VZ[s] * m.VZ[s] + x0 * x0 + y0 * y0;
    const double root = std::sqrt(qb * qb - 4 * qa * qc);
    z = curv > 0 ? (-qb - root) / (2 * qa) : (root - qb) / (2 * qa);
  }

  // Meeting point.
  const double run = z - m.RZ[s - 1];
  m.RX[s] = m.RX[s - 1] - run * tu;
  m.RY[s] = m.RY[s - 1] - run * tv;

  // Normal, grouped as the mirror's own: CURV ((VZ - z) + 1/CURV).
  const Vec3 normal{curv * (m.DECX[s] - m.RX[s]), curv * (m.DECY[s] - m.RY[s]),
                    curv == 0 ? 1 : curv * (m.VZ[s] - z + 1 / curv)};
  return {z, normal, MirrorIncomingDirection(tu, tv)};
}

void ReflectSphere(SimulationModel& m, int s) {
  const SphereMirrorHit hit = HitSphereMirror(m, s);
  RecordUnfolded(m, s, hit.z, ReflectDirection(hit.incoming, hit.normal));
}

}  // namespace illumtrace
