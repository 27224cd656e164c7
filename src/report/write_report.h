#pragma once

#include <cstdio>

#include "model/simulation_model.h"

namespace illumtrace {

inline constexpr const char* kReportName = "OUT_M.XLS";

// Computes RAY_PASSED and RAY_RATIO and writes the report into the open file:
// three labelled totals, then IXY, IUV and IUV_P as 41 lines of 41 values each,
// tab-separated, every line ending in CR LF. Closes the file. With no file (the
// report could not be opened) it computes the totals and writes nothing.
void WriteReport(SimulationModel& m, std::FILE* report);

}  // namespace illumtrace
