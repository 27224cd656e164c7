#include "cli/reading/merit/lenslet_grid.h"

#include <cmath>
#include <cstdint>

#include "report/histogram_cell.h"

namespace illumtrace::cli {

namespace {

constexpr int kLensArrayType = 7;

// More lenslets than this across the map are too fine to count: a lenslet
// narrower than a cell's thousandth.
constexpr double kMostLensletsAcross = 41000;

// The lenslet numbers k whose centres centre + k * pitch lie within the map,
// which spans 20.5 cells each way from 0; none when they are too many.
struct LensletRange {
  int64_t first = 0;
  int64_t last = -1;
};

LensletRange RangeOnMap(double pitch, double centre, double cellSize) {
  const double reach = 20.5 * std::fabs(cellSize);
  const double first = std::ceil((-reach - centre) / pitch);
  const double last = std::floor((reach - centre) / pitch);
  if (!(last - first < kMostLensletsAcross) || !(std::fabs(first) < 1e15))
    return {};
  return {static_cast<int64_t>(first), static_cast<int64_t>(last)};
}

}  // namespace

std::optional<LensletGrid> LensletGridOf(const SimulationModel& m, int s) {
  if (s < 1 || s > m.NSURF || m.STYPE[s] != kLensArrayType)
    return std::nullopt;
  const LensletGrid grid{m.PAR1[s], m.PAR2[s], m.DECX[s], m.DECY[s]};
  if (!(grid.pitchX > 0) || !(grid.pitchY > 0) || !std::isfinite(grid.pitchX) ||
      !std::isfinite(grid.pitchY) || !std::isfinite(grid.centreX) || !std::isfinite(grid.centreY))
    return std::nullopt;
  return grid;
}

ArrayFill FillOfLenslets(const Histogram& ixy, const LensletGrid& grid, double plateau) {
  ArrayFill fill{grid, 0, 0};
  const LensletRange across = RangeOnMap(grid.pitchX, grid.centreX, ixy.cellSize);
  const LensletRange up = RangeOnMap(grid.pitchY, grid.centreY, ixy.cellSize);
  for (int64_t i = across.first; i <= across.last; ++i) {
    const int a = HistogramCell(grid.centreX + static_cast<double>(i) * grid.pitchX, ixy.cellSize);
    for (int64_t j = up.first; j <= up.last; ++j) {
      const int b =
          HistogramCell(grid.centreY + static_cast<double>(j) * grid.pitchY, ixy.cellSize);
      if (a < 0 || a >= kCells || b < 0 || b >= kCells)
        continue;
      ++fill.lenslets;
      fill.lit += CellLight(ixy.cells[a][b]) > plateau / 2;
    }
  }
  return fill;
}

}  // namespace illumtrace::cli
