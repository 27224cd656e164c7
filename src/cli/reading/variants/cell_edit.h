#pragma once

// Editing one cell of an input sheet in its raw bytes, as the reader tokenises
// them: TAB ends a cell, LF ends a row, CR is ignored.

#include <string>
#include <string_view>

#include "input/cell_map.h"

namespace illumtrace::cli {

// The sheet's bytes with the text of the cell (row, column), counted from 0,
// replaced by `text`, every other byte kept. The CR of a CR LF line end stays
// where it is. A cell beyond the end of its line is reached with TABs, a row
// beyond the last line with line ends in the sheet's own style (CR LF when its
// first line end is CR LF or when it has none, LF otherwise); a sheet that ended
// with a line end still does. The cell must lie within the reader's grid.
std::string ReplaceCellText(std::string_view sheet, int row, int column, std::string_view text);

// A value as a cell's text that the reader converts back to exactly that value:
// the shortest text that reads back bit for bit for a real cell, the plain
// decimal integer for an integer cell (whose value must be a whole number).
std::string CellValueText(double value, Conversion conversion);

}  // namespace illumtrace::cli
