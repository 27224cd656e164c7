/*
 * Turns one figure's convergence into labelled curves with axis ranges and strokes them with
 * cairo. WriteConvergencePlot passes WriteFigure a callback that first builds the curves and then
 * draws them, so ConvergenceCurvesOf needs no cairo context. Both halves rely on one order: the
 * line for all axes stands at index 0.
 */
#include "cli/presenting/converge/convergence_plot.h"

#include <cmath>

#include "cli/presenting/pictures/figure_axes.h"
#include "cli/presenting/pictures/figure_text.h"
#include "cli/presenting/pictures/plot_frame.h"
#include "cli/reading/reports/report_figures.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

void DrawCurves(cairo_t* cairo, const ConvergenceCurves& curves) {
  const Box plot = PlotArea(false);
  const Axis x{curves.xRange.low, curves.xRange.high, plot.left, plot.Right()};
  // Low maps to the bottom edge and high to the top, as page y grows downward.
  const Axis y{curves.yRange.low, curves.yRange.high, plot.Bottom(), plot.top};
  DrawPlotTitle(cairo, plot, curves.title);
  DrawPlotAxes(cairo, plot, x, y, curves.xLabel, curves.yLabel, true);
  UseFigureFont(cairo, kPlotTextSize);
  if (std::isfinite(curves.estimate)) {
    UseInk(cairo);
    cairo_set_line_width(cairo, 1.5);
    const double dashes[] = {5, 4};
    cairo_set_dash(cairo, dashes, 2, 0);
    cairo_move_to(cairo, plot.left, y.Place(curves.estimate));
    cairo_line_to(cairo, plot.Right(), y.Place(curves.estimate));
    cairo_stroke(cairo);
    // The dash stays in the cairo state until cleared and would carry over to later strokes.
    cairo_set_dash(cairo, nullptr, 0, 0);
    DrawText(cairo, plot.left + 6, y.Place(curves.estimate) - 4,
             "estimate " + ShortNumber(curves.estimate, 5), Align::kStart, Baseline::kBottom);
  }
  // Runs backwards so that index 0, the bold blue line, is drawn last and lies over the grey ones.
  // With three lines it visits 2, 1, 0; the test comes before the decrement, so the body never
  // sees a wrapped index.
  for (size_t index = curves.lines.size(); index-- > 0;) {
    const ConvergenceLine& line = curves.lines[index];
    if (index == 0) {
      cairo_set_source_rgb(cairo, 0.12, 0.30, 0.65);
      cairo_set_line_width(cairo, 2);
    } else {
      UseGreyInk(cairo);
      cairo_set_line_width(cairo, 1);
    }
    DrawDottedLine(cairo, x, y, line.x, line.y, 3);
    if (!line.x.empty() && std::isfinite(line.y.back()))
      DrawText(cairo, x.Place(line.x.back()) + 6, y.Place(line.y.back()), line.name, Align::kStart,
               Baseline::kMiddle);
  }
}

}  // namespace

ConvergenceCurves ConvergenceCurvesOf(const ConvergenceStudy& study,
                                      const FigureConvergence& figure) {
  ConvergenceCurves curves;
  const MeritFigure& merit = *figure.figure;
  curves.title = std::string(merit.description) + ": convergence";
  curves.xLabel = "rays traced (log10)";
  const std::string unit = UnitText(merit.unit);
  curves.yLabel = std::string(merit.key) + (unit.empty() ? "" : " (" + unit + ")");
  curves.estimate = figure.estimate;
  const ConvergencePlan& plan = *study.plan;
  // Find's result is dereferenced here, so the plan must hold a variant for each level and axis
  // asked for. 100000 rays stand at x = 5.
  const auto raysOf = [](const ConvergenceVariant* variant) {
    return std::log10(variant->sampled.sampling.rays);
  };
  ConvergenceLine all{"all axes", {}, figure.values};
  for (int level = 0; level < study.levels; ++level)
    all.x.push_back(raysOf(plan.Find(level, std::nullopt)));
  curves.lines.push_back(std::move(all));
  for (const AxisConvergence& axis : figure.axes) {
    ConvergenceLine line{AxisName(axis.axis), {}, axis.values};
    // Counts the axis's own values rather than study.levels, so that x and y pair up even when the
    // axis has fewer levels.
    for (size_t level = 0; level < axis.values.size(); ++level)
      line.x.push_back(raysOf(plan.Find(static_cast<int>(level), axis.axis)));
    curves.lines.push_back(std::move(line));
  }
  std::vector<double> xs;
  // Starting with the estimate keeps its dashed line inside the y range.
  std::vector<double> ys = {figure.estimate};
  for (const ConvergenceLine& line : curves.lines) {
    xs.insert(xs.end(), line.x.begin(), line.x.end());
    ys.insert(ys.end(), line.y.begin(), line.y.end());
  }
  // Room on the right for the lines' names.
  curves.xRange = SpanOf(xs);
  // Logs from 4 to 6 become 4 to 6.3 here, before both sides are widened.
  curves.xRange.high += 0.15 * (curves.xRange.high - curves.xRange.low);
  curves.xRange = Widened(curves.xRange, 0.03);
  curves.yRange = Widened(SpanOf(ys), 0.05);
  return curves;
}

void WriteConvergencePlot(const FigureFile& file, const ConvergenceStudy& study,
                          const FigureConvergence& figure) {
  WriteFigure(file, {kPlotWidth, kPlotHeight, [&](cairo_t* cairo) {
                      DrawCurves(cairo, ConvergenceCurvesOf(study, figure));
                    }});
}

}  // namespace illumtrace::cli
