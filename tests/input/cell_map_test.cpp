#include "input/cell_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>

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

// The cells the reader converts follow the counts: surface rows up to NSURF,
// index columns up to NSET; everything else is free for labels.
TEST(CellMap, NamesTheCellsTheReaderConverts) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 2;
  m->NSET = 3;
  struct Case {
    int row;
    int column;
    std::optional<Conversion> conversion;
  };
  const Case cases[] = {
      {2, 2, Conversion::kReal},     {4, 2, Conversion::kInteger}, {12, 3, Conversion::kInteger},
      {14, 1, Conversion::kInteger}, {2, 3, std::nullopt},         {13, 2, std::nullopt},
      {19, 0, std::nullopt},         {19, 2, Conversion::kReal},   {20, 5, Conversion::kInteger},
      {21, 10, Conversion::kReal},   {21, 11, std::nullopt},       {22, 2, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellConversion(*m, c.row, c.column), c.conversion) << c.row << ", " << c.column;
  m->NSURF = -1;
  m->NSET = 0;
  EXPECT_EQ(LastSurfaceRow(*m), kSourceRow - 1);
  EXPECT_EQ(CellConversion(*m, kSourceRow, 2), std::nullopt);
  m->NSURF = 0;
  EXPECT_EQ(CellConversion(*m, kSourceRow, 7), Conversion::kReal);
  EXPECT_EQ(CellConversion(*m, kSourceRow, kFirstIndexColumn), std::nullopt);
}

}  // namespace
}  // namespace illumtrace
