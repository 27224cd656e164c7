#include "cli/reading/sweep/swept_cell.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "cli/reading/sheets/surface_cells.h"
#include "cli/reading/sweep/cell_edit.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// Far more values than anyone traces, and few enough to hold in memory.
constexpr int kMaxSteps = 1000000;

[[noreturn]] void Refuse(std::string_view option, const std::string& problem) {
  throw UsageError("--cell '" + std::string(option) + "': " + problem);
}

double RoundedToFifteenDigits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return *ParseNumberText<double>(text);
}

// Why the reader never reads the cell, for a sheet whose counts the model holds.
std::string WhyNeverRead(const CellPlace& place, const SimulationModel& m) {
  if (place.row >= kSheetRows || place.column >= kSheetColumns)
    return "it lies outside the reader's 120 rows and 30 columns (A1 to AD120)";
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

std::string SurfaceName(int s) {
  return s == 0 ? "the source row" : "surface " + std::to_string(s);
}

// What the reader takes from a cell it reads.
std::string CellMeaning(const CellPlace& place) {
  for (const ParameterCell& cell : kParameterCells) {
    if (cell.row == place.row && cell.column == place.column)
      return cell.name;
  }
  const int s = place.row - kSourceRow;
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == place.column)
      return std::string(column.name) + " of " + SurfaceName(s);
  }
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

CellRange ParseCellRange(std::string_view option) {
  const size_t equals = option.find('=');
  if (equals == std::string_view::npos)
    Refuse(option, "expected CELL=FROM:TO:STEPS, e.g. C23=10:40:4");
  CellRange range;
  const std::string_view name = option.substr(0, equals);
  const auto place = ParseCellName(name);
  if (!place)
    Refuse(option, "'" + std::string(name) + "' is no cell name such as C23");
  range.place = *place;
  range.name = CellName(place->row, place->column);
  std::string_view values = option.substr(equals + 1);
  std::string_view parts[3];
  for (int part = 0; part < 3; ++part) {
    const size_t colon = part < 2 ? values.find(':') : values.size();
    if (colon == std::string_view::npos)
      Refuse(option, "expected CELL=FROM:TO:STEPS, e.g. C23=10:40:4");
    parts[part] = values.substr(0, colon);
    values.remove_prefix(std::min(colon + 1, values.size()));
  }
  const auto from = ParseNumberText<double>(parts[0]);
  const auto to = ParseNumberText<double>(parts[1]);
  const auto steps = ParseNumberText<int>(parts[2]);
  if (!steps)
    Refuse(option, "expected CELL=FROM:TO:STEPS, e.g. C23=10:40:4");
  if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to))
    Refuse(option, "FROM and TO must be finite numbers");
  if (*steps < 1 || (*steps == 1 && *from != *to))
    Refuse(option, "STEPS must be at least 2 (or 1 when FROM equals TO)");
  if (*steps > kMaxSteps)
    Refuse(option, "STEPS must be at most " + std::to_string(kMaxSteps));
  range.from = *from;
  range.to = *to;
  range.steps = *steps;
  return range;
}

std::vector<CellRange> ParseCellRanges(const std::vector<std::string>& options) {
  if (options.empty())
    throw UsageError("missing --cell CELL=FROM:TO:STEPS");
  if (options.size() > 2)
    throw UsageError("at most two --cell options: one cell, or a grid of two");
  std::vector<CellRange> ranges;
  for (const std::string& option : options) ranges.push_back(ParseCellRange(option));
  if (ranges.size() == 2 && ranges[0].place == ranges[1].place)
    throw UsageError("--cell " + ranges[0].name + " is given twice");
  return ranges;
}

std::vector<double> RangeValues(const CellRange& range) {
  std::vector<double> values;
  for (int i = 0; i < range.steps; ++i) {
    if (i == 0)
      values.push_back(range.from);
    else if (i == range.steps - 1)
      values.push_back(range.to);
    else
      values.push_back(
          RoundedToFifteenDigits(range.from + (range.to - range.from) * i / (range.steps - 1)));
  }
  return values;
}

SweptCell SweepCell(const CellRange& range, const SimulationModel& m) {
  const std::optional<Conversion> conversion =
      CellConversion(m, range.place.row, range.place.column);
  if (!conversion)
    throw CommandError(range.name +
                       " is never read for this sheet: " + WhyNeverRead(range.place, m));
  SweptCell cell{range.place,
                 range.name,
                 CellMeaning(range.place),
                 CellUnit(range.place, m),
                 CellValue(range.place, m),
                 *conversion,
                 {},
                 {}};
  cell.values = RangeValues(range);
  for (const double value : cell.values) {
    if (cell.conversion == Conversion::kInteger &&
        (value != std::floor(value) || value < std::numeric_limits<int32_t>::min() ||
         value > std::numeric_limits<int32_t>::max()))
      throw CommandError(range.name + " (" + cell.meaning + ") is read as a whole number, and " +
                         ShortNumber(value, 17) + " is none");
    cell.texts.push_back(CellValueText(value, cell.conversion));
  }
  return cell;
}

std::string IneffectiveCellWarning(const SweptCell& cell, const SimulationModel& m) {
  const int s = cell.place.row - kSourceRow;
  if (s < 0 || cell.place.column < 1)
    return "";
  if (cell.place.column >= kFirstIndexColumn) {
    if (IndicesTakeEffect(m, s))
      return "";
    return cell.name + " (" + cell.meaning +
           ") changes nothing: neither this surface nor the next refracts";
  }
  for (const SurfaceColumn& column : kSurfaceColumns) {
    if (column.column == cell.place.column && SurfaceCellMeaning(m, s, column.name) == nullptr)
      return cell.name + " (" + cell.meaning + ") changes nothing for this surface's type";
  }
  return "";
}

}  // namespace illumtrace::cli
