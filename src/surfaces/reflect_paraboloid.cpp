// Paraboloid mirror (type 3): the reflector around a source, opening toward -z
// whatever the sign of its curvature, with its focus on the source side.
//   CURV        curvature at the vertex, 1/mm; only its magnitude counts: focal
//               length F = |0.5 / CURV|; 0 = the plane mirror z = VZ
//   DECX, DECY  transverse position of the paraboloid's axis
// Rays toward +z (forward) and toward -z (backward, |RU| or |RV| of pi/2 or more)
// are both traced into the bowl. The reflected ray is recorded in the unfolded frame.
#include <cmath>

#include "surfaces/mirror_core.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {

void ReflectParaboloid(SimulationModel& m, int s) {
  const double curv = m.CURV[s];
  const double focal = std::fabs(0.5 / curv);

  // Slopes and offsets from the axis where the ray crosses z = 0.
  const double tu = std::tan(m.RU[s - 1]);
  const double tv = std::tan(m.RV[s - 1]);
  const double x0 = m.RZ[s - 1] * tu + m.RX[s - 1] - m.DECX[s];
  const double y0 = m.RZ[s - 1] * tv + m.RY[s - 1] - m.DECY[s];

  // Direction of travel along the line.
  const double quarterTurn = m.PI_VALUE * 0.5;
  const bool forward = std::fabs(m.RU[s - 1]) < quarterTurn && std::fabs(m.RV[s - 1]) < quarterTurn;

  // Intersection ahead of the ray: toward the vertex for a forward ray, out along
  // the bowl for a backward one; a ray parallel to the axis has one crossing.
  double z;
  if (curv == 0) {
    z = m.VZ[s];
  } else {
    const double qa = tv * tv + tu * tu;
    const double qb = 2 * (2 * focal - x0 * tu - y0 * tv);
    const double qc = y0 * y0 + x0 * x0 - m.VZ[s] * 4 * focal;
    if (qa == 0) {
      z = -(qc / qb);
    } else {
      const double root = std::sqrt(qb * qb - 4 * qa * qc);
      z = forward ? (root - qb) / (2 * qa) : (-qb - root) / (2 * qa);
    }
  }

  // Meeting point.
  const double run = z - m.RZ[s - 1];
  m.RX[s] = m.RX[s - 1] - run * tu;
  m.RY[s] = m.RY[s - 1] - run * tv;

  // Unit normal, pointing to the back of the mirror.
  const double offsetX = m.RX[s] - m.DECX[s];
  const double offsetY = m.RY[s] - m.DECY[s];
  const double g = std::sqrt(4 * focal * focal + offsetX * offsetX + offsetY * offsetY);
  const Vec3 normal{offsetX / g, offsetY / g, curv != 0 ? 2 * focal / g : 1};

  // Incoming direction in the true sense of travel.
  const double sense = forward ? 1 : -1;
  const double w = std::sqrt(tu * tu + 1 + tv * tv);
  const double dz = sense / w;
  const Vec3 incoming{-dz * tu, -dz * tv, dz};

  RecordUnfolded(m, s, z, ReflectDirection(incoming, normal));
}

}  // namespace illumtrace
