#include <cmath>

#include "surfaces/surface_steps.h"

namespace illumtrace {

void TransferToVertexPlane(SimulationModel& m, int s) {
  const double tanU = std::tan(m.RU[s - 1]);
  const double tanV = std::tan(m.RV[s - 1]);
  m.RZ[s] = m.VZ[s];
  const double dz = m.VZ[s] - m.RZ[s - 1];
  m.RX[s] = m.RX[s - 1] - dz * tanU;
  m.RY[s] = m.RY[s - 1] - dz * tanV;
}

}  // namespace illumtrace
