/*
 * Steps along the source by shifting the surfaces, while the launch point stays at z = 0.
 */
#include "trace/launch_point.h"

#include <cmath>

namespace illumtrace {

void PlaceVertices(SimulationModel& m, int i) {
  // With SRC_L 10, SRC_NZ 5 and DIST[0] 20, i = 0 gives 15 and i = 1 gives 17.
  m.VZ[1] = (static_cast<double>(i) * m.SRC_L) / m.SRC_NZ + (m.DIST[0] - m.SRC_L * 0.5);
  for (int s = 2; s <= m.NSURF; ++s) m.VZ[s] = m.VZ[s - 1] + m.DIST[s - 1];
}

void PlaceLaunchPoint(SimulationModel& m, int k) {
  const double phi = (static_cast<double>(k) * 6.28) / m.SRC_NPHI;
  m.RX[0] = std::cos(phi) * m.SRC_R;
  m.RY[0] = std::sin(phi) * m.SRC_R;
}

}  // namespace illumtrace
