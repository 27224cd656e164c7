/*
 * Works out the texts, values and ranges of a sweep's plot without drawing anything. The curve and
 * the map are built alike: the plan's values lay out the places, which start as NaN, and each
 * row's figure goes where plan.ValueIndices puts its variant. Rows may therefore be incomplete or
 * in any order, and what they leave out stays a gap. The ranges are taken last, from the filled
 * values.
 */
#include "cli/presenting/sweep/sweep_plot_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string CellLabel(const SweptCell& cell) {
  return cell.name + ": " + cell.meaning + (cell.unit.empty() ? "" : " (" + cell.unit + ")");
}

// The figure in words, as a title begins.
std::string FigureTitle(const MeritFigure& figure) {
  std::string title = figure.description;
  // std::toupper is defined for the values of unsigned char, while a plain char may be negative,
  // hence the cast before the call.
  title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
  return title;
}

std::string FigureLabel(const MeritFigure& figure) {
  const std::string unit = UnitText(figure.unit);
  return figure.key + (unit.empty() ? "" : " (" + unit + ")");
}

// What the figure is taken on, after the title: ", on the target ..., in the
// cone ..."; nothing with neither.
std::string TakenOn(const SweepFigures& figures) {
  const std::string takenOn = SweepFiguresTakenOn(figures);
  return takenOn.empty() ? "" : ", " + takenOn;
}

// The step between neighbouring values of a cell, 1 for a single value.
double StepOf(const std::vector<double>& values) {
  return values.size() > 1 ? std::fabs(values.back() - values.front()) / (values.size() - 1) : 2;
}

}  // namespace

SweepCurve SweepCurveOf(const SweepPlan& plan, const SweepFigures& figures,
                        const std::vector<SweepRow>& rows) {
  const size_t figure = figures.plotted;
  const SweptCell& cell = plan.cells[0];
  const MeritFigure& shown = figures.Plotted();
  SweepCurve curve;
  curve.title = FigureTitle(shown) + ", against " + cell.name + TakenOn(figures);
  curve.xLabel = CellLabel(cell);
  curve.yLabel = FigureLabel(shown);
  curve.sheetX = cell.sheetValue;
  curve.x = cell.values;
  curve.y.assign(cell.values.size(), kNaN);
  // ValueIndices gives one index per swept cell, here a single one. Should a variant occur twice,
  // the later row replaces the earlier.
  for (const SweepRow& row : rows) curve.y[plan.ValueIndices(row.variant)[0]] = row.figures[figure];
  curve.xRange = Widened(SpanOf(curve.x), 0.03);
  curve.yRange = Widened(SpanOf(curve.y), 0.05);
  return curve;
}

SweepMap SweepMapOf(const SweepPlan& plan, const SweepFigures& figures,
                    const std::vector<SweepRow>& rows) {
  const size_t figure = figures.plotted;
  const SweptCell& across = plan.cells[0];
  // Needs a second swept cell; SweepPlotDrawing sends a plan with one cell to SweepCurveOf
  // instead.
  const SweptCell& up = plan.cells[1];
  const MeritFigure& shown = figures.Plotted();
  SweepMap map;
  map.title = FigureTitle(shown) + ", over " + across.name + " and " + up.name + TakenOn(figures);
  map.xLabel = CellLabel(across);
  map.yLabel = CellLabel(up);
  map.colourLabel = FigureLabel(shown);
  map.sheetX = across.sheetValue;
  map.sheetY = up.sheetValue;
  map.x = across.values;
  map.y = up.values;
  // The first cell's values are the outer index: 3 values across and 4 up make 3 vectors of 4.
  map.values.assign(map.x.size(), std::vector<double>(map.y.size(), kNaN));
  std::vector<double> finite;
  for (const SweepRow& row : rows) {
    const std::vector<int> indices = plan.ValueIndices(row.variant);
    map.values[indices[0]][indices[1]] = row.figures[figure];
    // Figures go in unfiltered, so one that is not a number gets in too; SpanOf has to pass over
    // it, as it does over the gaps of the curve.
    finite.push_back(row.figures[figure]);
  }
  map.cellWidth = StepOf(map.x);
  map.cellHeight = StepOf(map.y);
  const AxisRange xSpan = SpanOf(map.x);
  const AxisRange ySpan = SpanOf(map.y);
  // The swept values are the centres of the map's cells, so the range goes half a cell further for
  // the outer ones to show whole: 1, 2, 3 with a step of 1 give 0.5 to 3.5.
  map.xRange = map.x.size() > 1
                   ? AxisRange{xSpan.low - map.cellWidth / 2, xSpan.high + map.cellWidth / 2}
                   : xSpan;
  map.yRange = map.y.size() > 1
                   ? AxisRange{ySpan.low - map.cellHeight / 2, ySpan.high + map.cellHeight / 2}
                   : ySpan;
  map.colourRange = SpanOf(finite);
  return map;
}

}  // namespace illumtrace::cli
