#pragma once

// How the processes of a job that traces variants (a sweep, an optimisation)
// start together: rank 0 reads the sheet and shares it, so that the other
// machines need none; then every rank prepares its part, and all of them stop
// when one cannot.

#include <functional>
#include <optional>
#include <string>

#include "cli/reading/sweep/sweep_ranks.h"

namespace illumtrace::cli {

// The sheet's bytes, read on rank 0 and shared with every rank. Throws
// CommandError on rank 0 when it cannot be read; the other ranks then get none.
std::optional<std::string> ShareSheetOfLeader(const std::string& path, SweepRanks& ranks);

// Runs `prepare` on every rank; true when every rank is ready. A rank that
// cannot prepare (`prepare` throws CommandError) says why, unless rank 0 fails
// too and says it: rank 0 throws CommandError for its own failure or, naming
// what was prepared, for another rank's; another rank throws its own failure
// while rank 0 was ready, and returns false otherwise.
bool PrepareEveryRank(SweepRanks& ranks, const char* what, const std::function<void()>& prepare);

}  // namespace illumtrace::cli
