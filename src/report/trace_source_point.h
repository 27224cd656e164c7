#pragma once

#include "model/simulation_model.h"

namespace illumtrace {

// Traces the whole fan from the launch point in RX[0], RY[0] once per
// refractive-index column, weighting each ray by the cosine between its direction
// and the launch point's radial direction, and adds the traced rays to IXY, IUV,
// IUV_P and RAY_TOTAL. Rays of negative or undefined weight are dropped untraced.
void TraceSourcePoint(SimulationModel& m);

}  // namespace illumtrace
