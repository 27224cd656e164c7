#pragma once

#include <string_view>

#include "cli/pictures/rgb_image.h"

namespace illumtrace::cli {

// A 5 x 7 pixel font for axis ticks and titles: the digits, the characters of
// printf's number forms (. - + e, nan, inf), the histogram names (IXY, IUV,
// IUV_P), the axis names and units (x y u v mm rad) and square brackets.
// Characters outside that set are left blank. Every character advances 6 pixels,
// times scale.
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;

int TextWidth(std::string_view text, int scale);

// Draws text with its top left corner at (left, top).
void DrawText(RgbImage& image, int left, int top, std::string_view text, int scale, Rgb colour);

}  // namespace illumtrace::cli
