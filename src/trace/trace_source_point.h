#pragma once

// One launch point and one ray: placing the vertices and the launch point, the
// ray's weight, the fan entry traced through the surfaces, and the ray's outcome.

#include <optional>

#include "model/simulation_model.h"
#include "trace/evaluate_ray.h"
#include "trace/ray_state.h"
#include "trace/ray_weight.h"

namespace illumtrace {

// Traces the whole fan from the launch point in RX[0], RY[0] once per
// refractive-index column, weighting each ray by the cosine between its direction
// and the launch point's radial direction, and adds the traced rays to IXY, IUV,
// IUV_P and RAY_TOTAL. Rays of negative or undefined weight are dropped untraced.
void TraceSourcePoint(SimulationModel& m);

// One ray of the launch point in RX[0], RY[0]: puts fan entry n into RU[0], RV[0],
// weights it by its transverse direction (FanDirectionTransverse of the entry) and
// the launch point's radial direction, and traces and bins it unless it is dropped.
// Nothing when dropped, else the outcome to add to the accumulators.
std::optional<RayOutcome> TraceFanEntry(SimulationModel& m, int n, const Transverse& direction,
                                        const Transverse& radial);

// The rest of a traced ray whose state on surface `surface` is known: puts that
// state and the ray's validity back, traces surfaces surface + 1 to NSURF and
// bins the ray, as TraceFanEntry would have from its launch state.
RayOutcome TraceRayOnFrom(SimulationModel& m, int surface, const RayState& state, int32_t rayOk,
                          double weight);

// The indices of pass k: NCUR[s] = RIDX[k][s] for s = 0 to NSURF.
void LoadIndexColumn(SimulationModel& m, int k);

}  // namespace illumtrace
