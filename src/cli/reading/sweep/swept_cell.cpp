/*
 * Turns --cell options into swept cells with their values and texts. ParseCellRanges hands each
 * option to ParseCellRange, and SweepCell later ties a range to the sheet through ReadVariedCell
 * and fills it from RangeValues. A fault in the option's own text throws UsageError, while a value
 * that does not suit the cell throws CommandError, since that shows only once the sheet is known.
 */
#include "cli/reading/sweep/swept_cell.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>

#include "cli/reading/variants/cell_edit.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// Far more values than anyone traces, and few enough to hold in memory.
constexpr int kMaxSteps = 1000000;

[[noreturn]] void Refuse(std::string_view option, const std::string& problem) {
  throw UsageError("--cell '" + std::string(option) + "': " + problem);
}

// Prints the value with 15 significant digits and parses that text back, which drops the binary
// noise of the step arithmetic in the last digits.
double RoundedToFifteenDigits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  return *ParseNumberText<double>(text);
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
  // The name is rebuilt from the parsed place, not copied from the option, so later messages spell
  // a cell one way however it was typed.
  range.name = CellName(place->row, place->column);
  std::string_view values = option.substr(equals + 1);
  std::string_view parts[3];
  // The first two parts must end at a colon and the third takes all that is left. A further colon
  // therefore stays in STEPS: 10:40:4:2 leaves "4:2" to be parsed as the count.
  for (int part = 0; part < 3; ++part) {
    const size_t colon = part < 2 ? values.find(':') : values.size();
    if (colon == std::string_view::npos)
      Refuse(option, "expected CELL=FROM:TO:STEPS, e.g. C23=10:40:4");
    parts[part] = values.substr(0, colon);
    // For the last part colon equals the size of the view, and removing one more character than it
    // holds would be undefined.
    values.remove_prefix(std::min(colon + 1, values.size()));
  }
  const auto from = ParseNumberText<double>(parts[0]);
  const auto to = ParseNumberText<double>(parts[1]);
  const auto steps = ParseNumberText<int>(parts[2]);
  if (!steps)
    Refuse(option, "expected CELL=FROM:TO:STEPS, e.g. C23=10:40:4");
  if (!from || !to || !std::isfinite(*from) || !std::isfinite(*to))
    Refuse(option, "FROM and TO must be finite numbers");
  // A single step yields FROM alone, so a different TO would be dropped without a word.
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
  // Compares places, not texts, so two spellings of the same cell are caught too.
  if (ranges.size() == 2 && ranges[0].place == ranges[1].place)
    throw UsageError("--cell " + ranges[0].name + " is given twice");
  return ranges;
}

std::vector<double> RangeValues(const CellRange& range) {
  std::vector<double> values;
  for (int i = 0; i < range.steps; ++i) {
    // FROM is tested first, so a range of one step never reaches the division by steps - 1. For 10
    // to 40 in 4 steps the values are 10, 10 + 30 * 1 / 3 = 20, 30 and 40.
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

SweptCell SweepCell(const CellRange& range, const SimulationModel& m, const InputGrid* grid) {
  SweptCell cell{ReadVariedCell(range.place, range.name, m, grid), {}, {}};
  cell.values = RangeValues(range);
  for (const double value : cell.values) {
    // Steps in between can fail even when both ends are whole: 1 to 2 in 3 steps holds 1.5.
    if (cell.conversion == Conversion::kInteger &&
        (value != std::floor(value) || value < std::numeric_limits<int32_t>::min() ||
         value > std::numeric_limits<int32_t>::max()))
      throw CommandError(range.name + " (" + cell.meaning + ") is read as a whole number, and " +
                         ShortNumber(value, 17) + " is none");
    cell.texts.push_back(CellValueText(value, cell.conversion));
  }
  return cell;
}

}  // namespace illumtrace::cli
