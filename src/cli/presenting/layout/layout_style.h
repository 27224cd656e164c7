#pragma once

// The layout figure's colours, line styles and sizes, shared by its parts.

#include <cairo.h>

#include <vector>

#include "cli/reading/layout/ray_paths.h"

namespace illumtrace::cli {

struct Colour {
  double red, green, blue;
};

inline void UseColour(cairo_t* cairo, const Colour& colour, double alpha = 1) {
  cairo_set_source_rgba(cairo, colour.red, colour.green, colour.blue, alpha);
}

// The fates in the legend's order, in colours of Okabe and Ito's palette for
// colour-blind readers, chosen so that each pair stays apart in protanopia,
// deuteranopia and tritanopia too: blue, orange, black and sky blue.
struct FateStyle {
  RayFate fate;
  Colour colour;
};
inline constexpr FateStyle kFateStyles[] = {
    {RayFate::kCounted, {0.0, 0.447, 0.698}},
    {RayFate::kOutside, {0.902, 0.624, 0.0}},
    {RayFate::kBlocked, {0.0, 0.0, 0.0}},
    {RayFate::kStopped, {0.337, 0.706, 0.914}},
};

inline const Colour& FateColour(RayFate fate) {
  for (const FateStyle& style : kFateStyles) {
    if (style.fate == fate)
      return style.colour;
  }
  return kFateStyles[0].colour;
}

inline constexpr Colour kSurfaceInk{0.12, 0.16, 0.25};
inline constexpr Colour kFaintInk{0.6, 0.6, 0.6};
inline constexpr Colour kLampFill{1.0, 0.86, 0.4};
inline constexpr Colour kLampEdge{0.7, 0.45, 0.05};
inline constexpr Colour kLensEdgeInk{0, 0, 0};
inline constexpr Colour kTargetInk{0.75, 0.1, 0.1};

// Dash patterns: a mirror's image, a ray's step from a mirror to its image, a
// ray's line to a surface it missed, the vertex plane of a surface without a
// profile, the axis.
inline const std::vector<double> kImageDash{5, 3};
inline const std::vector<double> kFoldDots{1, 2};
inline const std::vector<double> kMissDash{4, 2};
inline const std::vector<double> kVertexPlaneDots{2, 3};
inline const std::vector<double> kAxisDashDot{8, 3, 2, 3};
inline constexpr double kFoldAlpha = 0.5;
inline constexpr double kRayAlpha = 0.9;
inline constexpr double kStopWidth = 4;

// Sizes in pixels (PNG) or points (SVG, PDF).
inline constexpr double kMargin = 24;
inline constexpr double kTitleSize = 18;
inline constexpr double kTextSize = 12;
inline constexpr double kSmallSize = 11;
inline constexpr double kLineHeight = 16;

}  // namespace illumtrace::cli
