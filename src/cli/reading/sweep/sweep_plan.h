#pragma once

// A sweep's variants: the sheet with one or two cells set to each of their
// values, a grid of variants for two cells.

#include <cstdint>
#include <string>
#include <vector>

#include "cli/reading/sweep/swept_cell.h"

namespace illumtrace::cli {

struct SweepPlan {
  std::string sheet;             // the sheet's bytes, as given
  std::vector<SweptCell> cells;  // one or two

  // The number of variants: the product of the cells' value counts.
  int64_t VariantCount() const;

  // For each swept cell, the index of its value in the variant; variants run
  // through the first cell's values slowest (row by row of the grid).
  std::vector<int> ValueIndices(int64_t variant) const;

  // The variant's sheet: the sheet's bytes with each swept cell's text replaced
  // by the text of its value, every other byte as given.
  std::string VariantSheet(int64_t variant) const;
};

// Every variant's sheet, in order.
std::vector<std::string> VariantSheets(const SweepPlan& plan);

// Plans a sweep of the ranges' cells (one or two, see ParseCellRanges) over the
// sheet's bytes, on the model the sheet was read into. Throws CommandError
// (SweepCell) for a cell the sheet cannot sweep.
// The cells' meanings name the surfaces from the grid's column A, when given.
SweepPlan PlanSweep(std::string sheet, const std::vector<CellRange>& ranges,
                    const SimulationModel& m, const InputGrid* grid = nullptr);

}  // namespace illumtrace::cli
