#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "cli/presenting/pictures/colour_scale.h"
#include "cli/presenting/pictures/figure_axes.h"

namespace illumtrace::cli {

// The room a colour bar's ticks, labels and name take to the right of its box.
inline constexpr double kColourBarRoom = 96;

// Fills the box with a gradient from the colour at 0, at its bottom, to the
// colour at 1, at its top.
void FillColourGradient(cairo_t* cairo, const Box& box,
                        const std::function<Rgb(double fraction)>& colourAt);

// A colour bar filling the box, the scale's foot at the bottom and its head at
// the top: ticks at round values (powers of ten on a log scale) labelled on the
// right, and the name ("ray weight per cell") along the right side, with "log
// scale" added on a log scale. Draws nothing for a scale that shows nothing.
void DrawColourBar(cairo_t* cairo, const Box& box, const ColourScale& scale,
                   const std::string& name);

}  // namespace illumtrace::cli
