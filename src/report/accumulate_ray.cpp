/*
 * Adds one ray's weight to the histograms and the total.
 */
#include "report/accumulate_ray.h"

namespace illumtrace {

void AccumulateRay(SimulationModel& m, const RayOutcome& outcome) {
  if (outcome.binned) {
    m.IXY[outcome.ix][outcome.iy] += outcome.weight;
    m.IUV[outcome.iu][outcome.iv] += outcome.weight;
    // A watched cell outside 0 to 40 matches no binned ray.
    if (outcome.ix == m.P_I && outcome.iy == m.P_J)
      m.IUV_P[outcome.iu][outcome.iv] += outcome.weight;
  }
  m.RAY_TOTAL += outcome.weight;
}

}  // namespace illumtrace
