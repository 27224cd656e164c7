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

// Adds the outcome: to IXY and IUV when binned, to IUV_P when binned in the
// watched cell [P_I][P_J], and to RAY_TOTAL in every case.
void AccumulateRay(SimulationModel& m, const RayOutcome& outcome);

}  // namespace illumtrace
