#pragma once

#include "model/simulation_model.h"

namespace illumtrace {

inline constexpr const char* kInputSheetName = "IN_FM.txt";

// Sheet grid limits: 30 columns by 120 rows of cells of up to 79 bytes.
inline constexpr int kSheetColumns = 30;
inline constexpr int kSheetRows = 120;
inline constexpr int kCellBytes = 80;  // 79 bytes of text and the closing zero

// The sheet's text cells, (row, column) from 0. A cell's text runs to its first zero byte.
struct InputGrid {
  char cell[kSheetRows][kSheetColumns][kCellBytes] = {};
};

// Tokenises the tab-separated sheet at path into grid, byte by byte: TAB ends a
// cell, LF ends a row, CR is ignored, every other byte is text. Text beyond the
// grid's limits is dropped; cells the file never reaches stay empty. A missing
// or unreadable file leaves the whole grid empty.
void ReadSheetGrid(const char* path, InputGrid& grid);

// Reads the input sheet into the parameters, the surface table and the
// refractive-index columns of the model, by fixed cell positions.
void ReadInputSheet(SimulationModel& m, const char* path = kInputSheetName);

}  // namespace illumtrace
