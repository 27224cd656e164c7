/*
 * Turns a field cut measured on a histogram into the data a figure draws beside its map: a scaled
 * profile, the field's edges and three ready-made texts. Both public functions go through one
 * helper and differ only in the axis and band names they pass.
 */
#include "cli/presenting/pictures/heat_map_figure.h"

#include <cmath>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

ProfileCut CutOf(const HeatMap& map, const FieldCut& field, double factor, const char* across,
                 const char* bands) {
  ProfileCut cut;
  cut.profile = field.profile;
  // The profile and its half-plateau level take the same factor, so the curve still crosses the
  // level at the unscaled edges.
  for (double& value : cut.profile.values) value *= factor;
  cut.level = field.level * factor;
  cut.low = field.low;
  cut.high = field.high;
  cut.open = field.open;
  const double cellSize = map.histogram.cellSize;
  cut.place = std::string(across) + " = " + ShortNumber(CellCentre(cellSize, field.firstBand), 6) +
              " to " + ShortNumber(CellCentre(cellSize, field.lastBand), 6) + " " + map.unit;
  cut.band = "mean of " + std::string(bands) + " " + std::to_string(field.firstBand) + " to " +
             std::to_string(field.lastBand);
  // An edge that is not finite leaves the width text empty.
  if (std::isfinite(field.low) && std::isfinite(field.high))
    cut.width = std::string("field ") + (field.open ? "at least " : "") +
                LengthText(std::fabs(field.high - field.low), cellSize) + " " + map.unit;
  return cut;
}

}  // namespace

ProfileCut RowCutOf(const HeatMap& map, const FieldCut& cut, double factor) {
  return CutOf(map, cut, factor, map.yAxis, "rows");
}

ProfileCut ColumnCutOf(const HeatMap& map, const FieldCut& cut, double factor) {
  return CutOf(map, cut, factor, map.xAxis, "columns");
}

}  // namespace illumtrace::cli
