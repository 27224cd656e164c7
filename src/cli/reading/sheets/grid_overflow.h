#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/read_input_sheet.h"

namespace illumtrace::cli {

// A cell of the grid whose text is longer than the 79 bytes the reader keeps.
struct OverlongCell {
  int row;
  int column;
  int64_t bytes;     // the text's whole length
  std::string text;  // the whole text, as the file holds it
};

// Cells beyond the grid (column 30 and on, or row 120 and on) that hold a
// number, which the reader drops: how many, and the first in the file.
struct NumbersBeyondGrid {
  int64_t cells = 0;
  int64_t row = 0;
  int64_t column = 0;
  std::string text;
};

// What the reader's grid drops of a sheet.
struct GridOverflow {
  std::vector<OverlongCell> overlongCells;  // in file order
  NumbersBeyondGrid beyondLastColumn;       // in rows 0 to 119
  NumbersBeyondGrid beyondLastRow;
};

// Fills the grid from the sheet's bytes exactly as the server's reader does,
// and notes what the grid drops, reading to the end of the bytes.
GridOverflow ReadSheetGridNotingOverflow(std::string_view sheet, InputGrid& grid);

}  // namespace illumtrace::cli
