#pragma once

// The input sheet reader: IN_FM.txt, tab-separated text, into the model's
// parameters, surface table and refractive-index columns, by the cell map.

#include <cstdint>

#include "input/cell_map.h"
#include "model/simulation_model.h"

namespace illumtrace {

inline constexpr const char* kInputSheetName = "IN_FM.txt";

// The sheet's text cells, (row, column) from 0. A cell's text runs to its first zero byte.
struct InputGrid {
  char cell[kSheetRows][kSheetColumns][kCellBytes] = {};
};

// Stores the sheet's tokens (input/sheet_tokens.h) in the grid. Text beyond a
// cell's 79 bytes, beyond column 29 or beyond row 119 is dropped, and no other
// cell is disturbed.
struct SheetGridFiller {
  InputGrid& grid;

  void Text(int64_t row, int64_t column, int64_t position, char byte) {
    if (row < kSheetRows && column < kSheetColumns && position < kCellBytes - 1)
      grid.cell[row][column][position] = byte;
  }
  void EndCell(int64_t row, int64_t column, int64_t position) {
    if (row < kSheetRows && column < kSheetColumns)
      grid.cell[row][column][position < kCellBytes - 1 ? position : kCellBytes - 1] = '\0';
  }
};

// Tokenises the tab-separated sheet at path into grid, byte by byte: TAB ends a
// cell, LF ends a row, CR is ignored, every other byte is text. Text beyond the
// grid's limits is dropped, and reading stops at the line end of its last row;
// cells the file never reaches stay empty. A missing or unreadable file, and
// anything but a regular file (a FIFO, a device), leaves the whole grid empty.
void ReadSheetGrid(const char* path, InputGrid& grid);

// Converts the cells of the cell map into the model: the parameters in table
// order (the counts capped), then for every surface row s = 0 to NSURF its seven
// surface columns and its NSET index columns.
void ConvertInputSheet(SimulationModel& m, const InputGrid& grid);

// Reads the input sheet at path into the model: ReadSheetGrid, then ConvertInputSheet.
void ReadInputSheet(SimulationModel& m, const char* path = kInputSheetName);

}  // namespace illumtrace
