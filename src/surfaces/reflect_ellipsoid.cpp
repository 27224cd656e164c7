// Ellipsoid mirror (type 8): the reflector that gathers the light of a source at
// one focus into the other.
//   CURV        distance of the first focus from the vertex toward -z, mm;
//               0 = the plane mirror z = VZ
//   PAR1        distance of the second focus from the vertex toward -z, mm
//   DECX, DECY  transverse position of the ellipsoid's axis
// Semi-axes A = (PAR1 + CURV) / 2 along z and B = sqrt(PAR1 CURV) across. A backward
// ray (|RU| or |RV| of pi/2 or more) is traced in a frame turned by half a turn
// about the z axis, and its meeting point is stored so turned. The reflected ray
// is recorded in the unfolded frame.
#include <cmath>

#include "surfaces/mirror_core.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {

namespace {

// The plane form: a plane mirror at the vertex, with no forward test and no turn.
void ReflectVertexPlane(SimulationModel& m, int s, double tu, double tv) {
  const double z = m.VZ[s];
  const double run = z - m.RZ[s - 1];
  m.RX[s] = m.RX[s - 1] - run * tu;
  m.RY[s] = m.RY[s - 1] - run * tv;
  RecordUnfolded(m, s, z, ReflectDirection(MirrorIncomingDirection(tu, tv), {0, 0, 1}));
}

}  // namespace

void ReflectEllipsoid(SimulationModel& m, int s) {
  const double a = (m.PAR1[s] + m.CURV[s]) * 0.5;
  const double b = std::sqrt(m.PAR1[s] * m.CURV[s]);

  // Slopes and offsets from the axis where the ray crosses z = 0.
  const double tu = std::tan(m.RU[s - 1]);
  const double tv = std::tan(m.RV[s - 1]);
  const double x0 = m.RZ[s - 1] * tu + m.RX[s - 1] - m.DECX[s];
  const double y0 = m.RZ[s - 1] * tv + m.RY[s - 1] - m.DECY[s];

  if (m.CURV[s] == 0) {
    ReflectVertexPlane(m, s, tu, tv);
    return;
  }

  // Direction of travel along the line.
  const double quarterTurn = m.PI_VALUE * 0.5;
  const bool forward = std::fabs(m.RU[s - 1]) < quarterTurn && std::fabs(m.RV[s - 1]) < quarterTurn;

  // Intersection: the larger root near the vertex for a forward ray, the smaller
  // toward the far pole for a backward one, whose point is turned about the z axis.
  const double a2 = a * a;
  const double b2 = b * b;
  const double qa = (tv * tv + tu * tu) / b2 + 1 / a2;
  const double qb = 2 * (a - m.VZ[s]) / a2 - 2 * (y0 * tv + x0 * tu) / b2;
  const double qc = (y0 * y0 + x0 * x0) / b2 + (a - m.VZ[s]) * (a - m.VZ[s]) / a2 - 1;
  const double root = std::sqrt(qb * qb - 4 * qa * qc);
  const double z = forward ? (root - qb) / (2 * qa) : (-qb - root) / (2 * qa);
  const double run = z - m.RZ[s - 1];
  const double x = m.RX[s - 1] - run * tu;
  const double y = m.RY[s - 1] - run * tv;
  m.RX[s] = forward ? x : -x;
  m.RY[s] = forward ? y : -y;

  // Outward unit normal at the stored (for a backward ray: turned) point.
  const double gz = -((z + a - m.VZ[s]) * b2 / a2);
  const double offsetX = m.RX[s] - m.DECX[s];
  const double offsetY = m.RY[s] - m.DECY[s];
  const double length = std::sqrt(offsetX * offsetX + gz * gz + offsetY * offsetY);
  const Vec3 normal{offsetX / length, offsetY / length, -gz / length};

  // Incoming direction, its z turned toward -z for a backward ray.
  Vec3 incoming = MirrorIncomingDirection(tu, tv);
  if (!forward)
    incoming.z = -incoming.z;

  RecordUnfolded(m, s, z, ReflectDirection(incoming, normal));
}

}  // namespace illumtrace
