/*
 * Describes a cell chosen for varying by looking up its place in the tables of the reader's cell
 * map, with the model supplying the sheet's counts, surface types and values. ReadVariedCell first
 * asks whether the reader converts the cell at all, then either throws with the reason or gathers
 * meaning, unit and value. The three lookups treat whatever is neither a parameter nor a surface
 * column as an index column, so they hold only for cells that passed that check.
 */
#include "cli/reading/variants/varied_cell.h"

#include <optional>

#include "cli/reading/sheets/surface_cells.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

// Why the reader never reads the cell, for a sheet whose counts the model holds.
std::string WhyNeverRead(const CellPlace& place, const SimulationModel& m) {
  if (place.row >= kSheetRows || place.column >= kSheetColumns)
    return "it lies outside the reader's 120 rows and 30 columns (A1 to AD120)";
  // Column 0 is left out here, so a cell there gets the label answer even beside the surface
  // table.
  if (place.row >= kSourceRow && place.column >= 1) {
    // The row is tested before the column, so a cell beyond both limits is explained by NSURF.
    // Rows count from 0 in the model and from 1 in the message, hence the + 1.
    if (place.row > LastSurfaceRow(m))
      return "NSURF = " + std::to_string(m.NSURF) +
             (m.NSURF >= 0
                  ? " ends the surface table at row " + std::to_string(LastSurfaceRow(m) + 1)
                  : " reads no surface row");
    return "NSET = " + std::to_string(m.NSET) +
           (m.NSET > 0 ? " ends the index columns at " + ColumnLetters(LastIndexColumn(m))
                       : " reads no index column");
  }
  return "it is free for labels";
}

std::string SurfaceName(int s) {
  return s == 0 ? "the source row" : "surface " + std::to_string(s);
}

// What the reader takes from a cell it reads.
std::string CellMeaning(const CellPlace& place) {
  // Parameter cells must be tried first: they match on row and column, while a surface column
  // matches on the column alone and would claim a parameter cell above the table.
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.row == place.row && cell.column == place.column)
      return cell.name;
  }
  const int s = place.row - kSourceRow;
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == place.column)
      return std::string(column.name) + " of " + SurfaceName(s);
  }
  // Indices count from 1 in the text: the column after kFirstIndexColumn is "index 2", though
  // CellValue reads it from RIDX[1].
  return "index " + std::to_string(place.column - kFirstIndexColumn + 1) + " of " + SurfaceName(s);
}

// The unit of a cell the reader reads, and the value it reads from the sheet.
std::string CellUnit(const CellPlace& place, const SimulationModel& m) {
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.row == place.row && cell.column == place.column)
      return cell.unit;
  }
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == place.column)
      return SurfaceCellUnit(m, place.row - kSourceRow, column.name);
  }
  return "";
}

double CellValue(const CellPlace& place, const SimulationModel& m) {
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.row == place.row && cell.column == place.column)
      return ParameterValue(m, cell);
  }
  const int s = place.row - kSourceRow;
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == place.column)
      return SurfaceValue(m, column, s);
  }
  return m.RIDX[place.column - kFirstIndexColumn][s];
}

}  // namespace

VariedCell ReadVariedCell(const CellPlace& place, const std::string& name,
                          const SimulationModel& m) {
  // No conversion means that the reader skips the cell. The check guards CellValue as well, which
  // would otherwise index RIDX with a place outside the table.
  const std::optional<Conversion> conversion = CellConversion(m, place.row, place.column);
  if (!conversion)
    throw CommandError(name + " is never read for this sheet: " + WhyNeverRead(place, m));
  return {place, name, CellMeaning(place), CellUnit(place, m), CellValue(place, m), *conversion};
}

std::string IneffectiveCellWarning(const VariedCell& cell, const SimulationModel& m) {
  const int s = cell.place.row - kSourceRow;
  // Above the source row or in column 0 there is no surface cell to judge, so no warning is given.
  if (s < 0 || cell.place.column < 1)
    return "";
  // Index columns are judged by whether the surface refracts, the other columns by whether the
  // surface's type gives them a meaning.
  if (cell.place.column >= kFirstIndexColumn) {
    if (IndicesTakeEffect(m, s))
      return "";
    return cell.name + " (" + cell.meaning +
           ") changes nothing: neither this surface nor the next refracts";
  }
  for (const SurfaceColumn& column : kSurfaceColumns) {
    // A null meaning says that this surface's type does not use the column.
    if (column.column == cell.place.column && SurfaceCellMeaning(m, s, column.name) == nullptr)
      return cell.name + " (" + cell.meaning + ") changes nothing for this surface's type";
  }
  return "";
}

}  // namespace illumtrace::cli
