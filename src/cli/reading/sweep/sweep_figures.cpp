/*
 * Chooses the figures of merit that a sweep tabulates and reads their values from a variant's
 * report. ChooseSweepFigures fixes the columns from whether there is a target and a cone; ValuesOf
 * then fills its vectors in that same column order, so an index into columns also serves for the
 * values.
 */
#include "cli/reading/sweep/sweep_figures.h"

#include "cli/reading/merit/target.h"

namespace illumtrace::cli {

size_t SweepFigures::IndexOf(std::string_view key) const {
  for (size_t index = 0; index < columns.size(); ++index) {
    if (columns[index]->key == key)
      return index;
  }
  return columns.size();
}

std::vector<double> SweepFigures::ValuesOf(const ResultReport& report) const {
  std::vector<double> values;
  std::vector<char> censored;
  // With no traced measures to pass, the lower-bound flags are dropped here.
  ValuesOf(report, {}, values, censored);
  return values;
}

void SweepFigures::ValuesOf(const ResultReport& report, const TracedMeasures& measures,
                            std::vector<double>& values, std::vector<char>& censored) const {
  const ReportFigures figures = FiguresOfReport(report, target, measures);
  // Clearing first lets a caller reuse its vectors; both end up with one entry per column.
  values.clear();
  censored.clear();
  for (const MeritFigure* figure : columns) {
    values.push_back(figure->of(figures));
    // atLeast is called only for a figure that MayBeBound accepts.
    censored.push_back(MayBeBound(*figure) && figure->atLeast(figures));
  }
}

SweepFigures ChooseSweepFigures(const std::optional<Rectangle>& target,
                                const std::optional<std::string>& plotted) {
  return ChooseSweepFigures(target, std::nullopt, plotted);
}

SweepFigures ChooseSweepFigures(const std::optional<Rectangle>& target,
                                const std::optional<Cone>& cone,
                                const std::optional<std::string>& plotted) {
  FigureSources sources;
  sources.target = target.has_value();
  sources.cone = cone.has_value();
  SweepFigures figures{target, cone, MeritFiguresFor(sources), 0};
  const std::string key = plotted.value_or(target ? "target.efficiency" : "ratio");
  // Looked up with the same sources that chose the columns, so the name is judged against the
  // figures this sweep has.
  figures.plotted = figures.IndexOf(MeritFigureNamed(key, sources).key);
  return figures;
}

std::string SweepFiguresTakenOn(const SweepFigures& figures) {
  std::string text;
  if (figures.target)
    text += "on the target " + TargetText(*figures.target);
  // The comma is added only when the target's text comes before it.
  if (figures.cone)
    text += (text.empty() ? "" : ", ") + std::string("in the cone ") + ConeText(*figures.cone);
  return text;
}

}  // namespace illumtrace::cli
