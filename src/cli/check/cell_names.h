#pragma once

#include <string>

namespace illumtrace::cli {

// A cell named as a spreadsheet names it: column letters, then the row from 1
// ((2, 2), the reader's row 2 and column 2 counted from 0, is C3).
std::string CellName(int row, int column);

// A column's letters (8 is I).
std::string ColumnLetters(int column);

}  // namespace illumtrace::cli
