/*
 * Searches the cell tables by name and works out, from the counts in the model, which sheet cells
 * are converted and how. The value getters follow whichever member pointer the conversion selects,
 * since the other one is null.
 */
#include "input/cell_map.h"

namespace illumtrace {

const ParameterCell* FindParameterCell(std::string_view name) {
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.name == name)
      return &cell;
  }
  return nullptr;
}

const SurfaceColumn* FindSurfaceColumn(std::string_view name) {
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.name == name)
      return &column;
  }
  return nullptr;
}

double ParameterValue(const SimulationModel& m, const ParameterCell& cell) {
  return cell.conversion == Conversion::kInteger ? m.*cell.integerField : m.*cell.realField;
}

double SurfaceValue(const SimulationModel& m, const SurfaceColumn& column, int s) {
  return column.conversion == Conversion::kInteger ? (m.*column.integerField)[s]
                                                   : (m.*column.realField)[s];
}

int LastSurfaceRow(const SimulationModel& m) {
  // NSURF 3 gives row 22; a negative count gives 18, just above the source row, so the range is
  // empty.
  return kSourceRow + (m.NSURF < 0 ? -1 : m.NSURF);
}

int LastIndexColumn(const SimulationModel& m) {
  // NSET 2 gives column 9; NSET 0 gives 7, the last surface column.
  return kFirstIndexColumn - 1 + (m.NSET < 0 ? 0 : m.NSET);
}

std::optional<Conversion> CellConversion(const SimulationModel& m, int row, int column) {
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.row == row && cell.column == column)
      return cell.conversion;
  }
  if (row < kSourceRow || row > LastSurfaceRow(m) || column < 1 || column > LastIndexColumn(m))
    return std::nullopt;
  for (const SurfaceColumn& surfaceColumn : kSurfaceColumns) {
    if (surfaceColumn.column == column)
      return surfaceColumn.conversion;
  }
  return Conversion::kReal;  // a refractive index
}

}  // namespace illumtrace
