#pragma once

// An optimisation read back from its folder: the summary as it was written,
// the goal and constraints it names, and the history of the designs traced,
// scored again by that goal, with the best among them.

#include <string>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/optimize/run_search.h"
#include "cli/reading/optimize/search_goal.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct SearchHistory {
  std::string summary;  // summary.txt as written
  SearchGoal goal;
  // The varied cells as the sheet reads them, bounded by the values traced:
  // the folder keeps no bounds.
  DesignSpace space;
  SearchOutcome outcome;  // without the best's report
};

// Reads FOLDER/summary.txt and FOLDER/history.csv of an optimisation of the
// sheet whose bytes are given and which the model holds as read, its figures
// taken on the target and in the cone given, where it has figures of them.
// Throws CommandError naming the file when one cannot be read or is not what
// an optimisation writes.
SearchHistory ReadSearchHistory(const std::string& folder, const std::string& sheet,
                                const SimulationModel& m, const std::optional<Rectangle>& target,
                                const std::optional<Cone>& cone);

}  // namespace illumtrace::cli
