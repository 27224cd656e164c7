#pragma once

// Every cell the server reads for a sheet, by the reader's cell map, each said
// in the words the layout uses: "DIST of surface 3 (Array 1 back) to surface
// 4", the surfaces named as column A of their rows names them.

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/sheets/cell_names.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "input/cell_map.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct ReadCell {
  CellPlace place;
  std::string name;     // "C23"
  std::string meaning;  // "DIST of surface 3 (Array 1 back) to surface 4"; a parameter's name
  // A parameter's words ("length of the source along z"), or what a surface
  // column means for the surface's type ("lenslet curvature"); "" for the others.
  std::string about;
  std::string unit;     // "mm", "rad", "1/mm"; "" for counts, type codes and indices
  double value = 0;     // what the reader takes from it
  Conversion conversion = Conversion::kReal;
};

// The cell as the reader reads it for the sheet whose counts the model holds,
// the surfaces named from the grid's column A (when given); none for a cell it
// never reads for this sheet.
std::optional<ReadCell> ReadCellAt(const CellPlace& place, const SimulationModel& m,
                                   const InputGrid* grid);

// The cells the reader converts for the sheet, in its order: the parameters,
// then the surface table row by row, each row's columns CURV to PAR2 and its
// index columns.
std::vector<ReadCell> CellsReadFor(const SheetReading& sheet);

}  // namespace illumtrace::cli
