#include "input/read_input_sheet.h"

#include <cstdio>
#include <memory>

#include "input/sheet_numbers.h"

namespace illumtrace {

void ReadSheetGrid(const char* path, InputGrid& grid) {
  std::FILE* sheet = std::fopen(path, "rb");
  if (sheet == nullptr)
    return;
  int row = 0;
  int column = 0;
  int position = 0;
  auto endCell = [&] {
    if (row < kSheetRows && column < kSheetColumns)
      grid.cell[row][column][position] = '\0';
  };
  for (int byte = std::fgetc(sheet); byte != EOF; byte = std::fgetc(sheet)) {
    if (byte == '\n') {
      endCell();
      if (row < kSheetRows)
        ++row;
      column = 0;
      position = 0;
    } else if (byte == '\t') {
      endCell();
      if (column < kSheetColumns)
        ++column;
      position = 0;
    } else if (byte == '\r') {
      continue;
    } else if (row < kSheetRows && column < kSheetColumns && position < kCellBytes - 1) {
      grid.cell[row][column][position++] = static_cast<char>(byte);
    }
  }
  std::fclose(sheet);
}

void ReadInputSheet(SimulationModel& m, const char* path) {
  // 288000 bytes: kept off the call stack.
  const auto grid = std::make_unique<InputGrid>();
  ReadSheetGrid(path, *grid);
  auto integer = [&](int row, int column) { return ReadSheetInteger(grid->cell[row][column]); };
  auto real = [&](int row, int column) { return ReadSheetReal(grid->cell[row][column]); };

  m.FAN_TH0 = real(2, 2);
  m.FAN_TH1 = real(3, 2);
  m.FAN_DENS = integer(4, 2);
  m.FAN_NTH = integer(5, 2);
  m.SRC_R = real(6, 2);
  m.SRC_L = real(7, 2);
  m.SRC_NPHI = integer(8, 2);
  m.SRC_NZ = integer(9, 2);
  m.BIN_XY = real(10, 2);
  m.BIN_UV = real(11, 2);
  m.P_I = integer(12, 2);
  m.P_J = integer(12, 3);

  // The two counts stand in column 1, unlike the other parameters.
  m.NSURF = integer(14, 1);
  if (m.NSURF > kMaxSurfaces)
    m.NSURF = kMaxSurfaces;
  m.NSET = integer(15, 1);
  if (m.NSET > kMaxIndexColumns)
    m.NSET = kMaxIndexColumns;

  // Surface rows from sheet row 19 (the source) on, index columns from column 8 on.
  for (int s = 0; s <= m.NSURF; ++s) {
    const int row = 19 + s;
    m.CURV[s] = real(row, 1);
    m.DIST[s] = real(row, 2);
    m.DECX[s] = real(row, 3);
    m.DECY[s] = real(row, 4);
    m.STYPE[s] = integer(row, 5);
    m.PAR1[s] = real(row, 6);
    m.PAR2[s] = real(row, 7);
    for (int k = 0; k < m.NSET; ++k) m.RIDX[k][s] = real(row, 8 + k);
  }
}

}  // namespace illumtrace
