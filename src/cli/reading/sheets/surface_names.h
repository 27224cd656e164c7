#pragma once

#include <string>
#include <string_view>

#include "input/read_input_sheet.h"

namespace illumtrace::cli {

// The name the sheet gives surface s in column A of its row, a cell the server
// never reads ("Condenser front"), as UTF-8 text that is safe to print and to
// draw: a leading surface number equal to s is left out (the sheet's "6
// Condenser front" is surface 6's "Condenser front"), text that is not UTF-8 is
// read as Shift-JIS (code page 932, the report's own encoding) and otherwise has
// its bytes above 127 shown as '?', and control characters are written out
// (EscapeControlCharacters: ESC as \x1b).
// Empty when the cell holds nothing more.
std::string SurfaceName(const InputGrid& grid, int s);

// A cell's text as UTF-8 that is safe to print and to draw, read as a name in
// column A is read: UTF-8 as it is (but for a sequence the grid cut short at
// its end), else Shift-JIS, else with bytes above 127 as '?'; control
// characters written out as \xHH.
std::string DrawableText(std::string_view text);

}  // namespace illumtrace::cli
