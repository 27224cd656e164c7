// Two-dimensional lens array (type 7): identical refracting spherical lenslets on a
// rectangular grid, their vertices in the plane z = VZ.
//   CURV        lenslet curvature, 1/mm
//   DECX, DECY  centre of one lenslet, which anchors the grid
//   PAR1, PAR2  lenslet pitch along x and along y, mm
// Each ray is refracted by the lenslet nearest to its crossing of the vertex
// plane; DECX and DECY hold that lenslet's centre only during the refraction.
#include <cmath>

#include "surfaces/surface_steps.h"

namespace illumtrace {

void RefractLensArray(SimulationModel& m, int s) {
  const Slopes slopes = TransferToVertexPlane(m, s);

  // Nearest lenslet, x and y apart; a half-pitch tie goes to the larger count.
  const double anchorX = m.DECX[s];
  const double anchorY = m.DECY[s];
  m.DECX[s] = std::floor((m.RX[s] - anchorX) / m.PAR1[s] + 0.5) * m.PAR1[s] + anchorX;
  m.DECY[s] = std::floor((m.RY[s] - anchorY) / m.PAR2[s] + 0.5) * m.PAR2[s] + anchorY;

  // Refraction at that lenslet, then the grid's anchor back, bit for bit.
  RefractSphereAt(m, s, slopes);
  m.DECX[s] = anchorX;
  m.DECY[s] = anchorY;
}

}  // namespace illumtrace
