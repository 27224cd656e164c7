#pragma once

#include <ostream>

#include "cli/pictures/heat_map.h"

namespace illumtrace::cli {

enum class TerminalStyle {
  kColour,  // Unicode half blocks in 24-bit colour, two cells per character
  kPlain,   // a character ramp, two characters per cell, for pipes and NO_COLOR
};

// Draws the histogram with +y (or +v) upward and +x (or +u) to the right, the
// axes labelled at the outer and centre cells, the watched cell marked, and its
// colour scale: 0 to the peak cell, the smallest lit cell to the peak cell on a
// log scale (cells of 0 left blank), or a difference's sign and size.
void WriteTerminalHeatMap(std::ostream& out, const HeatMap& map, TerminalStyle style);

}  // namespace illumtrace::cli
