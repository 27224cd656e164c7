/*
 * Lays out and draws the parts of a plot on a page of fixed size. PlotArea gives the box that the
 * title, axes and colour bar are placed against, and the caller builds the axes that map values
 * onto it. Drawing functions change the context's font, colour and line width without restoring
 * them, so a caller sets its own before drawing data.
 */
#include "cli/presenting/pictures/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "cli/presenting/pictures/draw_colour_bar.h"
#include "cli/presenting/pictures/figure_text.h"

namespace illumtrace::cli {

namespace {

constexpr double kTitleSize = 16;
constexpr int kWantedTicks = 6;
constexpr double kAxisNameDistance = 50;
constexpr double kBarWidth = 18;
constexpr double kBarGap = 24;

}  // namespace

// Without a colour bar the area is 760 - 90 - 30 = 640 wide and 520 - 56 - 70 = 394 high. With
// one, the right margin holds the gap, the bar and the room for its labels and name.
Box PlotArea(bool colourBar) {
  const double left = 90;
  const double top = 56;
  const double right = colourBar ? kBarGap + kBarWidth + kColourBarRoom : 30;
  return {left, top, kPlotWidth - left - right, kPlotHeight - top - 70};
}

// Cairo takes colour parts from 0 to 1, so 255 becomes 1.
void SetRgb(cairo_t* cairo, const Rgb& colour) {
  cairo_set_source_rgb(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
}

void DrawPlotTitle(cairo_t* cairo, const Box& plot, const std::string& title) {
  UseInk(cairo);
  // A long title (a figure on a target and in a cone) is set smaller, down to
  // two thirds of the size, and then shortened, so that it stays on the figure.
  const double room = kPlotWidth - plot.left - 8;
  double size = kTitleSize;
  UseFigureFont(cairo, size, true);
  if (const double width = TextWidth(cairo, title); width > room) {
    // With the plot at 90 the room is 760 - 90 - 8 = 662. A title 800 wide is set at 16 * 662 /
    // 800 = 13.24; one wider than 993 stops at about 10.67, and FittedText shortens it.
    size = std::max(kTitleSize * 2 / 3, kTitleSize * room / width);
    UseFigureFont(cairo, size, true);
  }
  DrawText(cairo, plot.left, plot.top - 20, FittedText(cairo, title, room));
}

void DrawPlotAxes(cairo_t* cairo, const Box& plot, const Axis& x, const Axis& y,
                  const std::string& xName, const std::string& yName, bool gridLines) {
  const std::vector<double> xTicks = RoundTicks(x.low, x.high, kWantedTicks);
  const std::vector<double> yTicks = RoundTicks(y.low, y.high, kWantedTicks);
  // The lines are drawn before the frame and ticks, so that those lie on top.
  if (gridLines) {
    cairo_set_source_rgb(cairo, 0.9, 0.9, 0.9);
    cairo_set_line_width(cairo, 1);
    for (const double tick : xTicks) {
      // A line one unit wide centred on a half coordinate fills exactly one pixel column: 123.7
      // becomes 123.5, covering 123 to 124. Otherwise it would blur over two.
      cairo_move_to(cairo, std::floor(x.Place(tick)) + 0.5, plot.top);
      cairo_line_to(cairo, std::floor(x.Place(tick)) + 0.5, plot.Bottom());
    }
    for (const double tick : yTicks) {
      cairo_move_to(cairo, plot.left, std::floor(y.Place(tick)) + 0.5);
      cairo_line_to(cairo, plot.Right(), std::floor(y.Place(tick)) + 0.5);
    }
    cairo_stroke(cairo);
  }
  DrawFrame(cairo, plot);
  UseFigureFont(cairo, kPlotTextSize);
  DrawTicks(cairo, plot, Side::kBottom, x, xTicks, TickLabels(xTicks));
  DrawTicks(cairo, plot, Side::kLeft, y, yTicks, TickLabels(yTicks));
  DrawAxisName(cairo, plot, Side::kBottom, 30, xName);
  DrawAxisName(cairo, plot, Side::kLeft, kAxisNameDistance, yName);
}

void DrawPlotColourBar(cairo_t* cairo, const Box& plot, double low, double high,
                       const std::string& name) {
  const Box bar{plot.Right() + kBarGap, plot.top, kBarWidth, plot.height};
  FillColourGradient(cairo, bar, SequentialColour);
  DrawFrame(cairo, bar);
  // Runs from bottom to top, since page y grows downward while values grow upward.
  const Axis along{low, high, bar.Bottom(), bar.top};
  const std::vector<double> ticks = RoundTicks(along.low, along.high, kWantedTicks);
  const std::vector<std::string> labels = TickLabels(ticks);
  UseFigureFont(cairo, kPlotTextSize);
  DrawTicks(cairo, bar, Side::kRight, along, ticks, labels);
  // The name is set beyond the widest label, measured in the font the ticks have just used, so
  // that long labels do not run into it.
  double widest = 0;
  for (const std::string& label : labels) widest = std::max(widest, TextWidth(cairo, label));
  DrawAxisName(cairo, bar, Side::kRight, kTickLength + kTickGap + widest + 8, name);
}

// Expects ys to be at least as long as xs. For y values 1, NaN, 3, 4 the line joins only the last
// two points, while the first still gets its dot.
void DrawDottedLine(cairo_t* cairo, const Axis& x, const Axis& y, const std::vector<double>& xs,
                    const std::vector<double>& ys, double dotRadius) {
  bool drawing = false;
  for (size_t i = 0; i < xs.size(); ++i) {
    // A gap ends the current stretch, so the next finite point moves the pen instead of drawing
    // across.
    drawing = drawing && std::isfinite(ys[i]);
    if (!std::isfinite(ys[i]))
      continue;
    if (drawing)
      cairo_line_to(cairo, x.Place(xs[i]), y.Place(ys[i]));
    else
      cairo_move_to(cairo, x.Place(xs[i]), y.Place(ys[i]));
    drawing = true;
  }
  cairo_stroke(cairo);
  // Dots come in a second pass, after the stroke has cleared the path; otherwise each arc would be
  // joined to the line.
  for (size_t i = 0; i < xs.size(); ++i) {
    if (!std::isfinite(ys[i]))
      continue;
    cairo_arc(cairo, x.Place(xs[i]), y.Place(ys[i]), dotRadius, 0, 2 * std::numbers::pi);
    cairo_fill(cairo);
  }
}

}  // namespace illumtrace::cli
