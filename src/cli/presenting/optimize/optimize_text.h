#pragma once

// An optimisation as text: its progress on the terminal, its history as CSV
// and its summary.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/reading/converge/sampling_error.h"
#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/run_search.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

// The best design's goal and constraints with their sampling errors from one
// finer level (optimize --verify): its value, the finer level's and the error,
// and a flag on each constraint that holds only within its error, said again
// after the table.
std::string VerificationText(const SearchGoal& goal, const SheetSamplingErrors& errors);

// The progress: a bar over the evaluations, the best goal so far and whether
// it meets the constraints, and the time taken, e.g.
// "[####----------------]  12/60 evaluations  best 0.678912, meets the
// constraints  0:05".
std::string SearchProgress(const SearchGoal& goal, int64_t evaluations, int64_t most,
                           const Score* best, double seconds);

// The history as comma-separated text with CR LF line ends: a heading line
// (evaluation, the cells' names, every figure's key, feasible), then one line
// per evaluation with its number from 1, the cells' texts as written into the
// sheet, the figures in the shortest text that reads back exactly (empty
// where not a number) and yes or no.
std::string HistoryCsv(const DesignSpace& space, const SearchGoal& goal,
                       const std::vector<Evaluation>& history);
// Its heading line, and the line of one evaluation of the number given.
std::string HistoryCsvHeading(const DesignSpace& space, const SearchGoal& goal);
std::string HistoryCsvLine(const SearchGoal& goal, size_t number, const Evaluation& evaluation);

// The summary: what was sought, the evaluations traced, and the start and the
// best side by side (the cells, the goal and the constrained figures), then
// whether the best meets the constraints. The start is the first evaluation.
std::string SearchSummary(const std::string& sheetPath, const DesignSpace& space,
                          const SearchGoal& goal, const SearchPlan& plan,
                          const SearchOutcome& outcome);

}  // namespace illumtrace::cli
