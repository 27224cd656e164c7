/*
 * Turns a place in the sheet into a description of what the reader takes from it. ReadCellAt asks
 * CellConversion first and gives nothing where there is no conversion. The helpers rely on that
 * check: they try the parameter table, then the surface columns, and treat whatever is left as an
 * index column. CellsReadFor puts its candidate places through ReadCellAt too, so the list and a
 * single lookup agree.
 */
#include "cli/reading/sheets/read_cells.h"

#include "cli/reading/sheets/surface_cells.h"
#include "cli/reading/sheets/surface_names.h"

namespace illumtrace::cli {

namespace {

const ParameterCell* ParameterAt(const CellPlace& place) {
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.row == place.row && cell.column == place.column)
      return &cell;
  }
  return nullptr;
}

const SurfaceColumn* SurfaceColumnAt(const CellPlace& place) {
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == place.column)
      return &column;
  }
  return nullptr;
}

// "surface 3 (Array 1 back)", "the source row (Lamp)".
std::string NamedSurface(int s, const InputGrid* grid) {
  const std::string name = grid != nullptr ? SurfaceName(*grid, s) : "";
  return (s == 0 ? "the source row" : "surface " + std::to_string(s)) +
         (name.empty() ? "" : " (" + name + ")");
}

std::string CellMeaning(const CellPlace& place, const SimulationModel& m, const InputGrid* grid) {
  if (const ParameterCell* parameter = ParameterAt(place))
    return parameter->name;
  // Counted from the source row, so s is 0 there and 3 for the row of surface 3.
  const int s = place.row - kSourceRow;
  if (const SurfaceColumn* column = SurfaceColumnAt(place)) {
    const std::string name = std::string(column->name) + " of " + NamedSurface(s, grid);
    const bool used = SurfaceCellMeaning(m, s, column->name) != nullptr;
    // DIST spans two surfaces, so it is worded by where it leads, and without a next surface it
    // has no use.
    if (column->name == std::string_view("DIST"))
      return used ? name + " to surface " + std::to_string(s + 1)
                  : name + ", unused after the last surface";
    return used ? name : name + ", unused by its type";
  }
  return "index " + std::to_string(place.column - kFirstIndexColumn + 1) + " behind " +
         NamedSurface(s, grid);
}

std::string CellUnit(const CellPlace& place, const SimulationModel& m) {
  if (const ParameterCell* parameter = ParameterAt(place))
    return parameter->unit;
  if (const SurfaceColumn* column = SurfaceColumnAt(place))
    return SurfaceCellUnit(m, place.row - kSourceRow, column->name);
  return "";
}

double CellValue(const CellPlace& place, const SimulationModel& m) {
  if (const ParameterCell* parameter = ParameterAt(place))
    return ParameterValue(m, *parameter);
  const int s = place.row - kSourceRow;
  if (const SurfaceColumn* column = SurfaceColumnAt(place))
    return SurfaceValue(m, *column, s);
  // The pass comes first and the surface second. Column I (8) gives pass 0; a column left of it
  // would give a negative subscript, which the conversion check in ReadCellAt has to rule out.
  return m.RIDX[place.column - kFirstIndexColumn][s];
}

}  // namespace

std::optional<ReadCell> ReadCellAt(const CellPlace& place, const SimulationModel& m,
                                   const InputGrid* grid) {
  const std::optional<Conversion> conversion = CellConversion(m, place.row, place.column);
  if (!conversion)
    return std::nullopt;
  const ParameterCell* parameter = ParameterAt(place);
  const SurfaceColumn* column = SurfaceColumnAt(place);
  // DIST gets no extra words, since its meaning already names the surface it leads to. A column
  // that the surface's type does not use gives null, which must become "" below because a
  // std::string cannot be built from a null pointer.
  const char* about = parameter != nullptr ? parameter->meaning
                      : column != nullptr && column->name != std::string_view("DIST")
                          ? SurfaceCellMeaning(m, place.row - kSourceRow, column->name)
                          : nullptr;
  return ReadCell{place,
                  CellName(place.row, place.column),
                  CellMeaning(place, m, grid),
                  about != nullptr ? about : "",
                  CellUnit(place, m),
                  CellValue(place, m),
                  *conversion};
}

std::vector<ReadCell> CellsReadFor(const SheetReading& sheet) {
  const SimulationModel& m = *sheet.model;
  std::vector<CellPlace> places;
  for (const ParameterCell& cell : kParameterCells) places.push_back({cell.row, cell.column});
  // These are only candidates: a place the reader does not convert drops out in the loop below.
  // Column A, which holds the names, is not tried.
  for (int row = kSourceRow; row <= LastSurfaceRow(m); ++row) {
    for (int column = 1; column <= LastIndexColumn(m); ++column) places.push_back({row, column});
  }
  std::vector<ReadCell> cells;
  for (const CellPlace& place : places) {
    if (std::optional<ReadCell> cell = ReadCellAt(place, m, sheet.grid.get()))
      cells.push_back(std::move(*cell));
  }
  return cells;
}

}  // namespace illumtrace::cli
