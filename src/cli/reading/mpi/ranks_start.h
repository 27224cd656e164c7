#pragma once

// How the processes of a job that traces (a sweep, an optimisation, one run
// shared among them) start together: rank 0 reads the sheet and shares it, so
// that the other machines need none; then every rank prepares its part, and all
// of them stop when one cannot, or when one's mathematics gives other bits than
// rank 0's.

#include <functional>
#include <optional>
#include <string>

#include "cli/reading/mpi/mpi_job.h"

namespace illumtrace::cli {

// The sheet's bytes, read on rank 0 and shared with every rank. Throws
// CommandError on rank 0 when it cannot be read; the other ranks then get none.
std::optional<std::string> ShareSheetOfLeader(const std::string& path, MpiJob& ranks);

// Runs `prepare` on every rank; true when every rank is ready. A rank that
// cannot prepare (`prepare` throws CommandError) says why, unless rank 0 fails
// too and says it: rank 0 throws CommandError for its own failure or, naming
// what was prepared, for another rank's; another rank throws its own failure
// while rank 0 was ready, and returns false otherwise. Then every rank's
// mathematics is held against rank 0's (math_bits.h): where one differs, its
// variants or rays would not be one process's, and rank 0 throws CommandError
// naming it, the others returning false.
bool PrepareEveryRank(MpiJob& ranks, const char* what, const std::function<void()>& prepare);

}  // namespace illumtrace::cli
