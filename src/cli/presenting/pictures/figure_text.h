#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace illumtrace::cli {

// Text and axes shared by every figure the command draws.

// Sets the figures' font, DejaVu Sans, at the size in points (pixels in a PNG).
void UseFigureFont(cairo_t* cairo, double size, bool bold = false);

// Where text is anchored on the point given: its left, centre or right end, and
// its top, middle or baseline.
enum class Align { kStart, kCentre, kEnd };
enum class Baseline { kTop, kMiddle, kBottom };

// Draws the text in the current font and colour, anchored at (x, y).
void DrawText(cairo_t* cairo, double x, double y, const std::string& text,
              Align align = Align::kStart, Baseline baseline = Baseline::kBottom);

// Width of the text in the current font.
double TextWidth(cairo_t* cairo, const std::string& text);

// The text as it fits into `width` in the current font: whole, or with its
// middle left out and marked by an ellipsis (a long folder name).
std::string FittedText(cairo_t* cairo, const std::string& text, double width);

// Tick values at round numbers (1, 2 or 5 times a power of ten apart) covering
// low to high with about `wanted` ticks; low and high may come in either order.
// Empty when the range is not finite or has no width.
std::vector<double> RoundTicks(double low, double high, int wanted);

// A tick value without the noise of binary fractions: 0.1, not 0.1000000000000000055.
std::string TickLabel(double value, double step);

}  // namespace illumtrace::cli
