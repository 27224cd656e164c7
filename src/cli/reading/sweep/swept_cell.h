#pragma once

// The cells a sweep varies: "--cell C23=FROM:TO:STEPS" as given, and as the
// sheet reads that cell.

#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/variants/varied_cell.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

// One --cell option: the cell and STEPS values from FROM to TO, both included.
struct CellRange {
  CellPlace place;
  std::string name;  // the spreadsheet name, in capitals: "C23"
  double from = 0;
  double to = 0;
  int steps = 0;
};

// Parses "C23=FROM:TO:STEPS": a cell name, two finite numbers and a count of 1
// (only when FROM equals TO) to 1000000. Throws UsageError naming the option.
CellRange ParseCellRange(std::string_view option);

// Parses the values of every --cell option: one cell, or two different cells
// for a grid. Throws UsageError.
std::vector<CellRange> ParseCellRanges(const std::vector<std::string>& options);

// A swept cell as the sheet reads it, and its values, each with the text
// written into the sheet for it.
struct SweptCell : VariedCell {
  std::vector<double> values;
  std::vector<std::string> texts;
};

// The values of a range: FROM, then equal steps to TO, the steps between rounded
// to 15 significant digits (so that 0.1 to 0.3 in 3 steps gives 0.2, not
// 0.19999999999999998), and TO exactly.
std::vector<double> RangeValues(const CellRange& range);

// The swept cell of a range on the sheet whose counts the model holds. Throws
// CommandError with one line when the reader never reads the cell for this
// sheet, or when a whole-number cell would get a value that is not a whole
// number of 32 bits.
SweptCell SweepCell(const CellRange& range, const SimulationModel& m,
                    const InputGrid* grid = nullptr);

}  // namespace illumtrace::cli
