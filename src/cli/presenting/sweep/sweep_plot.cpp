/*
 * Draws one figure of a sweep with cairo: a curve when one cell is swept, a map when two are.
 * SweepPlotDrawing first has the plan and rows turned into plain plot numbers, then returns a
 * drawing whose callback owns them, so it can run after the plan and rows are gone. Both kinds of
 * plot place values through a pair of Axis objects and share DrawSheetMark. Later strokes cover
 * earlier ones and colour and line width carry over between calls, so the order of drawing
 * matters.
 */
#include "cli/presenting/sweep/sweep_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "cli/presenting/pictures/colour_map.h"
#include "cli/presenting/pictures/figure_axes.h"
#include "cli/presenting/pictures/figure_text.h"
#include "cli/presenting/pictures/plot_frame.h"
#include "cli/presenting/sweep/sweep_plot_data.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// Takes the axis's ends in either order and counts both as inside. A value that is not a number
// fails the comparisons and so lies outside.
bool IsWithin(const Axis& axis, double value) {
  return value >= std::fmin(axis.low, axis.high) && value <= std::fmax(axis.low, axis.high);
}

// The sheet's own value: a dashed line across the plot (or, on a map, a ring
// at the sheet's two values) named "sheet"; where it lies outside the swept
// values, a note in the plot's corner instead.
void DrawSheetMark(cairo_t* cairo, const Box& plot, const Axis& x, double sheetX,
                   const Axis* y = nullptr, double sheetY = 0) {
  UseFigureFont(cairo, kPlotTextSize);
  UseInk(cairo);
  // On a map one coordinate outside is enough for the note, which then gives both values, as a
  // ring at a clamped place would mislead.
  if (!IsWithin(x, sheetX) || (y != nullptr && !IsWithin(*y, sheetY))) {
    DrawText(cairo, plot.Right() - 6, plot.top + 6,
             "the sheet's value lies outside the sweep: " + ShortNumber(sheetX, 6) +
                 (y != nullptr ? ", " + ShortNumber(sheetY, 6) : ""),
             Align::kEnd, Baseline::kTop);
    return;
  }
  const double at = x.Place(sheetX);
  cairo_set_line_width(cairo, 1.5);
  if (y == nullptr) {
    const double dashes[] = {5, 4};
    cairo_set_dash(cairo, dashes, 2, 0);
    cairo_move_to(cairo, at, plot.top);
    cairo_line_to(cairo, at, plot.Bottom());
    cairo_stroke(cairo);
    // A dash count of 0 makes lines solid again; without it the curve drawn afterwards would be
    // dashed too.
    cairo_set_dash(cairo, nullptr, 0, 0);
    DrawText(cairo, at + 4, plot.top + 6, "sheet " + ShortNumber(sheetX, 6), Align::kStart,
             Baseline::kTop);
    return;
  }
  const double up = y->Place(sheetY);
  // A white ring 4 wide under a black one 1.5 wide leaves a white rim of 1.25 on both sides, so
  // the mark shows on dark and light colours alike. Black comes last and is also the ink of the
  // label.
  for (const auto& [width, grey] : {std::pair{4.0, 1.0}, std::pair{1.5, 0.0}}) {
    cairo_set_source_rgb(cairo, grey, grey, grey);
    cairo_set_line_width(cairo, width);
    // cairo_arc joins the current point to the arc's start with a line; a new sub-path drops any
    // point left by earlier drawing.
    cairo_new_sub_path(cairo);
    cairo_arc(cairo, at, up, 6, 0, 2 * std::numbers::pi);
    cairo_stroke(cairo);
  }
  DrawText(cairo, at + 9, up - 9, "sheet", Align::kStart, Baseline::kBottom);
}

void DrawCurve(cairo_t* cairo, const SweepCurve& curve) {
  const Box plot = PlotArea(false);
  const Axis x{curve.xRange.low, curve.xRange.high, plot.left, plot.Right()};
  // Cairo's y grows downwards, so the low end is placed at the bottom and larger values rise.
  const Axis y{curve.yRange.low, curve.yRange.high, plot.Bottom(), plot.top};
  DrawPlotTitle(cairo, plot, curve.title);
  DrawPlotAxes(cairo, plot, x, y, curve.xLabel, curve.yLabel, true);
  // Comes before the curve, so that the line and dots lie on top of the mark, and before the
  // colour and width are set, since it changes both.
  DrawSheetMark(cairo, plot, x, curve.sheetX);
  cairo_set_source_rgb(cairo, 0.12, 0.30, 0.65);
  cairo_set_line_width(cairo, 2);
  DrawDottedLine(cairo, x, y, curve.x, curve.y, 3.5);
}

// Where a value lies in the map's span of colours, 0 to 1.
double ColourShare(const AxisRange& span, double value) {
  // In a span of 2 to 6 the value 3 gives (3 - 2) / (6 - 2) = 0.25. The span's ends must differ,
  // or this divides by zero.
  return (value - span.low) / (span.high - span.low);
}

void DrawMap(cairo_t* cairo, const SweepMap& map) {
  const Box plot = PlotArea(true);
  const Axis x{map.xRange.low, map.xRange.high, plot.left, plot.Right()};
  const Axis y{map.yRange.low, map.yRange.high, plot.Bottom(), plot.top};
  DrawPlotTitle(cairo, plot, map.title);
  // Neighbouring cells meet without a seam of blended edges.
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
  for (size_t i = 0; i < map.x.size(); ++i) {
    for (size_t j = 0; j < map.y.size(); ++j) {
      const double value = map.values[i][j];
      // Grey also stands for an infinite figure; the test keeps such values out of the colour map.
      if (std::isfinite(value))
        SetRgb(cairo, SequentialColour(ColourShare(map.colourRange, value)));
      else
        cairo_set_source_rgb(cairo, 0.8, 0.8, 0.8);
      // Half a cell either side of the swept value: at a width of 1 the value 2 fills 1.5 to 2.5,
      // where the cell of 3 begins.
      const double left = x.Place(map.x[i] - map.cellWidth / 2);
      const double right = x.Place(map.x[i] + map.cellWidth / 2);
      const double top = y.Place(map.y[j] + map.cellHeight / 2);
      const double bottom = y.Place(map.y[j] - map.cellHeight / 2);
      // The vertical axis is turned over on paper, so the corner is the smaller of the two ends
      // and the size is taken as positive, whichever way an axis runs.
      cairo_rectangle(cairo, std::fmin(left, right), std::fmin(top, bottom),
                      std::fabs(right - left), std::fabs(bottom - top));
      cairo_fill(cairo);
    }
  }
  // Smooth edges return for the axes, ring and text, which follow the cells so as not to be
  // painted over.
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
  DrawPlotAxes(cairo, plot, x, y, map.xLabel, map.yLabel, false);
  DrawSheetMark(cairo, plot, x, map.sheetX, &y, map.sheetY);
  DrawPlotColourBar(cairo, plot, map.colourRange.low, map.colourRange.high, map.colourLabel);
}

}  // namespace

FigureDrawing SweepPlotDrawing(const SweepPlan& plan, const SweepFigures& figures,
                               const std::vector<SweepRow>& rows) {
  // Any other number of cells goes to the map, which reads the first two, so the plan must hold at
  // least one cell for the curve and two for the map.
  if (plan.cells.size() == 1)
    return {kPlotWidth, kPlotHeight, [curve = SweepCurveOf(plan, figures, rows)](cairo_t* cairo) {
              DrawCurve(cairo, curve);
            }};
  return {kPlotWidth, kPlotHeight,
          [map = SweepMapOf(plan, figures, rows)](cairo_t* cairo) { DrawMap(cairo, map); }};
}

void WriteSweepPlot(const FigureFile& file, const SweepPlan& plan, const SweepFigures& figures,
                    const std::vector<SweepRow>& rows) {
  WriteFigure(file, SweepPlotDrawing(plan, figures, rows));
}

}  // namespace illumtrace::cli
