/*
 * Builds two plots of a search: the goal against the evaluation number, and the path through two
 * plotted quantities, coloured by evaluation order. Each builder returns a drawing whose callback
 * paints later, when it is given a cairo context. The callbacks paint in layers, frame, line,
 * points, best mark and key, so that later ones lie on top. Evaluations with values that are not
 * finite get no point.
 */
#include "cli/presenting/optimize/optimize_plot.h"

#include <cmath>
#include <numbers>
#include <string>

#include "cli/presenting/pictures/figure_text.h"
#include "cli/presenting/pictures/plot_frame.h"

namespace illumtrace::cli {

namespace {

constexpr double kPointRadius = 3.5;
// Wide enough to stay clear of the point inside: the ring's inner edge is at 7, and a hollow
// point's outer edge at 3.5 + 0.75 = 4.25.
constexpr double kBestRadius = 8;

void DrawPoint(cairo_t* cairo, double x, double y, bool filled) {
  // Without a new sub-path, cairo_arc would join the current point to the start of the circle with
  // a line.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, x, y, kPointRadius, 0, 2 * std::numbers::pi);
  if (filled) {
    cairo_fill(cairo);
  } else {
    cairo_set_line_width(cairo, 1.5);
    cairo_stroke(cairo);
  }
}

// A ring around the best point, named "best".
void DrawBestMark(cairo_t* cairo, double x, double y) {
  // The red stays set after this call and also colours the label; whatever is drawn next must
  // choose its own colour.
  cairo_set_source_rgb(cairo, 0.80, 0.10, 0.10);
  cairo_set_line_width(cairo, 2);
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, x, y, kBestRadius, 0, 2 * std::numbers::pi);
  cairo_stroke(cairo);
  UseFigureFont(cairo, kPlotTextSize);
  DrawText(cairo, x + kBestRadius + 3, y - kBestRadius, "best", Align::kStart, Baseline::kBottom);
}

// The key to the points, in one line above the plot's right end, for a
// search with constraints.
void DrawKey(cairo_t* cairo, const Box& plot, const std::string& filled, const std::string& ring) {
  UseFigureFont(cairo, kPlotTextSize);
  UseInk(cairo);
  // The escapes are the UTF-8 bytes of a filled and a hollow circle, matching the two kinds of
  // point DrawPoint makes.
  DrawText(cairo, plot.Right(), plot.top - 4, "\xe2\x97\x8f " + filled + "    \xe2\x97\x8b " + ring,
           Align::kEnd, Baseline::kBottom);
}

}  // namespace

FigureDrawing GoalPlotDrawing(const GoalProgress& progress) {
  FigureDrawing drawing{kPlotWidth, kPlotHeight, {}};
  // Captured by value, since the callback can run after the caller's progress is gone.
  drawing.draw = [progress](cairo_t* cairo) {
    const Box plot = PlotArea(false);
    const Axis x{progress.xRange.low, progress.xRange.high, plot.left, plot.Right()};
    // Page y grows downward, so the low end of the range is placed at the plot's bottom and the
    // high end at its top.
    const Axis y{progress.yRange.low, progress.yRange.high, plot.Bottom(), plot.top};
    DrawPlotTitle(cairo, plot, progress.title);
    DrawPlotAxes(cairo, plot, x, y, "evaluation", progress.yLabel, true);
    // The best so far, as steps.
    cairo_set_source_rgb(cairo, 0.55, 0.65, 0.85);
    cairo_set_line_width(cairo, 2);
    // Stays false until the first finite value, so evaluations before it leave no line.
    bool drawing = false;
    for (size_t e = 0; e < progress.bestSoFar.size(); ++e) {
      const double value = progress.bestSoFar[e];
      if (!std::isfinite(value))
        continue;
      // Evaluations are numbered from 1 on the axis, and the vectors from 0.
      const double at = x.Place(static_cast<double>(e + 1));
      if (drawing) {
        // Runs level at the old value, then straight to the new one: bests of 5 and 3 give (1, 5),
        // (2, 5), (2, 3). The previous entry is read without a check, so the series must stay
        // finite once it has a finite value.
        cairo_line_to(cairo, at, y.Place(progress.bestSoFar[e - 1]));
        cairo_line_to(cairo, at, y.Place(value));
      } else {
        cairo_move_to(cairo, at, y.Place(value));
      }
      drawing = true;
    }
    cairo_stroke(cairo);
    cairo_set_source_rgb(cairo, 0.12, 0.30, 0.65);
    for (size_t e = 0; e < progress.goal.size(); ++e) {
      if (std::isfinite(progress.goal[e]))
        DrawPoint(cairo, x.Place(static_cast<double>(e + 1)), y.Place(progress.goal[e]),
                  progress.feasible[e]);
    }
    // An index past the end, or a goal that is not finite, leaves the plot without a best mark.
    if (progress.best < progress.goal.size() && std::isfinite(progress.goal[progress.best]))
      DrawBestMark(cairo, x.Place(static_cast<double>(progress.best + 1)),
                   y.Place(progress.goal[progress.best]));
    if (progress.constrained)
      DrawKey(cairo, plot, "meets the constraints", "misses them");
  };
  return drawing;
}

FigureDrawing PathPlotDrawing(const SearchPath& path) {
  FigureDrawing drawing{kPlotWidth, kPlotHeight, {}};
  drawing.draw = [path](cairo_t* cairo) {
    const Box plot = PlotArea(true);
    const Axis x{path.xRange.low, path.xRange.high, plot.left, plot.Right()};
    const Axis y{path.yRange.low, path.yRange.high, plot.Bottom(), plot.top};
    DrawPlotTitle(cairo, plot, path.title);
    DrawPlotAxes(cairo, plot, x, y, path.xLabel, path.yLabel, true);
    // Both coordinates must be finite; the line, the points and the best mark share this test.
    const auto shown = [&](size_t e) {
      return std::isfinite(path.x[e]) && std::isfinite(path.y[e]);
    };
    cairo_set_source_rgb(cairo, 0.7, 0.7, 0.7);
    cairo_set_line_width(cairo, 1);
    bool drawing = false;
    for (size_t e = 0; e < path.x.size(); ++e) {
      if (!shown(e)) {
        // Breaks the line at a gap instead of bridging it: if evaluation 3 cannot be shown, the
        // strokes join 1 to 2 and 4 to 5.
        drawing = false;
        continue;
      }
      if (drawing)
        cairo_line_to(cairo, x.Place(path.x[e]), y.Place(path.y[e]));
      else
        cairo_move_to(cairo, x.Place(path.x[e]), y.Place(path.y[e]));
      drawing = true;
    }
    cairo_stroke(cairo);
    // The range must have some width, because the colours divide by it.
    const double span = path.orderRange.high - path.orderRange.low;
    for (size_t e = 0; e < path.x.size(); ++e) {
      if (!shown(e))
        continue;
      // Scales the evaluation number to the colour map: over a range of 1 to 11, evaluation 6
      // gives 0.5. The colour bar below takes the same range, so its scale matches the points.
      SetRgb(cairo, SequentialColour((static_cast<double>(e + 1) - path.orderRange.low) / span));
      DrawPoint(cairo, x.Place(path.x[e]), y.Place(path.y[e]), path.feasible[e]);
    }
    if (path.best < path.x.size() && shown(path.best))
      DrawBestMark(cairo, x.Place(path.x[path.best]), y.Place(path.y[path.best]));
    if (path.constrained)
      DrawKey(cairo, plot, "meets the constraints", "misses them");
    DrawPlotColourBar(cairo, plot, path.orderRange.low, path.orderRange.high, "evaluation");
  };
  return drawing;
}

void WriteGoalPlot(const FigureFile& file, const GoalProgress& progress) {
  WriteFigure(file, GoalPlotDrawing(progress));
}

void WritePathPlot(const FigureFile& file, const SearchPath& path) {
  WriteFigure(file, PathPlotDrawing(path));
}

}  // namespace illumtrace::cli
