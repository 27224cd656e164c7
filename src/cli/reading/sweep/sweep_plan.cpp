/*
 * Treats a variant number as a mixed-radix number with one digit per swept cell. ValueIndices
 * splits it into digits, and VariantSheet uses them to pick each cell's text and put it into a
 * copy of the sheet, so sheets are built on demand from the plan.
 */
#include "cli/reading/sweep/sweep_plan.h"

#include "cli/reading/variants/cell_edit.h"

namespace illumtrace::cli {

int64_t SweepPlan::VariantCount() const {
  int64_t count = 1;
  for (const SweptCell& cell : cells) count *= static_cast<int64_t>(cell.values.size());
  return count;
}

std::vector<int> SweepPlan::ValueIndices(int64_t variant) const {
  std::vector<int> indices(cells.size());
  // The last cell varies fastest. With 3 and 4 values, variant 7 gives 7 % 4 = 3 for the second
  // cell, then 7 / 4 = 1 for the first: indices 1 and 3.
  for (size_t c = cells.size(); c-- > 0;) {
    const auto count = static_cast<int64_t>(cells[c].values.size());
    indices[c] = static_cast<int>(variant % count);
    variant /= count;
  }
  return indices;
}

std::string SweepPlan::VariantSheet(int64_t variant) const {
  const std::vector<int> indices = ValueIndices(variant);
  std::string text = sheet;
  // Each replacement works on the result of the one before, so the edits add up.
  for (size_t c = 0; c < cells.size(); ++c)
    text = ReplaceCellText(text, cells[c].place.row, cells[c].place.column,
                           cells[c].texts[indices[c]]);
  return text;
}

std::vector<std::string> VariantSheets(const SweepPlan& plan) {
  std::vector<std::string> sheets;
  for (int64_t variant = 0; variant < plan.VariantCount(); ++variant)
    sheets.push_back(plan.VariantSheet(variant));
  return sheets;
}

SweepPlan PlanSweep(std::string sheet, const std::vector<CellRange>& ranges,
                    const SimulationModel& m, const InputGrid* grid) {
  SweepPlan plan;
  plan.sheet = std::move(sheet);
  for (const CellRange& range : ranges) plan.cells.push_back(SweepCell(range, m, grid));
  return plan;
}

}  // namespace illumtrace::cli
