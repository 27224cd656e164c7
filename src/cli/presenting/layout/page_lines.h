#pragma once

// Lines on the page: cut to a box, stroked, hatched.

#include <cairo.h>

#include <vector>

#include "cli/presenting/pictures/figure_axes.h"

namespace illumtrace::cli {

struct PagePoint {
  double x, y;
};

// The segment from a to b cut to the box (Liang and Barsky's clipping); false
// when none of it lies inside or a point is not a number.
bool ClipSegment(PagePoint& a, PagePoint& b, const Box& box);

// The pieces of the line inside the box. Points far off the page (a ray that
// runs out almost parallel to a surface) would overflow the drawing's
// fixed-point coordinates, and hatching them would never end.
std::vector<std::vector<PagePoint>> InsideBox(const std::vector<PagePoint>& line, const Box& box);

// Strokes the line in the current colour, width and dash.
void StrokeLine(cairo_t* cairo, const std::vector<PagePoint>& points);

// Short slanted strokes along a mirror's back, which lies on the right-hand side
// of the line's direction.
void HatchBack(cairo_t* cairo, const std::vector<PagePoint>& line);

// The mark of a point where a lens's surfaces cross: a ringed cross, centred on
// (x, y), in the current colour.
void DrawLensEdgeMark(cairo_t* cairo, double x, double y);

// Sets the dash pattern, or a solid line for an empty one.
void UseDash(cairo_t* cairo, const std::vector<double>& dashes);

}  // namespace illumtrace::cli
