#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cli/reading/sweep/sweep_ranks.h"
#include "cli/reading/variants/variant_tracer.h"

namespace illumtrace::cli {

// Numbered variants of a sheet (a sweep's, a convergence study's): how many,
// each one's sheet, and what rank 0 does with each one's report, taken in
// whatever order they come; `tracedHere` when rank 0 has just traced it, so
// that what its tracer measured of it (variant_measures.h) is still there.
struct VariantList {
  int64_t count = 0;
  std::function<std::string(int64_t variant)> sheetOf;
  std::function<void(int64_t variant, const std::string& report, bool tracedHere)> take;
};

// Traces this rank's share of the variants, in order: every Count()-th variant
// from its own rank on. Rank 0 takes its own reports and every other rank's as
// they come, and tells its progress over all variants to `showProgress`; the
// other ranks send theirs to it. An interrupt (SIGINT or SIGTERM) stops the
// variant a rank traces at the run's next block, and rank 0 then stops the
// others as well: rank 0 has then taken the variants finished before it, fewer
// than the list.
//
// The progress: the variants received, those in the list, the seconds left
// (below 0 while unknown), and whether it must be shown now (the last call)
// rather than at the shower's own pace.
using SweepProgressShown =
    std::function<void(int64_t received, int64_t count, double secondsLeft, bool now)>;
void TraceVariants(const VariantList& variants, SweepRanks& ranks, VariantTracer& tracer,
                   const SweepProgressShown& showProgress);

}  // namespace illumtrace::cli
