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

}  // namespace illumtrace
