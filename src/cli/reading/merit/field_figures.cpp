#include "cli/reading/merit/field_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace illumtrace::cli {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The weighted median of the lit cells: ascending, the first value at which
// the cells so far hold half the light or more.
double PlateauOf(const Histogram& ixy) {
  std::vector<double> lit;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (CellLight(ixy.cells[a][b]) > 0)
        lit.push_back(ixy.cells[a][b]);
    }
  }
  std::sort(lit.begin(), lit.end());
  double total = 0;
  for (const double value : lit) total += value;
  double sum = 0;
  for (const double value : lit) {
    sum += value;
    if (sum >= total / 2)
      return value;
  }
  return kNaN;
}

// The cells at or above half the plateau: the field, rough.
struct Mask {
  bool lit[kCells][kCells] = {};
  int count = 0;
};

Mask MaskOf(const Histogram& ixy, double level) {
  Mask mask;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      mask.lit[a][b] = CellLight(ixy.cells[a][b]) >= level;
      mask.count += mask.lit[a][b] ? 1 : 0;
    }
  }
  return mask;
}

// The rows (or columns, `alongX` false) from the first to the third quartile of
// the masked cells' rows: the middle of the field, away from its edges.
void ChooseBand(const Mask& mask, bool alongX, FieldCut& cut) {
  std::vector<int> places;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (mask.lit[a][b])
        places.push_back(alongX ? b : a);
    }
  }
  std::sort(places.begin(), places.end());
  const size_t quarter = (places.size() - 1) / 4;
  cut.firstBand = places[quarter];
  cut.lastBand = places[places.size() - 1 - quarter];
}

// The light-weighted mean cell of the masked cells along the cut's axis.
int CentreCellOf(const Histogram& ixy, const Mask& mask, bool alongX) {
  double weight = 0;
  double sum = 0;
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      if (mask.lit[a][b]) {
        weight += CellLight(ixy.cells[a][b]);
        sum += CellLight(ixy.cells[a][b]) * (alongX ? a : b);
      }
    }
  }
  return std::clamp(static_cast<int>(std::lround(sum / weight)), 0, kCells - 1);
}

// Where the profile crosses `level` between cell `inside` (at or above it) and
// its neighbour `outside` (below it), interpolated between the two centres.
double Crossing(const Profile& profile, int inside, int outside, double level) {
  const double in = profile.values[inside];
  const double out = profile.values[outside];
  const double from = CellCentre(profile.cellSize, inside);
  return from + (in - level) / (in - out) * (CellCentre(profile.cellSize, outside) - from);
}

// The map's outer edge beyond cell 0 or cell 40.
double Edge(double cellSize, int cell) {
  return CellCentre(cellSize, cell) + (cell == 0 ? -0.5 : 0.5) * cellSize;
}

// The band's mean profile, and its crossings outward from the field's centre
// cell (from the profile's highest cell where the centre lies below the level).
FieldCut CutThrough(const Histogram& ixy, const Mask& mask, double plateau, bool alongX) {
  FieldCut cut;
  cut.level = plateau / 2;
  ChooseBand(mask, alongX, cut);
  cut.profile.cellSize = ixy.cellSize;
  const int bands = cut.lastBand - cut.firstBand + 1;
  for (int along = 0; along < kCells; ++along) {
    double sum = 0;
    for (int across = cut.firstBand; across <= cut.lastBand; ++across)
      sum += CellLight(alongX ? ixy.cells[along][across] : ixy.cells[across][along]);
    cut.profile.values[along] = sum / bands;
  }
  const double* values = cut.profile.values;
  int start = CentreCellOf(ixy, mask, alongX);
  if (values[start] < cut.level)
    start = static_cast<int>(std::max_element(values, values + kCells) - values);
  int first = start;
  while (first > 0 && values[first - 1] >= cut.level) --first;
  int last = start;
  while (last < kCells - 1 && values[last + 1] >= cut.level) ++last;
  cut.open = first == 0 || last == kCells - 1;
  cut.low = first == 0 ? Edge(ixy.cellSize, 0) : Crossing(cut.profile, first, first - 1, cut.level);
  cut.high = last == kCells - 1 ? Edge(ixy.cellSize, kCells - 1)
                                : Crossing(cut.profile, last, last + 1, cut.level);
  return cut;
}

}  // namespace

FieldFigures FindField(const Histogram& ixy) {
  FieldFigures field;
  field.plateau = PlateauOf(ixy);
  field.found = field.plateau > 0;
  if (!field.found) {
    field.plateau = field.width = field.height = field.centreX = field.centreY = kNaN;
    field.irradianceMean = kNaN;
    field.alongX.low = field.alongX.high = field.alongY.low = field.alongY.high = kNaN;
    field.alongX.level = field.alongY.level = kNaN;
    field.uniformity = {0, kNaN, kNaN, kNaN, kNaN};
    return field;
  }
  const Mask mask = MaskOf(ixy, field.plateau / 2);
  field.alongX = CutThrough(ixy, mask, field.plateau, true);
  field.alongY = CutThrough(ixy, mask, field.plateau, false);
  field.width = std::fabs(field.alongX.high - field.alongX.low);
  field.height = std::fabs(field.alongY.high - field.alongY.low);
  field.centreX = (field.alongX.low + field.alongX.high) / 2;
  field.centreY = (field.alongY.low + field.alongY.high) / 2;
  const Rectangle whole{field.width, field.height, field.centreX, field.centreY};
  field.irradianceMean = SplitLight(ixy, whole).inside / whole.Area();
  field.central = {kCentralShare * field.width, kCentralShare * field.height, field.centreX,
                   field.centreY};
  field.uniformity = SpreadOfCellsInside(ixy, field.central);
  return field;
}

}  // namespace illumtrace::cli
