#pragma once

// A table of variants as a sweep's sweep.csv and an optimisation's
// history.csv hold it: a column of their numbers, a column for each varied
// cell headed by its name, then a column for each figure of merit headed by
// its key, and perhaps columns of the command's own after them.

#include <string>
#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/variants/varied_cell.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct VariantTableFile {
  std::string what;  // "the sweep's table PATH", for messages
  std::vector<VariedCell> cells;
  std::vector<const MeritFigure*> figures;
  bool withTarget = false;  // some figure is on the target
  // The rows below the heading, each with as many fields as the heading: the
  // number, the cells' texts, the figures, the trailing columns.
  std::vector<std::vector<std::string>> rows;
};

// Reads the table at the path, whose heading starts with `firstHeading` and
// ends with the `trailing` headings, for the sheet whose counts the model
// holds; `what` names the file in messages ("sweep's table"). Throws
// CommandError naming the file when it cannot be read, has another heading,
// a row of other length or a cell the sheet does not read.
VariantTableFile ReadVariantTable(const std::string& path, const char* what,
                                  const std::string& firstHeading,
                                  const std::vector<std::string>& trailing,
                                  const SimulationModel& m);

}  // namespace illumtrace::cli
