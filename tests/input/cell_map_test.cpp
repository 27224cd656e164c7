#include "input/cell_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "input/read_input_sheet.h"

namespace illumtrace {
namespace {

void Put(InputGrid& grid, int row, int column, double value) {
  std::snprintf(grid.cell[row][column], kCellBytes, "%g", value);
}

// A distinct value put where the map says comes out of the reader in the field
// the map names, so the checker that reads the same table names the cells the
// server reads.
TEST(CellMap, DrivesTheReader) {
  const auto grid = std::make_unique<InputGrid>();
  double value = 2;  // NSURF and NSET get 14 and 15, below their caps
  for (const ParameterCell& cell : kParameterCells) Put(*grid, cell.row, cell.column, value++);
  for (int s = 0; s <= 14; ++s) {
    for (const SurfaceColumn& column : kSurfaceColumns)
      Put(*grid, kSourceRow + s, column.column, 100 * s + column.column);
    for (int k = 0; k < 15; ++k) Put(*grid, kSourceRow + s, kFirstIndexColumn + k, 1 + 0.01 * k);
  }
  const auto m = std::make_unique<SimulationModel>();
  ConvertInputSheet(*m, *grid);

  value = 2;
  for (const ParameterCell& cell : kParameterCells)
    EXPECT_EQ(ParameterValue(*m, cell), value++) << cell.name;
  EXPECT_EQ(m->NSURF, 14);
  EXPECT_EQ(m->NSET, 15);
  for (int s = 0; s <= 14; ++s) {
    for (const SurfaceColumn& column : kSurfaceColumns)
      EXPECT_EQ(SurfaceValue(*m, column, s), 100 * s + column.column) << column.name << s;
    EXPECT_EQ(m->RIDX[14][s], 1.14);
  }
}

TEST(CellMap, CapsTheCounts) {
  const auto grid = std::make_unique<InputGrid>();
  Put(*grid, FindParameterCell("NSURF")->row, FindParameterCell("NSURF")->column, 150);
  Put(*grid, FindParameterCell("NSET")->row, FindParameterCell("NSET")->column, 25);
  const auto m = std::make_unique<SimulationModel>();
  ConvertInputSheet(*m, *grid);
  EXPECT_EQ(m->NSURF, kMaxSurfaces);
  EXPECT_EQ(m->NSET, kMaxIndexColumns);
  EXPECT_EQ(FindParameterCell("NO_SUCH_CELL"), nullptr);
}

}  // namespace
}  // namespace illumtrace
