#pragma once

// What one figure of a histogram shows, as data: the map and its colour scale,
// the title and source, the lines of totals and figures of merit, and for IXY
// the profile cuts through the watched cell. The drawing only lays it out.

#include <array>
#include <string>
#include <vector>

#include "cli/presenting/pictures/heat_map.h"
#include "cli/reading/merit/figures_of_merit.h"

namespace illumtrace::cli {

// A cut through a map along one axis, with its full width at half maximum.
struct ProfileCut {
  Profile profile;
  HalfMaximumWidth fwhm;
  std::string place;  // where the cut runs: "row y = 0 mm"
  std::string index;  // and on which cell: "P_J = 20"
  std::string width;  // "FWHM 25.93 mm", "FWHM at least 41.00 mm"; empty for no light
};

struct HeatMapFigure {
  HeatMap map;
  std::string fileName;             // the figure's files are PREFIX-<fileName>.png and so on
  std::string title;                // the histogram's name and meaning
  std::string source;               // the report it shows: "report OUT_M.XLS"
  std::vector<std::string> header;  // lines under the title: the totals
  std::vector<std::string> notes;   // lines under the map: the figures of merit
  bool hasCuts = false;
  ProfileCut row;     // along x through the watched cell's row, drawn below the map
  ProfileCut column;  // along y through its column, drawn beside the map
};

// The row (P_J) and the column (P_I) through the watched cell of IXY.
ProfileCut RowCutOf(const HeatMap& map, int b);
ProfileCut ColumnCutOf(const HeatMap& map, int a);

}  // namespace illumtrace::cli
