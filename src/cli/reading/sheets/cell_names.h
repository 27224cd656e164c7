#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace illumtrace::cli {

// A cell named as a spreadsheet names it: column letters, then the row from 1
// ((2, 2), the reader's row 2 and column 2 counted from 0, is C3).
std::string CellName(int row, int column);

// A column's letters (8 is I).
std::string ColumnLetters(int column);

// A cell's row and column from 0, as the reader counts them.
struct CellPlace {
  int row;
  int column;
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// The place of a cell named as a spreadsheet names it: "C23" is (22, 2). Letters
// in either case; none for anything else (no letters, no row, row 0, or a name
// beyond column ZZZ or row 99999).
std::optional<CellPlace> ParseCellName(std::string_view name);

}  // namespace illumtrace::cli
