// Circular aperture (type 6), then a refracting sphere or plane on the same surface.
//   PAR1        aperture radius about the z axis, mm (its sign does not count)
//   CURV, DECX, DECY  the refracting surface behind the opening, as type 1
// A ray whose crossing of the vertex plane lies on the rim or outside, or is not a
// number, is blocked; it is still refracted and traced on, and is not binned.
#include "surfaces/surface_steps.h"

namespace illumtrace {

void RefractBehindAperture(SimulationModel& m, int s) {
  // Opening test about the axis x = y = 0, not about the decentre.
  const Slopes slopes = TransferToVertexPlane(m, s);
  const double radius2 = m.PAR1[s] * m.PAR1[s];
  const double distance2 = m.RX[s] * m.RX[s] + m.RY[s] * m.RY[s];
  if (!(radius2 > distance2))
    m.RAY_OK = 0;
  RefractSphereAt(m, s, slopes);
}

}  // namespace illumtrace
