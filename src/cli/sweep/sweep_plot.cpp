/*
 * Draws one figure of a sweep on a page of 760 by 520 points: as a curve when the plan has one
 * entry in its cells, as a colour map otherwise. The data come ready from SweepCurveOf or
 * SweepMapOf. A Frame holds a plot area with its two ranges and turns values into page positions
 * for the curve, the map cells, the axes and the colour bar. Later drawing covers earlier drawing,
 * so the order of the calls decides what stays visible.
 */
#include "cli/sweep/sweep_plot.h"

#include <cmath>
#include <numbers>

#include "cli/pictures/colour_map.h"
#include "cli/pictures/figure_text.h"
#include "cli/sweep/sweep_plot_data.h"

namespace illumtrace::cli {

namespace {

// The margins leave a plot area of 640 by 400 points for the curve and 540 by 400 for the map.
constexpr double kWidth = 760;
constexpr double kHeight = 520;
constexpr double kLeft = 90;
constexpr double kTop = 50;
constexpr double kBottom = 70;     // below the plot area
constexpr double kLineRight = 30;  // beside the line plot
constexpr double kMapRight = 130;  // beside the map, for its colour bar
constexpr int kTicks = 6;

// The plot area and the ranges it shows: maps values to page points, +y upward.
struct Frame {
  double left, top, width, height;
  AxisRange x, y;

  // Needs a range whose high differs from its low, or the division has no finite result.
  double X(double value) const {
    return left + (value - x.low) / (x.high - x.low) * width;
  }
  double Y(double value) const {
    // Page y grows downward, hence the subtraction: with top 50 and height 400, the low value
    // lands at 450 and the high one at 50.
    return top + height - (value - y.low) / (y.high - y.low) * height;
  }
};

void SetGrey(cairo_t* cairo, double level) {
  cairo_set_source_rgb(cairo, level, level, level);
}

double TickStep(const std::vector<double>& ticks) {
  return ticks.size() > 1 ? ticks[1] - ticks[0] : 0;
}

// The frame, the ticks with their values and the axis labels; light grid lines
// across the plot area when asked for.
void DrawAxes(cairo_t* cairo, const Frame& frame, const std::string& xLabel,
              const std::string& yLabel, bool grid) {
  UseFigureFont(cairo, 12);
  const std::vector<double> xTicks = RoundTicks(frame.x.low, frame.x.high, kTicks);
  const std::vector<double> yTicks = RoundTicks(frame.y.low, frame.y.high, kTicks);
  cairo_set_line_width(cairo, 1);
  for (const double tick : xTicks) {
    const double x = frame.X(tick);
    if (grid) {
      SetGrey(cairo, 0.9);
      cairo_move_to(cairo, x, frame.top);
      cairo_line_to(cairo, x, frame.top + frame.height);
      cairo_stroke(cairo);
    }
    // The grid line changes the grey, so black is set again for each tick.
    SetGrey(cairo, 0);
    cairo_move_to(cairo, x, frame.top + frame.height);
    cairo_line_to(cairo, x, frame.top + frame.height + 5);
    cairo_stroke(cairo);
    DrawText(cairo, x, frame.top + frame.height + 8, TickLabel(tick, TickStep(xTicks)),
             Align::kCentre, Baseline::kTop);
  }
  for (const double tick : yTicks) {
    const double y = frame.Y(tick);
    if (grid) {
      SetGrey(cairo, 0.9);
      cairo_move_to(cairo, frame.left, y);
      cairo_line_to(cairo, frame.left + frame.width, y);
      cairo_stroke(cairo);
    }
    SetGrey(cairo, 0);
    cairo_move_to(cairo, frame.left - 5, y);
    cairo_line_to(cairo, frame.left, y);
    cairo_stroke(cairo);
    DrawText(cairo, frame.left - 8, y, TickLabel(tick, TickStep(yTicks)), Align::kEnd,
             Baseline::kMiddle);
  }
  SetGrey(cairo, 0);
  cairo_rectangle(cairo, frame.left, frame.top, frame.width, frame.height);
  cairo_stroke(cairo);
  UseFigureFont(cairo, 13);
  DrawText(cairo, frame.left + frame.width / 2, frame.top + frame.height + 32, xLabel,
           Align::kCentre, Baseline::kTop);
  // The label is turned a quarter anticlockwise about its own centre, so that it reads upward; the
  // restore keeps the turn from later drawing.
  cairo_save(cairo);
  cairo_translate(cairo, 22, frame.top + frame.height / 2);
  cairo_rotate(cairo, -std::numbers::pi / 2);
  DrawText(cairo, 0, 0, yLabel, Align::kCentre, Baseline::kMiddle);
  cairo_restore(cairo);
}

void DrawTitle(cairo_t* cairo, const std::string& title) {
  SetGrey(cairo, 0);
  UseFigureFont(cairo, 15, true);
  DrawText(cairo, kLeft, kTop - 18, title);
}

void DrawCurve(cairo_t* cairo, const SweepCurve& curve) {
  const Frame frame{
      kLeft,        kTop,        kWidth - kLeft - kLineRight, kHeight - kTop - kBottom,
      curve.xRange, curve.yRange};
  DrawTitle(cairo, curve.title);
  // Axes and grid come first, so that the curve lies over them.
  DrawAxes(cairo, frame, curve.xLabel, curve.yLabel, true);
  cairo_set_source_rgb(cairo, 0.12, 0.30, 0.65);
  cairo_set_line_width(cairo, 2);
  bool drawing = false;
  for (size_t i = 0; i < curve.x.size(); ++i) {
    // A value that is not finite breaks the line: 1, 2, nan, 4 draws one segment from 1 to 2, and
    // 4 shows only as a dot.
    if (!std::isfinite(curve.y[i])) {
      drawing = false;
      continue;
    }
    if (drawing)
      cairo_line_to(cairo, frame.X(curve.x[i]), frame.Y(curve.y[i]));
    else
      cairo_move_to(cairo, frame.X(curve.x[i]), frame.Y(curve.y[i]));
    drawing = true;
  }
  cairo_stroke(cairo);
  for (size_t i = 0; i < curve.x.size(); ++i) {
    if (!std::isfinite(curve.y[i]))
      continue;
    // Each fill empties the path, so no line joins one dot to the next.
    cairo_arc(cairo, frame.X(curve.x[i]), frame.Y(curve.y[i]), 3.5, 0, 2 * std::numbers::pi);
    cairo_fill(cairo);
  }
}

void SetColour(cairo_t* cairo, double share) {
  const Rgb colour = MapColour(share);
  cairo_set_source_rgb(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

// Gives 0 at the low end and 1 at the high end; the two ends must differ.
double ShareOf(const AxisRange& range, double value) {
  return (value - range.low) / (range.high - range.low);
}

void DrawColourBar(cairo_t* cairo, const SweepMap& map, const Frame& plot) {
  // The x range is only a filler: nothing here calls bar.X.
  const Frame bar{plot.left + plot.width + 25, plot.top, 18, plot.height, {0, 1}, map.colourRange};
  constexpr int kSteps = 100;
  for (int step = 0; step < kSteps; ++step) {
    SetColour(cairo, (step + 0.5) / kSteps);
    // Step 0 is the lowest band, from 446 to 450 on the page, coloured for the share 0.005. The
    // extra half point of height overlaps the band below and so hides the seam; under the lowest
    // band the outline drawn afterwards covers it.
    const double top = bar.top + bar.height * (kSteps - step - 1) / kSteps;
    cairo_rectangle(cairo, bar.left, top, bar.width, bar.height / kSteps + 0.5);
    cairo_fill(cairo);
  }
  SetGrey(cairo, 0);
  cairo_set_line_width(cairo, 1);
  cairo_rectangle(cairo, bar.left, bar.top, bar.width, bar.height);
  cairo_stroke(cairo);
  UseFigureFont(cairo, 12);
  const std::vector<double> ticks = RoundTicks(bar.y.low, bar.y.high, kTicks);
  for (const double tick : ticks) {
    const double y = bar.Y(tick);
    cairo_move_to(cairo, bar.left + bar.width, y);
    cairo_line_to(cairo, bar.left + bar.width + 5, y);
    cairo_stroke(cairo);
    DrawText(cairo, bar.left + bar.width + 8, y, TickLabel(tick, TickStep(ticks)), Align::kStart,
             Baseline::kMiddle);
  }
  DrawText(cairo, bar.left, bar.top - 8, map.colourLabel);
}

void DrawMap(cairo_t* cairo, const SweepMap& map) {
  const Frame frame{kLeft,      kTop,      kWidth - kLeft - kMapRight, kHeight - kTop - kBottom,
                    map.xRange, map.yRange};
  DrawTitle(cairo, map.title);
  // Neighbouring cells meet without a seam of blended edges.
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_NONE);
  for (size_t i = 0; i < map.x.size(); ++i) {
    for (size_t j = 0; j < map.y.size(); ++j) {
      const double value = map.values[i][j];
      // A cell without a finite value turns grey, as it has no place on the colour scale.
      if (std::isfinite(value))
        SetColour(cairo, ShareOf(map.colourRange, value));
      else
        SetGrey(cairo, 0.8);
      const double left = frame.X(map.x[i] - map.cellWidth / 2);
      const double right = frame.X(map.x[i] + map.cellWidth / 2);
      const double top = frame.Y(map.y[j] + map.cellHeight / 2);
      const double bottom = frame.Y(map.y[j] - map.cellHeight / 2);
      // fmin and fabs keep the corner at the upper left and the size from going negative,
      // whichever way an axis runs.
      cairo_rectangle(cairo, std::fmin(left, right), std::fmin(top, bottom),
                      std::fabs(right - left), std::fabs(bottom - top));
      cairo_fill(cairo);
    }
  }
  cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
  // Drawn after the cells, which could otherwise cover the inner half of the frame line.
  DrawAxes(cairo, frame, map.xLabel, map.yLabel, false);
  DrawColourBar(cairo, map, frame);
}

}  // namespace

void WriteSweepPlot(const FigureFile& file, const SweepPlan& plan,
                    const std::vector<SweepRow>& rows, size_t figure) {
  // The callback holds references to the arguments, so it may run only while this call lasts.
  WriteFigure(file, kWidth, kHeight, [&](cairo_t* cairo) {
    if (plan.cells.size() == 1)
      DrawCurve(cairo, SweepCurveOf(plan, rows, figure));
    else
      DrawMap(cairo, SweepMapOf(plan, rows, figure));
  });
}

}  // namespace illumtrace::cli
