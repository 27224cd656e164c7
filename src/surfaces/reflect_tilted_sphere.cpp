// Tilted spherical mirror (type 9): a fold mirror through the pivot point
// (0, 0, VZ) whose normal there leans by the tilt angles.
//   CURV        curvature, 1/mm; negative is concave; 0 gives no usable mirror
//   PAR1, PAR2  tilt angles in the x-z and y-z planes, rad
//   DECX, DECY  overwritten on every call by the tilt's offsets of the centre of
//               curvature; the sheet's values have no effect
// The output angles are measured from the folded axis (twice the tilt added) and
// are not brought back into -pi/2 to pi/2.
#include <cmath>

#include "surfaces/mirror_core.h"
#include "surfaces/sphere_mirror_hit.h"
#include "surfaces/surface_steps.h"

namespace illumtrace {

void ReflectTiltedSphere(SimulationModel& m, int s) {
  const double curv = m.CURV[s];

  // Tilt offsets of the centre of curvature.
  const double pivotZ = m.VZ[s];
  m.DECX[s] = -(std::sin(m.PAR1[s]) / curv);
  m.DECY[s] = -(std::sin(m.PAR2[s]) / curv);

  // Shifted vertex: the vertex of the sphere with this decentre whose centre lies
  // at the tilted distance from the pivot.
  const double radius = 1 / curv;
  const double axialRun =
      std::sqrt(1 / (curv * curv) - m.DECX[s] * m.DECX[s] - m.DECY[s] * m.DECY[s]);
  const double shiftedVertex =
      curv < 0 ? pivotZ - (radius + axialRun) : pivotZ - (radius - axialRun);

  // Reflection at the sphere with its vertex moved there for the step.
  m.VZ[s] = shiftedVertex;
  const SphereMirrorHit hit = HitSphereMirror(m, s);
  const Vec3 e = ReflectDirection(hit.incoming, hit.normal);
  m.VZ[s] = pivotZ;

  // Unfolded in the plane through the pivot; the angles turned onto the folded axis.
  RecordUnfolded(m, s, hit.z, e);
  m.RU[s] += 2 * m.PAR1[s];
  m.RV[s] += 2 * m.PAR2[s];
}

}  // namespace illumtrace
