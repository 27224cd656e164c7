/*
 * Checks the two steps that put a swept value into a sheet: CellValueText writes the number as
 * text, and ReplaceCellText puts text into one cell of the sheet's bytes. Both results go back
 * through the server's reading functions, so the tests cover what the reader sees as well as the
 * bytes.
 */
#include "cli/reading/variants/cell_edit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>

#include "cli/cli_test_support.h"
#include "input/read_input_sheet.h"
#include "input/sheet_numbers.h"

namespace illumtrace::cli {
namespace {

using testing::TempFolder;
using testing::WriteFile;

// Goes through a file because ReadSheetGrid takes a path, not the sheet's text.
std::unique_ptr<InputGrid> GridOf(const std::string& sheet) {
  TempFolder folder;
  WriteFile(folder / "sheet.txt", sheet);
  auto grid = std::make_unique<InputGrid>();
  ReadSheetGrid((folder / "sheet.txt").c_str(), *grid);
  return grid;
}

TEST(CellEdit, ReplacesOneCellAndKeepsEveryOtherByte) {
  struct Case {
    const char* name;
    std::string sheet;
    int row;
    int column;
    std::string expected;
  };
  // Missing rows and cells are filled in with the sheet's own line ends and TABs; an empty sheet
  // has no style to follow and gets CR LF. The edited row gains no line end that it lacked, as
  // "a\r\nb\r\nNEW" shows.
  const Case cases[] = {
      {"a cell inside a CR LF line", "a\tb\tc\r\nd\te\r\n", 0, 1, "a\tNEW\tc\r\nd\te\r\n"},
      {"the last cell keeps the CR of its line end", "a\tb\r\nd\te\r\n", 1, 1,
       "a\tb\r\nd\tNEW\r\n"},
      {"an empty cell between two TABs", "a\t\tc\n", 0, 1, "a\tNEW\tc\n"},
      {"a cell past the end of its line gets TABs before the CR", "a\r\nb\r\n", 0, 3,
       "a\t\t\tNEW\r\nb\r\n"},
      {"a row past the last line, in the sheet's LF style", "a\nb\n", 3, 1, "a\nb\n\n\tNEW\n"},
      {"a row past a last line without a line end", "a\r\nb", 2, 0, "a\r\nb\r\nNEW"},
      {"the empty row after the last line end", "a\r\n", 1, 2, "a\r\n\t\tNEW\r\n"},
      {"an empty sheet", "", 1, 1, "\r\n\tNEW"},
      {"text after the number goes with it", "x\t12 mm\tlabel\r\n", 0, 1, "x\tNEW\tlabel\r\n"},
  };
  for (const Case& c : cases) {
    const std::string edited = ReplaceCellText(c.sheet, c.row, c.column, "NEW");
    EXPECT_EQ(edited, c.expected) << c.name;
    // The reader sees the new text in that cell and the old text in every other.
    const auto before = GridOf(c.sheet);
    const auto after = GridOf(edited);
    // Goes over the whole grid, including cells beyond the sheet's text, so a shifted row or
    // column shows up as well.
    for (int row = 0; row < kSheetRows; ++row) {
      for (int column = 0; column < kSheetColumns; ++column) {
        const bool swept = row == c.row && column == c.column;
        EXPECT_STREQ(after->cell[row][column], swept ? "NEW" : before->cell[row][column])
            << c.name << " at " << row << ", " << column;
      }
    }
  }
}

TEST(CellEdit, WritesValuesThatReadBackExactly) {
  // Hard cases for a round trip: a fraction with no finite decimal form, negative zero, and the
  // smallest and largest positive doubles.
  const double reals[] = {0.1,    0.2,  1.0 / 3,       -0.0,   1e-7,
                          2.5e-1, 1e21, 123456789.123, 5e-324, std::numeric_limits<double>::max()};
  for (const double value : reals) {
    const std::string text = CellValueText(value, Conversion::kReal);
    const double read = ReadSheetReal(text.c_str());
    // Compares bytes because == takes -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << text;
    EXPECT_LT(text.size(), static_cast<size_t>(kCellBytes));
  }
  // The short form is wanted: 17 significant digits would also read back exactly, but as
  // 0.10000000000000001.
  EXPECT_EQ(CellValueText(0.1, Conversion::kReal), "0.1");
  // A whole number is written in digits: "1e+05" would read as 1.
  for (const double value : {100000.0, -3.0, 2147483647.0, 0.0}) {
    const std::string text = CellValueText(value, Conversion::kInteger);
    EXPECT_EQ(ReadSheetInteger(text.c_str()), value) << text;
  }
  EXPECT_EQ(CellValueText(100000, Conversion::kInteger), "100000");
}

}  // namespace
}  // namespace illumtrace::cli
