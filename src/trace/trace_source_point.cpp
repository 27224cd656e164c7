/*
 * Traces a launch point's fan once per index column and adds up the outcomes. The caller sets
 * RX[0] and RY[0] first; each pass then loads NCUR before tracing, since the surface steps work on
 * the model's current state.
 */
#include "trace/trace_source_point.h"

#include "surfaces/trace_surfaces.h"

namespace illumtrace {

void TraceSourcePoint(SimulationModel& m) {
  m.RZ[0] = 0;
  // The surfaces never write state 0, so the launch point holds for the whole call.
  const Transverse radial = RadialDirection(m.RX[0], m.RY[0]);
  for (int k = 0; k < m.NSET; ++k) {
    LoadIndexColumn(m, k);
    for (int n = 1; n <= m.FAN_N; ++n) {
      const Transverse direction = FanDirectionTransverse(m.FAN_U[n], m.FAN_V[n]);
      if (const auto outcome = TraceFanEntry(m, n, direction, radial))
        AccumulateRay(m, *outcome);
    }
  }
}

std::optional<RayOutcome> TraceFanEntry(SimulationModel& m, int n, const Transverse& direction,
                                        const Transverse& radial) {
  m.RU[0] = m.FAN_U[n];
  m.RV[0] = m.FAN_V[n];
  const double weight = RayWeight(direction, radial);
  // Tested before tracing, so a dropped ray leaves RAY_OK and the later states untouched.
  if (IsDropped(weight))
    return std::nullopt;
  TraceSurfaces(m);
  return EvaluateRay(m, weight);
}

RayOutcome TraceRayOnFrom(SimulationModel& m, int surface, const RayState& state, int32_t rayOk,
                          double weight) {
  PutState(m, surface, state);
  // TraceSurfaceRange never raises RAY_OK, so the earlier value must be put back here.
  m.RAY_OK = rayOk;
  TraceSurfaceRange(m, surface + 1, m.NSURF);
  return EvaluateRay(m, weight);
}

void LoadIndexColumn(SimulationModel& m, int k) {
  for (int s = 0; s <= m.NSURF; ++s) m.NCUR[s] = m.RIDX[k][s];
}

}  // namespace illumtrace
