#pragma once

// What one figure of a histogram shows, as data: the map and its colour scale,
// the title and source, the lines of totals and figures of merit, and for IXY
// the band-averaged profile cuts through the lit field and the target's
// outline. The drawing only lays it out.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "cli/presenting/pictures/heat_map.h"
#include "cli/reading/merit/field_figures.h"
#include "cli/reading/merit/figures_of_merit.h"
#include "cli/reading/merit/lenslet_grid.h"
#include "cli/reading/merit/rectangle.h"

namespace illumtrace::cli {

// A cut through a map along one axis: the mean of a band of rows (or columns)
// in the map's units, with the field's edges where it crosses half the plateau.
struct ProfileCut {
  Profile profile;
  double level = 0;  // half the plateau, in the map's units
  double low = 0;    // the edges, mm
  double high = 0;
  bool open = false;  // an edge lies at the map's edge
  std::string place;  // where the band runs: "y = -5 to 5 mm"
  std::string band;   // and over which cells: "mean of rows 15 to 25"
  std::string width;  // "field 24.62 mm", "field at least 41.00 mm"
};

struct HeatMapFigure {
  HeatMap map;
  std::string fileName;             // the figure's files are PREFIX-<fileName>.png and so on
  std::string title;                // the histogram's name and meaning
  std::string source;               // the report it shows: "report OUT_M.XLS"
  std::vector<std::string> header;  // lines under the title: the totals
  std::vector<std::string> notes;   // lines under the map: the figures of merit
  bool hasCuts = false;
  ProfileCut row;                   // along x, drawn below the map
  ProfileCut column;                // along y, drawn beside it
  std::optional<Rectangle> target;  // outlined on the map
  // IXY of a lens array's surface: the lenslets' edges drawn over the map.
  std::optional<LensletGrid> lenslets;
  // IUV and IUV_P: the projection lens's cone, its rim drawn as a closed
  // curve, the directions at the half-angle from the axis.
  std::optional<double> coneHalfAngle;
};

// The field's cuts along x (a band of rows) and along y (a band of columns), in
// the units of the map, which shows the report's cells times `factor`.
ProfileCut RowCutOf(const HeatMap& map, const FieldCut& cut, double factor);
ProfileCut ColumnCutOf(const HeatMap& map, const FieldCut& cut, double factor);

}  // namespace illumtrace::cli
