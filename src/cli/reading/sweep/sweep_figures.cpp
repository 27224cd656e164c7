/*
 * Fixes the columns of figures for a sweep and computes their values for a report. The same target
 * decides which columns exist and how each report is evaluated, so the values line up with the
 * columns.
 */
#include "cli/reading/sweep/sweep_figures.h"

namespace illumtrace::cli {

size_t SweepFigures::IndexOf(std::string_view key) const {
  for (size_t index = 0; index < columns.size(); ++index) {
    if (columns[index]->key == key)
      return index;
  }
  // One past the end means not found, so callers must compare before indexing.
  return columns.size();
}

std::vector<double> SweepFigures::ValuesOf(const ResultReport& report) const {
  const ReportFigures figures = FiguresOfReport(report, target);
  std::vector<double> values;
  for (const MeritFigure* figure : columns) values.push_back(figure->of(figures));
  return values;
}

SweepFigures ChooseSweepFigures(const std::optional<Rectangle>& target,
                                const std::optional<std::string>& plotted) {
  SweepFigures figures{target, MeritFiguresFor(target.has_value()), 0};
  const std::string key = plotted.value_or(target ? "target.efficiency" : "ratio");
  // MeritFigureNamed refuses an unfit key before the search, and its own spelling of the key is
  // what IndexOf compares.
  figures.plotted = figures.IndexOf(MeritFigureNamed(key, target.has_value()).key);
  return figures;
}

}  // namespace illumtrace::cli
