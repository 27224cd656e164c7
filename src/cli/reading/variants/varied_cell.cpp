/*
 * Turns a place on the sheet into a VariedCell or a one-line refusal, and then judges whether
 * varying that cell can change anything. ReadVariedCell asks ReadCellAt first and calls
 * WhyNeverRead only when that gives nothing. IneffectiveCellWarning takes a cell already read,
 * with the model that holds the sheet's counts and surfaces.
 */
#include "cli/reading/variants/varied_cell.h"

#include <optional>

#include "cli/reading/sheets/read_cells.h"
#include "cli/reading/sheets/surface_cells.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

// Why the reader never reads the cell, for a sheet whose counts the model holds.
std::string WhyNeverRead(const CellPlace& place, const SimulationModel& m) {
  if (place.row >= kSheetRows || place.column >= kSheetColumns)
    return "it lies outside the reader's 120 rows and 30 columns (A1 to AD120)";
  // Rows and columns count from 0, so column 0 is A and the messages add 1 to a row. NSURF is
  // tested first; a cell within the surface rows can then be unread only because of NSET.
  if (place.row >= kSourceRow && place.column >= 1) {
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

}  // namespace

VariedCell ReadVariedCell(const CellPlace& place, const std::string& name, const SimulationModel& m,
                          const InputGrid* grid) {
  const std::optional<ReadCell> cell = ReadCellAt(place, m, grid);
  if (!cell)
    throw CommandError(name + " is never read for this sheet: " + WhyNeverRead(place, m));
  return {place, name, cell->meaning, cell->unit, cell->value, cell->conversion};
}

std::string IneffectiveCellWarning(const VariedCell& cell, const SimulationModel& m) {
  // Surface index from 0 at kSourceRow; a negative one means a cell above the surface table, which
  // gets no warning.
  const int s = cell.place.row - kSourceRow;
  if (s < 0 || cell.place.column < 1)
    return "";
  if (cell.place.column >= kFirstIndexColumn) {
    if (IndicesTakeEffect(m, s))
      return "";
    return cell.name + " (" + cell.meaning +
           ") changes nothing: neither this surface nor the next refracts";
  }
  // A column missing from this table, or one the surface's type uses, falls through to the empty
  // result.
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == cell.place.column && SurfaceCellMeaning(m, s, column.name) == nullptr)
      return cell.name + " (" + cell.meaning + ") changes nothing for this surface's type";
  }
  return "";
}

}  // namespace illumtrace::cli
