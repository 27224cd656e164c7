#pragma once

// The history of an optimisation as it grows, on the disk after every design
// traced, so that a search that is killed (SIGKILL, a power cut) keeps its
// evaluations: history.partial.csv in the output folder, as history.csv but
// one line per design this process traced, in the order traced. The search's
// end puts history.csv in place and removes it.

#include <string>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/evaluations.h"
#include "cli/reading/optimize/search_goal.h"

namespace illumtrace::cli {

inline constexpr const char* kPartialHistoryName = "history.partial.csv";

class PartialHistory {
 public:
  // Starts the file with the history's heading line. A file that cannot be
  // written is no failure of the search, whose results are written at its
  // end: the history is then kept in memory only.
  PartialHistory(const std::string& folder, const DesignSpace& space, const SearchGoal& goal);
  ~PartialHistory();
  PartialHistory(const PartialHistory&) = delete;
  PartialHistory& operator=(const PartialHistory&) = delete;

  // Appends the evaluation's line, in one write, so that a line is whole.
  void Add(const Evaluation& evaluation);

  // Removes the file, once history.csv holds every evaluation.
  void Remove();

 private:
  const SearchGoal& goal_;
  std::string path_;
  int descriptor_ = -1;
  size_t lines_ = 0;
};

}  // namespace illumtrace::cli
