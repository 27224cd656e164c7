/*
 * Turns deviations, one per tolerance, into the values, texts or whole sheet of a build.
 * PlanToleranceSpace lays the cells of all tolerances out in one flat list of ranges and notes in
 * cellsOf which entries belong to which tolerance. BuildValues follows those indexes, so the cells
 * of a group move together, and BuildTexts and BuildSheet each build on the step before.
 */
#include "cli/reading/tolerance/tolerance_space.h"

#include <algorithm>

#include "cli/reading/variants/varied_cell.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

// For a value of 50, a deviation of 2 gives 52, or 50 * 1.02 = 51 when relative.
double DeviatedValue(double value, double deviation, bool relative) {
  return relative ? value * (1 + deviation / 100) : value + deviation;
}

std::vector<double> ToleranceSpace::BuildValues(const std::vector<double>& deviations) const {
  std::vector<double> design(space.cells.size());
  for (size_t t = 0; t < tolerances.size(); ++t) {
    // Needs a deviation for each tolerance, in the order of tolerances.
    for (const size_t c : cellsOf[t])
      design[c] = DeviatedValue(space.cells[c].sheetValue, deviations[t], tolerances[t].relative);
  }
  return space.Written(design);
}

std::vector<std::string> ToleranceSpace::BuildTexts(const std::vector<double>& deviations) const {
  return space.TextsOf(BuildValues(deviations));
}

std::string ToleranceSpace::BuildSheet(const std::vector<double>& deviations) const {
  return space.VariantSheet(BuildTexts(deviations));
}

ToleranceSpace PlanToleranceSpace(const std::string& sheet, std::vector<Tolerance> tolerances,
                                  const SimulationModel& m) {
  ToleranceSpace plan;
  std::vector<VariedRange> ranges;
  for (const Tolerance& tolerance : tolerances) {
    std::vector<size_t> cells;
    for (const ToleranceCell& cell : tolerance.cells) {
      const VariedCell read = ReadVariedCell(cell.place, cell.name, m);
      double low = DeviatedValue(read.sheetValue, tolerance.low, tolerance.relative);
      double high = DeviatedValue(read.sheetValue, tolerance.high, tolerance.relative);
      // A relative tolerance on a negative value turns the limits round: -50 at ±2% gives -49 and
      // -51.
      if (low > high)
        std::swap(low, high);
      // The ends coincide for a percentage of 0, or when the value is so large that adding the
      // deviation rounds back to it.
      if (!(low < high))
        throw CommandError(cell.name + " (" + read.meaning + ") is " +
                           (read.sheetValue == 0 ? "0" : "so large") +
                           " in the sheet: " + tolerance.limitsText + " of it holds no deviation");
      // The index is taken before the range is added, so it points at that range.
      cells.push_back(ranges.size());
      ranges.push_back({cell.place, cell.name, low, high});
    }
    plan.cellsOf.push_back(std::move(cells));
  }
  plan.space =
      PlanDesignSpace(sheet, ranges, m, nullptr, "a tolerance moves cells read as real numbers");
  // Moved only now, because the loop above reads the list by reference.
  plan.tolerances = std::move(tolerances);
  return plan;
}

}  // namespace illumtrace::cli
