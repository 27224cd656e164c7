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

void ConvertInputSheet(SimulationModel& m, const InputGrid& grid) {
  for (const ParameterCell& cell : kParameterCells) {
    const char* text = grid.cell[cell.row][cell.column];
    if (cell.conversion == Conversion::kReal) {
      m.*cell.realField = ReadSheetReal(text);
    } else {
      const int32_t value = ReadSheetInteger(text);
      m.*cell.integerField = cell.cap > 0 && value > cell.cap ? cell.cap : value;
    }
  }
  for (int s = 0; s <= m.NSURF; ++s) {
    const int row = kSourceRow + s;
    for (const SurfaceColumn& column : kSurfaceColumns) {
      const char* text = grid.cell[row][column.column];
      if (column.conversion == Conversion::kReal)
        (m.*column.realField)[s] = ReadSheetReal(text);
      else
        (m.*column.integerField)[s] = ReadSheetInteger(text);
    }
    for (int k = 0; k < m.NSET; ++k)
      m.RIDX[k][s] = ReadSheetReal(grid.cell[row][kFirstIndexColumn + k]);
  }
}

void ReadInputSheet(SimulationModel& m, const char* path) {
  // 288000 bytes: kept off the call stack.
  const auto grid = std::make_unique<InputGrid>();
  ReadSheetGrid(path, *grid);
  ConvertInputSheet(m, *grid);
}

}  // namespace illumtrace
