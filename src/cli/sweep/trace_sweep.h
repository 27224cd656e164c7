#pragma once

#include "cli/sweep/sweep_plan.h"
#include "cli/sweep/sweep_ranks.h"
#include "cli/sweep/sweep_results.h"
#include "cli/sweep/variant_tracer.h"

namespace illumtrace::cli {

// Traces this rank's share of the variants, in order: every Count()-th variant
// from its own rank on. Rank 0 takes its own reports and every other rank's
// into the results as they come, and shows a progress bar over all variants on
// a terminal; the other ranks send theirs to it (results is then unused). An
// interrupt (SIGINT or SIGTERM) stops the variant a rank traces at the run's
// next block, and rank 0 then stops the others as well: the results then hold
// the variants finished before it, fewer than the plan.
void TraceSweep(const SweepPlan& plan, SweepRanks& ranks, VariantTracer& tracer,
                SweepResults& results);

}  // namespace illumtrace::cli
