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
  if (rows.empty() || rows[0].size() < 1 + trailing.size() || rows[0][0] != firstHeading ||
      !std::equal(trailing.begin(), trailing.end(), rows[0].end() - trailing.size()))
    throw CommandError(table.what + " does not start with the heading '" + firstHeading +
                       "' and end as its command writes it");
  const std::vector<std::string>& heading = rows[0];
  const size_t end = heading.size() - trailing.size();
  size_t column = 1;
  for (; column < end && FindMeritFigure(heading[column]) == nullptr; ++column) {
    const std::optional<CellPlace> place = ParseCellName(heading[column]);
    if (!place)
      throw CommandError(table.what + " heads a column '" + heading[column] +
                         "', which is neither a cell nor a figure of merit");
    table.cells.push_back(ReadVariedCell(*place, heading[column], m));
  }
  for (; column < end; ++column) {
    const MeritFigure* figure = FindMeritFigure(heading[column]);
    if (figure == nullptr)
      throw CommandError(table.what + " has a column '" + heading[column] +
                         "' that is no figure of merit");
    table.figures.push_back(figure);
    table.withTarget = table.withTarget || figure->needsTarget;
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() != heading.size())
      throw CommandError(table.what + ": line " + std::to_string(r + 1) + " has " +
                         std::to_string(rows[r].size()) + " fields, not " +
                         std::to_string(heading.size()));
  }
  rows.erase(rows.begin());
  table.rows = std::move(rows);
  return table;
}

}  // namespace illumtrace::cli
