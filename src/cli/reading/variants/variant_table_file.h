#pragma once

// A table of variants as a sweep's sweep.csv and an optimisation's
// history.csv hold it: a column of their numbers, a column for each varied
// cell headed by its name, then a column for each figure of merit headed by
// its key (one that may be only a bound followed by KEY.bound, "at_least"
// where it is), and perhaps columns of the command's own after them.

#include <string>
#include <vector>

#include "cli/reading/reports/report_figures.h"
#include "cli/reading/variants/varied_cell.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct VariantTableRow {
  std::vector<std::string> cells;  // the cells' texts
  std::vector<double> figures;     // not a number where the field is empty
  std::vector<char> censored;      // by figure: only a lower bound
  std::vector<std::string> trailing;
};

struct VariantTableFile {
  std::string what;  // "the sweep's table PATH", for messages
  std::vector<VariedCell> cells;
  std::vector<const MeritFigure*> figures;
  FigureSources sources;  // what the figures were taken over, as far as they tell
  std::vector<VariantTableRow> rows;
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
