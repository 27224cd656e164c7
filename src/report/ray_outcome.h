#pragma once

#include <cstdint>

#include "model/simulation_model.h"

namespace illumtrace {

// What one traced ray adds to the accumulators: its weight to RAY_TOTAL and, when
// it is binned, to its cells of IXY, IUV and (in the watched cell) IUV_P.
struct RayOutcome {
  double weight;
  uint8_t ix;  // cells on the last surface, 0 to 40; meaningful only when binned
  uint8_t iy;
  uint8_t iu;
  uint8_t iv;
  bool binned;
};

// Bins the traced ray's state on the last surface: x and y by BIN_XY, the two
// angles by BIN_UV. A cell outside 0 to 40 lowers RAY_OK; the ray is binned when
// RAY_OK is still 1 after that (it passed every aperture and every cell is inside).
RayOutcome EvaluateRay(SimulationModel& m, double weight);

// Adds the outcome: to IXY and IUV when binned, to IUV_P when binned in the
// watched cell [P_I][P_J], and to RAY_TOTAL in every case.
void AccumulateRay(SimulationModel& m, const RayOutcome& outcome);

}  // namespace illumtrace
