/*
 * Judges whether a file is an input sheet by reading it into a grid and counting the parameter
 * cells that hold a number.
 */
#include "cli/reading/sheets/sheet_recognition.h"

#include <iterator>
#include <memory>

#include "cli/reading/sheets/cell_text.h"
#include "input/read_input_sheet.h"

namespace illumtrace::cli {

bool IsInputSheet(const std::string& path) {
  const auto grid = std::make_unique<InputGrid>();
  ReadSheetGrid(path.c_str(), *grid);
  int numbers = 0;
  for (const ParameterCell& cell : kParameterCells)
    numbers += HoldsNumber(grid->cell[cell.row][cell.column]) ? 1 : 0;
  // Exactly half is not enough: with 10 cells, 5 numbers fail and 6 pass.
  return 2 * numbers > static_cast<int>(std::size(kParameterCells));
}

}  // namespace illumtrace::cli
