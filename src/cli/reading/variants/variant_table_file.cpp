/*
 * Reads a table of variants back from CSV in two passes: the heading is sorted into varied cells,
 * figures of merit with their bounds, and trailing columns, and then each row is split by those
 * columns. The order of the columns carries the meaning, so a cell that follows a figure is
 * refused.
 */
#include "cli/reading/variants/variant_table_file.h"

#include <algorithm>

#include "cli/shared/csv_rows.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/file_text.h"

namespace illumtrace::cli {

namespace {

constexpr ReadLimit kVariantTableLimit{1 << 30, "1 GB, more than a million variants write"};

}  // namespace

VariantTableFile ReadVariantTable(const std::string& path, const char* what,
                                  const std::string& firstHeading,
                                  const std::vector<std::string>& trailing,
                                  const SimulationModel& m) {
  VariantTableFile table;
  table.what = std::string("the ") + what + " " + path;
  std::vector<std::vector<std::string>> rows =
      CsvRows(ReadFileBytes(path, what, kVariantTableLimit));
  // The width is tested before the trailing headings are compared from the end, which keeps that
  // comparison inside the row: two trailing headings need a row of at least three fields.
  if (rows.empty() || rows[0].size() < 1 + trailing.size() || rows[0][0] != firstHeading ||
      !std::equal(trailing.begin(), trailing.end(), rows[0].end() - trailing.size()))
    throw CommandError(table.what + " does not start with the heading '" + firstHeading +
                       "' and end as its command writes it");
  const std::vector<std::string>& heading = rows[0];
  const size_t end = heading.size() - trailing.size();
  size_t column = 1;
  // The first heading that names a figure of merit ends the cells; a heading is tried as a figure
  // before it is parsed as a cell.
  for (; column < end && FindMeritFigure(heading[column]) == nullptr; ++column) {
    const std::optional<CellPlace> place = ParseCellName(heading[column]);
    if (!place)
      throw CommandError(table.what + " heads a column '" + heading[column] +
                         "', which is neither a cell nor a figure of merit");
    table.cells.push_back(ReadVariedCell(*place, heading[column], m));
  }
  // Each figure's column, and the column of its bound where it has one.
  std::vector<std::pair<size_t, size_t>> figureColumns;
  for (; column < end; ++column) {
    const MeritFigure* figure = FindMeritFigure(heading[column]);
    if (figure == nullptr)
      throw CommandError(table.what + " has a column '" + heading[column] +
                         "' that is no figure of merit");
    table.figures.push_back(figure);
    // A source is needed for the whole table as soon as one of its figures needs it.
    table.sources.target = table.sources.target || figure->needsTarget;
    table.sources.cone = table.sources.cone || figure->needs == FigureNeeds::kCone;
    table.sources.sheet = table.sources.sheet || figure->needs == FigureNeeds::kSheet;
    table.sources.lensArray = table.sources.lensArray || figure->needs == FigureNeeds::kLensArray;
    const bool bounded =
        column + 1 < end &&
        heading[column + 1] == std::string(figure->key) + std::string(kBoundColumnSuffix);
    // 0 stands for no bound, as column 0 holds the first heading. With two cells, a bounded figure
    // and a plain one, the pairs are (3, 4) and (5, 0).
    figureColumns.emplace_back(column, bounded ? column + 1 : 0);
    if (bounded)
      ++column;
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string>& fields = rows[r];
    if (fields.size() != heading.size())
      throw CommandError(table.what + ": line " + std::to_string(r + 1) + " has " +
                         std::to_string(fields.size()) + " fields, not " +
                         std::to_string(heading.size()));
    VariantTableRow& row = table.rows.emplace_back();
    row.cells.assign(fields.begin() + 1, fields.begin() + 1 + table.cells.size());
    for (const auto& [value, bound] : figureColumns) {
      row.figures.push_back(CsvNumber(fields[value], table.what));
      // Kept apart from the value, which is read as a number either way.
      row.censored.push_back(bound != 0 && fields[bound] == kAtLeastWord);
    }
    row.trailing.assign(fields.begin() + end, fields.end());
  }
  return table;
}

}  // namespace illumtrace::cli
