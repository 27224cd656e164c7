#pragma once

// The result: histogram cells, adding a ray's outcome to the accumulators, and
// the report OUT_M.XLS (its bytes are defined once, in report_format.h).

#include <cstdio>

#include "model/simulation_model.h"
#include "report/report_format.h"

namespace illumtrace {

// Computes RAY_PASSED and RAY_RATIO and writes the report into the open file:
// three labelled totals, then IXY, IUV and IUV_P as 41 lines of 41 values each,
// tab-separated, every line ending in CR LF. Flushes the file to the disk and
// closes it. True when every write, the flush, the sync and the close succeeded;
// false, and the file possibly cut short, otherwise. With no file (the report
// could not be opened) it computes the totals, writes nothing and returns false.
bool WriteReport(SimulationModel& m, std::FILE* report);

}  // namespace illumtrace
