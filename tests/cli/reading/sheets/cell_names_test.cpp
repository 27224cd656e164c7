/*
 * Turns zero-based row and column indices into spreadsheet names: column 26 becomes AA and row 119
 * becomes 120.
 */
#include "cli/reading/sheets/cell_names.h"

#include <gtest/gtest.h>

namespace illumtrace::cli {
namespace {

TEST(CellNames, NameCellsAsASpreadsheetDoes) {
  EXPECT_EQ(CellName(2, 2), "C3");
  EXPECT_EQ(CellName(19, 25), "Z20");
  EXPECT_EQ(CellName(119, 26), "AA120");
  EXPECT_EQ(ColumnLetters(29), "AD");
}

}  // namespace
}  // namespace illumtrace::cli
