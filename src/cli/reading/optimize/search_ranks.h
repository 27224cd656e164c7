#pragma once

// What the processes of an MPI job tell each other between the steps of an
// optimisation: each rank's evaluations, as bytes, to every rank.

#include <string>
#include <vector>

#include "cli/reading/sweep/sweep_ranks.h"

namespace illumtrace::cli {

// Every rank's bytes, in rank order, on every rank; all ranks call it together.
// A job of one gives its own bytes back, without MPI.
std::vector<std::string> ShareAmongRanks(const SweepRanks& ranks, const std::string& mine);

}  // namespace illumtrace::cli
