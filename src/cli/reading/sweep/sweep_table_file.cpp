#include "cli/reading/sweep/sweep_table_file.h"

#include <algorithm>

#include "cli/shared/csv_rows.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"

namespace illumtrace::cli {

namespace {

constexpr ReadLimit kSweepTableLimit{1 << 30, "1 GB, more than a sweep of a million variants writes"};

}  // namespace

SweepTable ReadSweepTable(const std::string& folder, const std::string& sheet,
                          const SimulationModel& m) {
  const std::string path = folder + "/sweep.csv";
  const std::string what = "the sweep's table " + path;
  const auto rows = CsvRows(ReadFileBytes(path, "sweep's table", kSweepTableLimit));
  if (rows.empty() || rows[0].empty() || rows[0][0] != "variant")
    throw CommandError(what + " does not start with the heading 'variant'");
  const std::vector<std::string>& heading = rows[0];
  size_t firstFigure = 1;
  while (firstFigure < heading.size() && FindMeritFigure(heading[firstFigure]) == nullptr)
    ++firstFigure;
  const size_t cellCount = firstFigure - 1;
  if (cellCount < 1 || cellCount > 2)
    throw CommandError(what + " names " + std::to_string(cellCount) +
                       " swept cells before its figures; a sweep has one or two");
  SweepTable table;
  table.plan.sheet = sheet;
  bool withTarget = false;
  for (size_t c = firstFigure; c < heading.size(); ++c) {
    const MeritFigure* figure = FindMeritFigure(heading[c]);
    if (figure == nullptr)
      throw CommandError(what + " has a column '" + heading[c] + "' that is no figure of merit");
    withTarget = withTarget || figure->needsTarget;
  }
  for (size_t c = firstFigure; c < heading.size(); ++c)
    table.figures.columns.push_back(FindMeritFigure(heading[c]));
  // The sweep's own default: the share on the target, or the ratio.
  const std::string plotted = withTarget ? "target.efficiency" : "ratio";
  table.figures.plotted = std::min(table.figures.IndexOf(plotted), table.figures.columns.size() - 1);
  for (size_t c = 0; c < cellCount; ++c) {
    const std::optional<CellPlace> place = ParseCellName(heading[1 + c]);
    if (!place)
      throw CommandError(what + " heads a column '" + heading[1 + c] + "', which is no cell");
    SweptCell cell;
    static_cast<VariedCell&>(cell) = ReadVariedCell(*place, heading[1 + c], m);
    table.plan.cells.push_back(cell);
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    if (row.size() != heading.size())
      throw CommandError(what + ": line " + std::to_string(r + 1) + " has " +
                         std::to_string(row.size()) + " fields, not " +
                         std::to_string(heading.size()));
    for (size_t c = 0; c < cellCount; ++c) {
      SweptCell& cell = table.plan.cells[c];
      if (std::find(cell.texts.begin(), cell.texts.end(), row[1 + c]) == cell.texts.end()) {
        cell.texts.push_back(row[1 + c]);
        cell.values.push_back(CsvNumber(row[1 + c], what));
      }
    }
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& row = rows[r];
    SweepRow sweepRow;
    // The variant's place in the grid of the values read.
    int64_t variant = 0;
    for (size_t c = 0; c < cellCount; ++c) {
      const SweptCell& cell = table.plan.cells[c];
      const auto index = std::find(cell.texts.begin(), cell.texts.end(), row[1 + c]) - cell.texts.begin();
      variant = variant * static_cast<int64_t>(cell.values.size()) + index;
    }
    sweepRow.variant = variant;
    for (size_t c = firstFigure; c < row.size(); ++c)
      sweepRow.figures.push_back(CsvNumber(row[c], what));
    table.rows.push_back(std::move(sweepRow));
  }
  return table;
}

}  // namespace illumtrace::cli
