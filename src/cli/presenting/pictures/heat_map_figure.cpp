#include "cli/presenting/pictures/heat_map_figure.h"

#include <cmath>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

ProfileCut CutOf(const HeatMap& map, const Profile& profile, const std::string& place,
                 const std::string& index) {
  const HalfMaximumWidth fwhm = FullWidthAtHalfMaximum(profile);
  const bool lit = !std::isnan(fwhm.width);
  return {profile, fwhm, place, index,
          lit ? "FWHM " + WidthText(fwhm, map.histogram.cellSize, map.unit) : ""};
}

std::string CutPlace(const HeatMap& map, const char* axis, int cell) {
  return std::string(axis) + " = " + ShortNumber(CellCentre(map.histogram.cellSize, cell), 6) +
         " " + map.unit;
}

}  // namespace

ProfileCut RowCutOf(const HeatMap& map, int b) {
  return CutOf(map, RowProfile(map.histogram, b), "row " + CutPlace(map, map.yAxis, b),
               "P_J = " + std::to_string(b));
}

ProfileCut ColumnCutOf(const HeatMap& map, int a) {
  return CutOf(map, ColumnProfile(map.histogram, a), "column " + CutPlace(map, map.xAxis, a),
               "P_I = " + std::to_string(a));
}

}  // namespace illumtrace::cli
