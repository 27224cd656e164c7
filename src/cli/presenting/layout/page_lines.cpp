/*
 * Clips lines to a box and strokes them, along with the hatching and marks of the figure, in page
 * coordinates with y growing downward. InsideBox cuts a line with ClipSegment into the pieces that
 * a caller can stroke one by one. The drawing functions use the colour already set on the cairo
 * context, and a dash or line width set here stays in force afterwards.
 */
#include "cli/presenting/layout/page_lines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace illumtrace::cli {

bool ClipSegment(PagePoint& a, PagePoint& b, const Box& box) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // An infinite or undefined coordinate has no usable direction, so such a segment is dropped
  // whole.
  if (!std::isfinite(dx) || !std::isfinite(dy))
    return false;
  double enter = 0, leave = 1;
  // Each row holds the motion toward one edge and the room left before it. From (0, 5) to (20, 5)
  // in a box with x from 5 to 15, the left edge gives enter = 0.25 and the right edge leave =
  // 0.75, so the segment becomes x = 5 to 15.
  const double edges[4][2] = {{-dx, a.x - box.left},
                              {dx, box.Right() - a.x},
                              {-dy, a.y - box.top},
                              {dy, box.Bottom() - a.y}};
  for (const auto& [toward, room] : edges) {
    if (toward == 0) {
      if (room < 0)
        return false;
      continue;
    }
    const double t = room / toward;
    if (toward < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave)
    return false;
  // The end is computed first, since both lines need the start as it was.
  b = {a.x + leave * dx, a.y + leave * dy};
  a = {a.x + enter * dx, a.y + enter * dy};
  return true;
}

std::vector<std::vector<PagePoint>> InsideBox(const std::vector<PagePoint>& line, const Box& box) {
  std::vector<std::vector<PagePoint>> pieces;
  bool joined = false;
  for (size_t i = 1; i < line.size(); ++i) {
    PagePoint a = line[i - 1], b = line[i];
    if (!ClipSegment(a, b, box)) {
      joined = false;
      continue;
    }
    if (!joined)
      pieces.push_back({a});
    pieces.back().push_back(b);
    // The next segment continues this piece only if the clip left the shared point exactly in
    // place; otherwise it opens a new piece.
    joined = b.x == line[i].x && b.y == line[i].y;
  }
  return pieces;
}

void StrokeLine(cairo_t* cairo, const std::vector<PagePoint>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      cairo_move_to(cairo, points[i].x, points[i].y);
    else
      cairo_line_to(cairo, points[i].x, points[i].y);
  }
  cairo_stroke(cairo);
}

void HatchBack(cairo_t* cairo, const std::vector<PagePoint>& line) {
  constexpr double kSpacing = 6;
  constexpr double kLength = 5;
  cairo_set_line_width(cairo, 1);
  // The distance into the current segment of the next stroke; what is left over carries across
  // corners, so the spacing stays even. A line of 22 gets strokes at 3, 9, 15 and 21.
  double travelled = kSpacing / 2;
  for (size_t i = 1; i < line.size(); ++i) {
    const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
    const double length = std::hypot(dx, dy);
    if (!(length > 0))
      continue;
    const double tx = dx / length, ty = dy / length;
    // The right-hand normal (-ty, tx), slanted by 45 degrees along the line.
    const double sx = (tx - ty) * std::sqrt(0.5), sy = (tx + ty) * std::sqrt(0.5);
    for (; travelled < length; travelled += kSpacing) {
      const double px = line[i - 1].x + tx * travelled, py = line[i - 1].y + ty * travelled;
      cairo_move_to(cairo, px, py);
      cairo_line_to(cairo, px + sx * kLength, py + sy * kLength);
    }
    travelled -= length;
  }
  cairo_stroke(cairo);
}

void DrawLensEdgeMark(cairo_t* cairo, double x, double y) {
  constexpr double kRadius = 4.5;
  const double arm = kRadius * std::sqrt(0.5);
  cairo_set_line_width(cairo, 1.5);
  // Keeps cairo_arc from joining the circle to an earlier current point.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, x, y, kRadius, 0, 2 * std::numbers::pi);
  cairo_move_to(cairo, x - arm, y - arm);
  cairo_line_to(cairo, x + arm, y + arm);
  cairo_move_to(cairo, x - arm, y + arm);
  cairo_line_to(cairo, x + arm, y - arm);
  cairo_stroke(cairo);
}

void UseDash(cairo_t* cairo, const std::vector<double>& dashes) {
  // An empty list turns dashing off.
  cairo_set_dash(cairo, dashes.data(), static_cast<int>(dashes.size()), 0);
}

}  // namespace illumtrace::cli
