/*
 * Rebuilds a sweep's plan, figure columns and rows from its CSV table. ReadVariantTable reads the
 * file, and the code here then goes over the rows twice: first to collect each cell's distinct
 * values, then to turn each row's cell texts into one variant number. The second pass needs the
 * first to be complete, because the count of a cell's values is a factor in that number.
 */
#include "cli/reading/sweep/sweep_table_file.h"

#include <algorithm>

#include "cli/reading/variants/variant_table_file.h"
#include "cli/shared/csv_rows.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

SweepTable ReadSweepTable(const std::string& folder, const std::string& sheet,
                          const SimulationModel& m, const std::optional<Rectangle>& target,
                          const std::optional<Cone>& cone) {
  const VariantTableFile file =
      ReadVariantTable(folder + "/sweep.csv", "sweep's table", "variant", {}, m);
  if (file.cells.empty() || file.cells.size() > 2 || file.figures.empty())
    throw CommandError(file.what + " sweeps " + std::to_string(file.cells.size()) +
                       " cells; a sweep's table has one or two, then its figures");
  SweepTable table;
  table.plan.sheet = sheet;
  table.figures.columns = file.figures;
  if (file.sources.target)
    table.figures.target = target;
  if (file.sources.cone)
    table.figures.cone = cone;
  // The sweep's own default: the share on the target, or the ratio.
  const std::string plotted = file.sources.target ? "target.efficiency" : "ratio";
  // An index past the last column is capped to the last one. The check above for empty figures
  // keeps the size minus 1 from wrapping around.
  table.figures.plotted = std::min(table.figures.IndexOf(plotted), file.figures.size() - 1);
  const size_t cellCount = file.cells.size();
  for (const VariedCell& varied : file.cells) {
    SweptCell cell;
    // Only the VariedCell part is copied; values and texts start empty and are filled from the
    // rows below.
    static_cast<VariedCell&>(cell) = varied;
    table.plan.cells.push_back(cell);
  }
  // Each cell's values in the order they first come: the sweep's own order.
  for (const VariantTableRow& row : file.rows) {
    for (size_t c = 0; c < cellCount; ++c) {
      SweptCell& cell = table.plan.cells[c];
      // Values are told apart by their text, so 1 and 1.0 would count as two. Texts and values
      // grow together, so an index into one fits the other.
      if (std::find(cell.texts.begin(), cell.texts.end(), row.cells[c]) == cell.texts.end()) {
        cell.texts.push_back(row.cells[c]);
        cell.values.push_back(CsvNumber(row.cells[c], file.what));
      }
    }
  }
  for (const VariantTableRow& row : file.rows) {
    SweepRow sweepRow;
    // The variant's place in the grid of the values read, the first cell's
    // values changing slowest.
    for (size_t c = 0; c < cellCount; ++c) {
      const SweptCell& cell = table.plan.cells[c];
      const auto index =
          std::find(cell.texts.begin(), cell.texts.end(), row.cells[c]) - cell.texts.begin();
      // Needs variant to start at 0. With 3 values in the second cell, a row at indexes 1 and 2
      // gets 0 + 1 = 1, then 1 * 3 + 2 = 5.
      sweepRow.variant = sweepRow.variant * static_cast<int64_t>(cell.values.size()) + index;
    }
    sweepRow.figures = row.figures;
    sweepRow.censored = row.censored;
    table.rows.push_back(std::move(sweepRow));
  }
  return table;
}

}  // namespace illumtrace::cli
