#pragma once

// A cell that a command varies to make variants of a sheet (sweep, optimize),
// as the sheet reads it: what the reader takes from it, in which unit, and
// its value in the sheet as given.

#include <string>

#include "cli/reading/sheets/cell_names.h"
#include "input/cell_map.h"
#include "input/read_input_sheet.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct VariedCell {
  CellPlace place;
  std::string name;  // "C23"
  std::string
      meaning;  // what the reader takes from it: "DIST of surface 3 (Array 1 back) to surface 4"
  std::string unit;       // "mm", "rad", "1/mm"; "" for counts, type codes and indices
  double sheetValue = 0;  // what the reader takes from the sheet as given
  Conversion conversion = Conversion::kReal;
};

// The cell at the place, named `name`, on the sheet whose counts the model
// holds. Throws CommandError with one line when the reader never reads the
// cell for this sheet (a label cell, an index column beyond NSET, a row beyond
// NSURF, a cell outside the reader's grid), saying why. Its meaning names the
// surfaces as column A of the grid does, when the grid is given.
VariedCell ReadVariedCell(const CellPlace& place, const std::string& name, const SimulationModel& m,
                          const InputGrid* grid = nullptr);

// What makes a varied cell's values change nothing for this sheet: a surface
// column the surface's type does not use, or indices no refracting surface
// reads. Empty when the cell takes effect.
std::string IneffectiveCellWarning(const VariedCell& cell, const SimulationModel& m);

}  // namespace illumtrace::cli
