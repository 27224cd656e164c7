#pragma once

#include "cli/presenting/review/page_flow.h"
#include "cli/reading/review/tolerance_results.h"

namespace illumtrace::cli {

// The tolerance analysis: the tolerances, compensators and constraints, the
// nominal figures with their root sum of squares, the sensitivity of each
// figure to each tolerance's limits, the tolerances that keep each constraint,
// and the Monte Carlo trials: the yield with its interval, each figure's
// distribution and the worst trial.
void WriteTolerancePages(PageFlow& flow, const ToleranceResults& results);

}  // namespace illumtrace::cli
