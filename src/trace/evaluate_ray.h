#pragma once

#include "model/simulation_model.h"
#include "report/accumulate_ray.h"

namespace illumtrace {

// Bins the traced ray's state on the last surface: x and y by BIN_XY, the two
// angles by BIN_UV. A cell outside 0 to 40 lowers RAY_OK; the ray is binned when
// RAY_OK is still 1 after that (it passed every aperture and every cell is inside).
RayOutcome EvaluateRay(SimulationModel& m, double weight);

}  // namespace illumtrace
