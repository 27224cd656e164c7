#pragma once

#include <cairo.h>

#include <span>
#include <string>
#include <vector>

#include "cli/presenting/pictures/figure_axes.h"
#include "cli/presenting/pictures/figure_file.h"
#include "cli/presenting/pictures/heat_map_figure.h"
#include "cli/shared/command_line.h"

namespace illumtrace::cli {

// Pixels (PNG) or points (SVG, PDF) per histogram cell.
inline constexpr double kFigureCellSize = 12;

// Where the parts of a heat-map figure lie on its page.
struct HeatMapLayout {
  double width = 0;
  double height = 0;
  Box map;     // 41 by 41 cells, +y (+v) upward
  Box row;     // the row cut below the map, when the figure has cuts
  Box column;  // the column cut beside it
  Box bar;     // the colour bar
  double notesTop = 0;
};

HeatMapLayout LayoutOf(const HeatMapFigure& figure);

// Draws the figure onto a white page of the layout's size: the title, source
// and totals; the map with axes in mm or rad at round values and the watched
// cell marked by corner ticks, which leave the cell's own colour in view, and
// the target outlined; the lit field's band-averaged cuts with its edges at
// half its plateau; the colour bar; and the figures of merit. An empty map is
// drawn empty, with its note.
void DrawHeatMapFigure(cairo_t* cairo, const HeatMapFigure& figure);

// The figure, ready to be drawn onto a file or a page.
FigureDrawing HeatMapDrawing(const HeatMapFigure& figure);

// Writes each figure in each format that --png, --svg and --pdf ask for;
// returns the files' paths. Throws CommandError when a file cannot be written.
std::vector<std::string> WriteHeatMapFigures(const CommandLine& line,
                                             std::span<const HeatMapFigure> figures);

}  // namespace illumtrace::cli
