/*
 * Fills the model from a sheet in two steps: tokens go into a fixed text grid, then the cell map's
 * tables drive its conversion. The parameters must come first, because NSURF and NSET bound the
 * surface loops.
 */
#include "input/read_input_sheet.h"

#include <memory>

#include "input/sheet_numbers.h"
#include "input/sheet_tokens.h"

namespace illumtrace {

void ReadSheetGrid(const char* path, InputGrid& grid) {
  SheetGridFiller filler{grid};
  // Nothing after the grid's last row is kept, so nothing after it is read.
  TokeniseSheetFile(path, filler, kSheetRows);
}

void ConvertInputSheet(SimulationModel& m, const InputGrid& grid) {
  for (const ParameterCell& cell : kParameterCells) {
    const char* text = grid.cell[cell.row][cell.column];
    if (cell.conversion == Conversion::kReal) {
      m.*cell.realField = ReadSheetReal(text);
    } else {
      const int32_t value = ReadSheetInteger(text);
      // Only the upper side is limited: NSURF 150 becomes 100, while a negative count is kept and
      // its loop runs zero times.
      m.*cell.integerField = cell.cap > 0 && value > cell.cap ? cell.cap : value;
    }
  }
  // At the caps of 100 and 20 the last cell read is row 119, column 27, still inside the grid.
  for (int s = 0; s <= m.NSURF; ++s) {
    const int row = kSourceRow + s;
    for (const SurfaceColumn& column : kSurfaceColumns) {
      const char* text = grid.cell[row][column.column];
      if (column.conversion == Conversion::kReal)
        (m.*column.realField)[s] = ReadSheetReal(text);
      else
        (m.*column.integerField)[s] = ReadSheetInteger(text);
    }
    for (int k = 0; k < m.NSET; ++k)
      m.RIDX[k][s] = ReadSheetReal(grid.cell[row][kFirstIndexColumn + k]);
  }
}

void ReadInputSheet(SimulationModel& m, const char* path) {
  // 288000 bytes: kept off the call stack.
  const auto grid = std::make_unique<InputGrid>();
  ReadSheetGrid(path, *grid);
  ConvertInputSheet(m, *grid);
}

}  // namespace illumtrace
