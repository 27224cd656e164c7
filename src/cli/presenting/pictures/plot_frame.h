#pragma once

// The frame of a plot of one quantity against another (a sweep's figure
// against a cell, an optimisation's goal against its evaluations): its page
// and plot area, title, axes with ticks at round values, and a colour bar for
// a third quantity.

#include <cairo.h>

#include <string>
#include <vector>

#include "cli/presenting/pictures/colour_map.h"
#include "cli/presenting/pictures/figure_axes.h"

namespace illumtrace::cli {

// The page of a plot, in pixels (PNG) or points (SVG, PDF), and its text size.
inline constexpr double kPlotWidth = 760;
inline constexpr double kPlotHeight = 520;
inline constexpr double kPlotTextSize = 12.5;

// The plot area: room on the left for the y axis, below for the x axis, and on
// the right for a colour bar when there is one.
Box PlotArea(bool colourBar);

void SetRgb(cairo_t* cairo, const Rgb& colour);

// The title above the plot area, in bold.
void DrawPlotTitle(cairo_t* cairo, const Box& plot, const std::string& title);

// Ticks at round values on both axes, with their names; light lines across the
// plot at the ticks when asked for.
void DrawPlotAxes(cairo_t* cairo, const Box& plot, const Axis& x, const Axis& y,
                  const std::string& xName, const std::string& yName, bool gridLines);

// A line through the points (x[i], y[i]) in the source colour and line width,
// broken where y is not a number, with a dot of the radius at each point.
void DrawDottedLine(cairo_t* cairo, const Axis& x, const Axis& y, const std::vector<double>& xs,
                    const std::vector<double>& ys, double dotRadius);

// A colour bar to the right of the plot area in the sequential colour map,
// from `low` at its foot to `high` at its head, with ticks at round values and
// the name along it.
void DrawPlotColourBar(cairo_t* cairo, const Box& plot, double low, double high,
                       const std::string& name);

}  // namespace illumtrace::cli
