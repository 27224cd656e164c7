#pragma once

#include <ostream>

#include "cli/presenting/pictures/heat_map.h"
#include "cli/presenting/pictures/terminal_colour.h"

namespace illumtrace::cli {

// How maps are drawn for the output at hand.
struct TerminalStyle {
  // With colours, Unicode half blocks, two cells per character; without, a
  // character ramp, for pipes, NO_COLOR and terminals that show no colour.
  TerminalColours colours = TerminalColours::kNone;
  // The width the maps fit in, in characters.
  int columns = 80;
};

// Draws the histogram with +y (or +v) upward and +x (or +u) to the right, the
// axes labelled at the outer and centre cells, the watched cell marked, and its
// colour scale: 0 to the peak cell, the smallest lit cell to the peak cell on a
// log scale (cells of 0 left blank), or a difference's sign and size. The ramp
// takes two characters per cell where the width allows and one otherwise.
void WriteTerminalHeatMap(std::ostream& out, const HeatMap& map, const TerminalStyle& style);

}  // namespace illumtrace::cli
