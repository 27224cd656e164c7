/*
 * Turns the ranges to vary into a searchable space and its designs into sheets. PlanDesignSpace
 * reads each cell and clips its start; after that a design goes through Written, TextsOf and
 * VariantSheet in that order. Cells, start, designs and texts are parallel vectors, matched by
 * index.
 */
#include "cli/reading/optimize/design_space.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli/reading/variants/cell_edit.h"
#include "cli/shared/exit_status.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// Needs high above low, or the logarithm has no finite value. With a share of a
// hundred-thousandth, 20 to 50 gives 0.0003, whose logarithm of about -3.5 is floored to -4: a
// resolution of 0.0001.
double ResolutionOf(double low, double high) {
  return std::pow(10.0, std::floor(std::log10((high - low) * kResolutionShare)));
}

// The value at the nearest multiple of the resolution, as its decimal text
// reads back.
double RoundedTo(double value, double resolution) {
  // No decimals are left to print here: at a resolution of 100, 12345 becomes 123 times 100,
  // 12300.
  if (resolution >= 1)
    return std::round(value / resolution) * resolution;
  const int decimals = static_cast<int>(std::lround(-std::log10(resolution)));
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return std::strtod(text, nullptr);
}

}  // namespace

std::vector<double> DesignSpace::Written(const std::vector<double>& design) const {
  std::vector<double> written;
  for (size_t c = 0; c < cells.size(); ++c) {
    const SpaceCell& cell = cells[c];
    // The clamp comes after the rounding, which can step over a bound: from 0 to 2.345678 the
    // resolution is 0.00001, so the upper bound rounds to 2.34568 and is brought back to 2.345678.
    written.push_back(design[c] == cell.sheetValue
                          ? design[c]
                          : std::clamp(RoundedTo(design[c], cell.resolution), cell.low, cell.high));
  }
  return written;
}

std::vector<std::string> DesignSpace::TextsOf(const std::vector<double>& written) const {
  std::vector<std::string> texts;
  for (size_t c = 0; c < cells.size(); ++c)
    texts.push_back(CellValueText(written[c], cells[c].conversion));
  return texts;
}

std::string DesignSpace::VariantSheet(const std::vector<std::string>& texts) const {
  std::string variant = sheet;
  for (size_t c = 0; c < cells.size(); ++c)
    variant = ReplaceCellText(variant, cells[c].place.row, cells[c].place.column, texts[c]);
  return variant;
}

// Gives one sheet for the start and two for each cell, so seven for three cells. The bounds are
// put in after the rounding and so stay exact.
std::vector<std::string> DesignSpace::BoundSheets() const {
  const std::vector<double> written = Written(start);
  std::vector<std::string> sheets{VariantSheet(TextsOf(written))};
  for (size_t c = 0; c < cells.size(); ++c) {
    for (const double bound : {cells[c].low, cells[c].high}) {
      std::vector<double> design = written;
      design[c] = bound;
      sheets.push_back(VariantSheet(TextsOf(design)));
    }
  }
  return sheets;
}

std::vector<std::string> DesignSpace::ClippedStartNotes() const {
  std::vector<std::string> notes;
  for (size_t c = 0; c < cells.size(); ++c) {
    const SpaceCell& cell = cells[c];
    // The start is the sheet's value clamped, so the two differ only when that value lies outside
    // the bounds, and below or above covers both cases.
    if (start[c] != cell.sheetValue)
      notes.push_back(cell.name + " (" + cell.meaning + ") is " + ExactNumber(cell.sheetValue) +
                      " in the sheet, " + (cell.sheetValue < cell.low ? "below" : "above") +
                      " its bounds: the search starts at " + ExactNumber(start[c]));
  }
  return notes;
}

DesignSpace PlanDesignSpace(std::string sheet, const std::vector<VariedRange>& ranges,
                            const SimulationModel& m, const InputGrid* grid,
                            std::string_view realOnly) {
  DesignSpace space;
  space.sheet = std::move(sheet);
  for (const VariedRange& range : ranges) {
    // Filled by position: the cell as read becomes the base, then come low, high and resolution.
    // All three are doubles, so reordering the fields of SpaceCell would mix them up without an
    // error.
    SpaceCell cell{ReadVariedCell(range.place, range.name, m, grid), range.low, range.high,
                   ResolutionOf(range.low, range.high)};
    if (cell.conversion == Conversion::kInteger)
      throw CommandError(cell.name + " (" + cell.meaning +
                         ") is read as a whole number (a count, a type code or a watched cell): " +
                         std::string(realOnly));
    // Must come before the move of the cell below, which it reads from.
    space.start.push_back(std::clamp(cell.sheetValue, cell.low, cell.high));
    space.cells.push_back(std::move(cell));
  }
  return space;
}

}  // namespace illumtrace::cli
