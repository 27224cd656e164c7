#pragma once

// An optimisation from start to end, in the steps whose evaluations can be
// made at once and so are shared among the processes of an MPI job: first the
// start (and, for the global method, the space-filling designs), then the
// local searches (one from the start, or one from each of the best designs
// found so far). Every process runs the same steps on the same designs, the
// search's own rules choosing them, never the time things take; rank r traces
// the designs and local searches whose number is r modulo the number of ranks,
// and the history is put together in the order one process makes it.

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/search_goal.h"
#include "cli/reading/sweep/sweep_ranks.h"

namespace illumtrace::cli {

enum class SearchMethod { kLocal, kGlobal };

// "local" or "global". Throws UsageError for another name.
SearchMethod ParseSearchMethod(const std::string& name);

// The local searches of the global method, from the best designs of the start
// and the space-filling designs.
inline constexpr int kPolishedDesigns = 3;

struct SearchPlan {
  SearchMethod method = SearchMethod::kLocal;
  int evaluations = 0;  // the most designs traced in all
};

struct SearchOutcome {
  std::vector<Evaluation> history;  // every design traced, in the order one process traces them
  std::optional<size_t> best;       // its best (IsBetter; the first of equals)
  std::string bestReport;
  bool interrupted = false;  // an interrupt stopped the search
};

// Runs the search on every rank of the job. Throws what the evaluations throw,
// but Interrupted, which ends the search with what it has.
SearchOutcome RunSearch(const DesignSpace& space, const SearchGoal& goal, const SearchPlan& plan,
                        const SweepRanks& ranks, Evaluations& evaluations);

}  // namespace illumtrace::cli
