#pragma once

// The space an optimisation searches: the sheet's bytes, the cells it varies
// with their bounds, and the start. A design is a value for each cell; it is
// written into the sheet rounded to the cell's resolution, a power of ten at
// or below a hundred-thousandth of its range (25.8731, not
// 25.873148756120987), so that the variant's text is short and a design that
// rounds to one already traced is that one.

#include <string>
#include <string_view>
#include <vector>

#include "cli/reading/optimize/varied_range.h"
#include "cli/reading/variants/varied_cell.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct SpaceCell : VariedCell {
  double low = 0;
  double high = 0;
  double resolution = 0;
};

struct DesignSpace {
  std::string sheet;  // the sheet's bytes, as given
  std::vector<SpaceCell> cells;
  std::vector<double> start;  // the sheet's own values, clipped to the bounds

  // The design as written into the sheet: each value rounded to its cell's
  // resolution and kept within the bounds, but for the sheet's own value,
  // which is kept as it is.
  std::vector<double> Written(const std::vector<double>& design) const;
  // The cells' texts of a design as written: the shortest text that the
  // reader converts back to exactly each value.
  std::vector<std::string> TextsOf(const std::vector<double>& written) const;
  // The variant's sheet: the sheet's bytes with each varied cell's text
  // replaced, every other byte as given.
  std::string VariantSheet(const std::vector<std::string>& texts) const;
  // The start's sheet and, for each cell, the start with that cell at its low
  // and at its high bound: between them they change every cell that the
  // search changes (VariantTracer::ShareRaysOf).
  std::vector<std::string> BoundSheets() const;
  // One line for each cell whose value in the sheet lies outside its bounds,
  // saying where the search starts instead.
  std::vector<std::string> ClippedStartNotes() const;
};

// The space of the ranges' cells on the sheet whose bytes are given and which
// the model holds as read. Throws CommandError with one line for a cell the
// reader never reads for this sheet and for a whole-number cell, the latter
// ending in `realOnly`: what the command does with real cells alone. The cells'
// meanings name the surfaces from the grid's column A, when given.
DesignSpace PlanDesignSpace(
    std::string sheet, const std::vector<VariedRange>& ranges, const SimulationModel& m,
    const InputGrid* grid = nullptr,
    std::string_view realOnly = "optimize varies cells read as real numbers; sweep it instead");

}  // namespace illumtrace::cli
