#pragma once

// How the cells of a map are coloured: the span of values the colours cover,
// linear or logarithmic from no light to the peak cell, or signed around zero
// for a difference of two maps.

#include <optional>
#include <vector>

#include "cli/presenting/pictures/colour_map.h"
#include "cli/reading/merit/figures_of_merit.h"

namespace illumtrace::cli {

enum class ScaleKind {
  kLinear,     // 0 to the peak cell, sequential colours
  kLog,        // the smallest positive cell to the peak cell, logarithmic, sequential colours
  kDiverging,  // -m to +m, m the largest difference in magnitude, diverging colours
};

struct ColourScale {
  ScaleKind kind = ScaleKind::kLinear;
  double low = 0;   // the value at the foot of the colour bar
  double high = 0;  // the value at its head
};

// The scale of the histogram's finite cells.
ColourScale ColourScaleOf(const Histogram& histogram, ScaleKind kind);

// True when the histogram has nothing to show on its scale: no positive cell
// (no ray counted), or for a difference no cell other than 0.
bool ShowsNothing(const ColourScale& scale);

// Where the value lies along the scale, 0 at its foot to 1 at its head,
// clamped. Nothing for a cell drawn as the background: on the log scale a cell
// of 0 or less, on the diverging scale a cell that is not finite. On the
// linear scale anything not positive lies at 0.
std::optional<double> ScaleFraction(const ColourScale& scale, double value);

// The colour at a fraction along the scale.
Rgb ScaleColour(const ColourScale& scale, double fraction);

// Values to label on a colour bar, at round numbers inside the scale: on the
// log scale the powers of ten, or 1, 2 and 5 times them when the scale spans
// less than a decade or two.
std::vector<double> ScaleTicks(const ColourScale& scale, int wanted);

}  // namespace illumtrace::cli
