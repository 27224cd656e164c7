/*
 * Gives the surface steps their incoming slopes and the straight run to the vertex plane.
 */
#include <cmath>

#include "surfaces/surface_steps.h"

namespace illumtrace {

Slopes IncomingSlopes(const SimulationModel& m, int s) {
  return {std::tan(m.RU[s - 1]), std::tan(m.RV[s - 1])};
}

Slopes TransferToVertexPlane(SimulationModel& m, int s) {
  const Slopes slopes = IncomingSlopes(m, s);
  m.RZ[s] = m.VZ[s];
  const double dz = m.VZ[s] - m.RZ[s - 1];
  // A positive angle lowers x as z grows: dz 10 with tanU 0.1 moves x by -1.
  m.RX[s] = m.RX[s - 1] - dz * slopes.tanU;
  m.RY[s] = m.RY[s - 1] - dz * slopes.tanV;
  return slopes;
}

}  // namespace illumtrace
