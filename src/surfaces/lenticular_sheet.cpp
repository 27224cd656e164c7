// Lenticular sheet (type 5): a row of refracting cylinder lenses, curved in the
// y-z plane, side by side along y.
//   CURV  curvature of every lens, 1/mm (0 = plane)
//   PAR1  lens pitch along y, mm; one lens is centred on the axis y = 0
//   DECY  replaced, for every ray, by the centre of the lens the ray meets on the
//         vertex plane, and left so; the sheet's own DECY and DECX have no effect
#include <cmath>

#include "surfaces/surface_steps.h"

namespace illumtrace {

void RefractLenticularSheet(SimulationModel& m, int s) {
  // Lens selection: the multiple of the pitch nearest to the crossing's y,
  // the larger one at a half-pitch tie.
  const Slopes slopes = TransferToVertexPlane(m, s);
  m.DECY[s] = std::floor(m.RY[s] / m.PAR1[s] + 0.5) * m.PAR1[s];
  RefractCylinderAt(m, s, slopes);
}

}  // namespace illumtrace
