/*
 * Turns cell positions counted from 0 into spreadsheet names.
 */
#include "cli/check/cell_names.h"

namespace illumtrace::cli {

std::string ColumnLetters(int column) {
  std::string letters;
  // No letter means zero, hence rest - 1: column 25 is Z, 26 is AA.
  for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (rest - 1) % 26));
  return letters;
}

std::string CellName(int row, int column) {
  return ColumnLetters(column) + std::to_string(row + 1);
}

}  // namespace illumtrace::cli
