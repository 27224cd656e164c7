#include "cli/sheet_layout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cli/sheet_reading.h"
#include "cli_test_support.h"

namespace illumtrace::cli {
namespace {

using testing::Cell;

double SurfaceField(const SimulationModel& m, const std::string& name, int s) {
  const std::map<std::string, double> fields{
      {"CURV", m.CURV[s]},   {"DIST", m.DIST[s]}, {"DECX", m.DECX[s]}, {"DECY", m.DECY[s]},
      {"STYPE", m.STYPE[s]}, {"PAR1", m.PAR1[s]}, {"PAR2", m.PAR2[s]},
  };
  return fields.at(name);
}

// check's cell map stands beside the server's reader: a distinct value put where
// the map says must come out of the reader in the field the map names.
TEST(SheetLayout, NamesTheCellsTheServerReads) {
  std::map<Cell, std::string> cells;
  int value = 2;  // NSURF and NSET get 14 and 15, below their caps
  for (const ParameterCell& cell : kParameterCells)
    cells[{cell.row, cell.column}] = std::to_string(value++);
  const int row = kSourceRow + 1;
  for (const SurfaceColumn& column : kSurfaceColumns)
    cells[{row, column.column}] = std::to_string(100 + column.column);
  cells[{row, kFirstIndexColumn + 1}] = "1.25";
  testing::TempFolder folder;
  testing::WriteFile(folder / "IN_FM.txt", testing::SheetText(cells));
  const SheetReading sheet = ReadSheet(folder / "IN_FM.txt");

  value = 2;
  for (const ParameterCell& cell : kParameterCells) {
    EXPECT_EQ(cell.value(*sheet.model), value++)
        << cell.name << " in " << cell.row << ", " << cell.column;
  }
  for (const SurfaceColumn& column : kSurfaceColumns)
    EXPECT_EQ(SurfaceField(*sheet.model, column.name, 1), 100 + column.column) << column.name;
  EXPECT_EQ(sheet.model->RIDX[1][1], 1.25);
  EXPECT_EQ(sheet.LastSurfaceRow(), kSourceRow + 14);
  EXPECT_EQ(sheet.LastReadColumn(), kFirstIndexColumn + 14);
}

TEST(SheetLayout, NamesCellsAsASpreadsheetDoes) {
  EXPECT_EQ(CellName(2, 2), "C3");
  EXPECT_EQ(CellName(19, 25), "Z20");
  EXPECT_EQ(CellName(119, 26), "AA120");
  EXPECT_EQ(ColumnLetters(29), "AD");
}

}  // namespace
}  // namespace illumtrace::cli
