#pragma once

// Plot frames and axes shared by every figure: a box on the page, a linear
// axis from values onto it, ticks at round values with their labels, and axis
// names.

#include <cairo.h>

#include <string>
#include <vector>

namespace illumtrace::cli {

// A rectangle on the page, in pixels (PNG) or points (SVG, PDF), y downward.
struct Box {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double Right() const {
    return left + width;
  }
  double Bottom() const {
    return top + height;
  }
};

// Values from `low` to `high` laid onto the page from `from` to `to` (either
// way round: a y axis runs from the box's bottom to its top).
struct Axis {
  double low = 0;
  double high = 1;
  double from = 0;
  double to = 1;
  double Place(double value) const {
    return from + (value - low) / (high - low) * (to - from);
  }
};

enum class Side { kLeft, kRight, kBottom };

// The tick marks' length and the gap between a tick and its label.
inline constexpr double kTickLength = 5;
inline constexpr double kTickGap = 3;

// A thin dark frame around the box.
void DrawFrame(cairo_t* cairo, const Box& box);

// The labels of evenly spaced ticks, with the digits that their step needs.
std::vector<std::string> TickLabels(const std::vector<double>& values);

// Outward ticks on one side of the box at the values, which the axis places
// along that side, with the labels (none when `labels` is empty) in the current
// font. Values outside the axis are skipped.
void DrawTicks(cairo_t* cairo, const Box& box, Side side, const Axis& axis,
               const std::vector<double>& values, const std::vector<std::string>& labels);

// The name of an axis, centred along the side at `distance` from it: upright
// below the box, turned a quarter left on the left side and a quarter right on
// the right side.
void DrawAxisName(cairo_t* cairo, const Box& box, Side side, double distance,
                  const std::string& name);

// Colours of the figures' ink.
void UseInk(cairo_t* cairo);
void UseGreyInk(cairo_t* cairo);

}  // namespace illumtrace::cli
