#pragma once

// A sweep's table read back from its folder's sweep.csv, as the sweep had it:
// the swept cells as the sheet reads them with the values swept, the figures
// of the columns, and each traced variant's row.

#include <string>
#include <vector>

#include "cli/reading/sweep/sweep_figures.h"
#include "cli/reading/sweep/sweep_plan.h"
#include "cli/reading/sweep/sweep_results.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct SweepTable {
  SweepPlan plan;
  SweepFigures figures;  // plotting the sweep's default figure
  std::vector<SweepRow> rows;
};

// Reads FOLDER/sweep.csv of a sweep of the sheet whose bytes are given and
// which the model holds as read, its figures taken on the target and in the
// cone given, where it has figures of them (the table names neither). Throws
// CommandError naming the file when it cannot be read, is not a sweep's table
// or sweeps a cell the sheet does not read.
SweepTable ReadSweepTable(const std::string& folder, const std::string& sheet,
                          const SimulationModel& m, const std::optional<Rectangle>& target,
                          const std::optional<Cone>& cone);

}  // namespace illumtrace::cli
