#pragma once

#include <string>
#include <vector>

#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

// One line for each lens of the sheet whose surfaces cross at a height that the
// run's rays reach (lens_edges.h), naming both surfaces by number, by the
// name in column A of their rows and by row, the crossing height and how high
// the rays go. Traces the run's rays (ray_reach.h). Empty when there is none.
std::vector<std::string> FindLensEdgeWarnings(const SheetReading& sheet);

}  // namespace illumtrace::cli
