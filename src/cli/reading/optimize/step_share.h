#pragma once

// What one process of an MPI job tells the others after a step of an
// optimisation, as bytes: whether an interrupt stopped it, the evaluations it
// traced, the paths of its local searches and its best design's report.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

struct StepShare {
  bool interrupted = false;
  std::vector<Evaluation> traced;
  // The local searches' paths, by the search's number.
  std::vector<std::pair<int, std::vector<std::vector<std::string>>>> paths;
  // The best design traced here, by its texts, and its report.
  std::optional<std::pair<std::vector<std::string>, std::string>> best;
};

std::string PackStepShare(const StepShare& share);

// The share packed by PackStepShare, its scores taken again from the figures.
StepShare UnpackStepShare(const std::string& bytes, const SearchGoal& goal);

}  // namespace illumtrace::cli
