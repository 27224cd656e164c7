/*
 * Draws the sorted trial values as a rising staircase, with the nominal value and an optional
 * bound as vertical lines. The range of the x axis is settled first, from the finite values and
 * both reference lines, and the drawing itself runs in a callback handed to WriteFigure. The curve
 * is stroked last, so it lies over the reference lines.
 */
#include "cli/presenting/tolerance/tolerance_plot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cli/presenting/pictures/figure_text.h"
#include "cli/presenting/pictures/plot_frame.h"
#include "cli/presenting/pictures/plot_range.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr double kMargin = 0.05;

void DrawVerticalLine(cairo_t* cairo, const Box& plot, double x) {
  cairo_move_to(cairo, x, plot.top);
  cairo_line_to(cairo, x, plot.Bottom());
  cairo_stroke(cairo);
}

}  // namespace

void WriteDistributionPlot(const FigureFile& file, const FigureDistribution& distribution) {
  std::vector<double> sorted;
  for (const double value : distribution.values) {
    // Values that are not a number have no place on the axis and would break the ordering
    // std::sort relies on.
    if (std::isfinite(value))
      sorted.push_back(value);
  }
  std::sort(sorted.begin(), sorted.end());
  // The nominal value and the bound count towards the range, so their lines stay on the plot even
  // when no trial came near them. It also means the span is never taken of an empty list.
  std::vector<double> spanned = sorted;
  spanned.push_back(distribution.nominal);
  if (distribution.bound)
    spanned.push_back(distribution.bound->bound);
  const AxisRange range = Widened(SpanOf(spanned), kMargin);
  WriteFigure(file, {kPlotWidth, kPlotHeight, [&](cairo_t* cairo) {
    const Box plot = PlotArea(false);
    const Axis x{range.low, range.high, plot.left, plot.Right()};
    // Runs from the bottom edge to the top, because cairo's y grows downwards.
    const Axis y{0, 1, plot.Bottom(), plot.top};
    DrawPlotTitle(cairo, plot,
                  std::string(distribution.figure->key) + " over " +
                      std::to_string(distribution.values.size()) + " trials");
    const char* unit = UnitText(distribution.figure->unit);
    DrawPlotAxes(
        cairo, plot, x, y,
        std::string(distribution.figure->key) + (*unit ? std::string(" (") + unit + ")" : ""),
        "share of trials at or below", true);
    cairo_set_line_width(cairo, 1.5);
    cairo_set_source_rgb(cairo, 0.6, 0.6, 0.6);
    const double dashes[] = {6, 4};
    cairo_set_dash(cairo, dashes, 2, 0);
    DrawVerticalLine(cairo, plot, x.Place(distribution.nominal));
    // Back to solid lines for the bound and the curve; the dash pattern would otherwise stay in
    // force.
    cairo_set_dash(cairo, nullptr, 0, 0);
    UseFigureFont(cairo, kPlotTextSize);
    DrawText(cairo, x.Place(distribution.nominal) + 4, plot.top + 4, "nominal", Align::kStart,
             Baseline::kTop);
    if (distribution.bound) {
      const double at = x.Place(distribution.bound->bound);
      cairo_set_source_rgb(cairo, 0.80, 0.10, 0.10);
      DrawVerticalLine(cairo, plot, at);
      // The label goes on the side that meets the constraint: to the right of the line for a lower
      // bound, to the left for an upper one.
      const bool atLeast = distribution.bound->atLeast;
      DrawText(cairo, at + (atLeast ? 4 : -4), plot.Bottom() - 4,
               (atLeast ? ">= " : "<= ") + ShortNumber(distribution.bound->bound, 6) + " meets",
               atLeast ? Align::kStart : Align::kEnd, Baseline::kBottom);
    }
    cairo_set_source_rgb(cairo, 0.12, 0.30, 0.65);
    cairo_set_line_width(cairo, 2);
    // Shares are taken of the finite values, so the curve ends at 1 even when some trials have
    // none.
    const auto count = static_cast<double>(sorted.size());
    // Each value adds a run across at the old share and a rise to the new one. For 3, 5 and 8 the
    // line rises at 3 from 0 to 1/3, runs to 5, rises to 2/3, runs to 8 and rises to 1. Equal
    // values add up to one taller step.
    for (size_t v = 0; v < sorted.size(); ++v) {
      const double at = x.Place(sorted[v]);
      if (v == 0)
        cairo_move_to(cairo, at, y.Place(0));
      else
        cairo_line_to(cairo, at, y.Place(static_cast<double>(v) / count));
      cairo_line_to(cairo, at, y.Place(static_cast<double>(v + 1) / count));
    }
    // Carries the share of 1 on to the right edge; with no finite value there is no path to
    // extend.
    if (!sorted.empty())
      cairo_line_to(cairo, plot.Right(), y.Place(1));
    cairo_stroke(cairo);
  }});
}

}  // namespace illumtrace::cli
