/*
 * Reads sheets with ReadSheetGridNotingOverflow and checks both of its results: the grid, which
 * must equal byte for byte what ReadSheetGrid makes of the same bytes, and the notes on text that
 * the grid could not keep.
 */
#include "cli/reading/sheets/grid_overflow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "cli/cli_test_support.h"

namespace illumtrace::cli {
namespace {

TEST(ReadSheetGridNotingOverflow, FillsTheGridAsTheReaderDoes) {
  // The fixed seed gives the same bytes on every run, so a mismatch can be reproduced.
  std::mt19937 random(20240611);
  std::string bytes(200000, '\0');
  for (char& byte : bytes) {
    // TAB, LF and CR each get at least one draw in 16, so the input has many cell and line ends,
    // CRs without an LF among them.
    const unsigned r = random() % 16;
    byte = r == 0 ? '\t' : r == 1 ? '\n' : r == 2 ? '\r' : static_cast<char>(random() & 0xFF);
  }
  testing::TempFolder folder;
  const std::string path = folder / "IN_FM.txt";
  testing::WriteFile(path, bytes);
  const auto server = std::make_unique<InputGrid>();
  const auto checker = std::make_unique<InputGrid>();
  ReadSheetGrid(path.c_str(), *server);
  ReadSheetGridNotingOverflow(bytes, *checker);
  EXPECT_EQ(std::memcmp(server.get(), checker.get(), sizeof(InputGrid)), 0);
}

TEST(ReadSheetGridNotingOverflow, NotesCutCellsAndNumbersBeyondTheGrid) {
  // The 79 spaces fill what a cell keeps, so the number starts at byte 80 and is cut off.
  const std::string longText = std::string(79, ' ') + "1.5";
  std::string sheet = "a\t" + longText + "\r\n";
  sheet += std::string(29, '\t') + "AD1\tnote\t7\t8\n";  // AE2 is a label, AF2 and AG2 numbers
  for (int row = 2; row < 125; ++row) sheet += "\n";
  sheet += "\t0.25\t" + std::string(100, 'x');  // B126, then C126 without a line end
  const auto grid = std::make_unique<InputGrid>();
  const GridOverflow overflow = ReadSheetGridNotingOverflow(sheet, *grid);

  ASSERT_EQ(overflow.overlongCells.size(), 1u);
  EXPECT_EQ(overflow.overlongCells[0].row, 0);
  EXPECT_EQ(overflow.overlongCells[0].column, 1);
  EXPECT_EQ(overflow.overlongCells[0].bytes, 82);
  EXPECT_EQ(overflow.overlongCells[0].text, longText);
  EXPECT_EQ(std::string(grid->cell[0][1]), std::string(79, ' '));
  EXPECT_STREQ(grid->cell[1][29], "AD1");

  EXPECT_EQ(overflow.beyondLastColumn.cells, 2);
  EXPECT_EQ(overflow.beyondLastColumn.row, 1);
  EXPECT_EQ(overflow.beyondLastColumn.column, 31);
  EXPECT_EQ(overflow.beyondLastColumn.text, "7");
  EXPECT_EQ(overflow.beyondLastRow.cells, 1);
  EXPECT_EQ(overflow.beyondLastRow.row, 125);
  EXPECT_EQ(overflow.beyondLastRow.column, 1);
  EXPECT_EQ(overflow.beyondLastRow.text, "0.25");
}

}  // namespace
}  // namespace illumtrace::cli
