#pragma once

// The result: histogram cells, adding a ray's outcome to the accumulators, and
// the report OUT_M.XLS (its bytes are defined once, in report_format.h).

#include <string>

#include "model/simulation_model.h"
#include "report/report_format.h"

namespace illumtrace {

// Computes RAY_PASSED and RAY_RATIO and returns the report's bytes: three labelled
// totals, then IXY, IUV and IUV_P as 41 lines of 41 values each, tab-separated,
// every line ending in CR LF.
std::string ComposeReport(SimulationModel& m);

}  // namespace illumtrace
