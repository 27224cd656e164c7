/*
 * Splits the light of IXY once at the target's edge for the totals, then once for each of nine
 * equal parts, whose irradiances give the evenness figures.
 */
#include "cli/reading/merit/target_figures.h"

#include <algorithm>
#include <cmath>

namespace illumtrace::cli {

namespace {

// Parts per side, so nine in all; the corner and edge sorting and the divisors of 4 below hold
// only for 3.
constexpr int kNinths = 3;

}  // namespace

TargetFigures FiguresOnTarget(const Histogram& ixy, double rayTotal, double rayPassed,
                              const Rectangle& target) {
  TargetFigures figures;
  const LightSplit split = SplitLight(ixy, target);
  figures.weight = split.inside;
  figures.efficiency = split.inside / rayTotal;
  figures.shareOfPassed = split.inside / rayPassed;
  figures.spill = split.outside / rayPassed;
  figures.irradianceMean = split.inside / target.Area();

  double least = 0;
  double most = 0;
  double sum = 0;
  double corners = 0;
  double edges = 0;
  double centre = 0;
  for (int i = 0; i < kNinths; ++i) {
    for (int j = 0; j < kNinths; ++j) {
      Rectangle ninth{target.width / kNinths, target.height / kNinths, 0, 0};
      // For a width of 24 centred on 0, the centres fall at -8, 0 and 8.
      ninth.centreX = target.centreX - target.width / 2 + (i + 0.5) * ninth.width;
      ninth.centreY = target.centreY - target.height / 2 + (j + 0.5) * ninth.height;
      const double irradiance = SplitLight(ixy, ninth).inside / ninth.Area();
      // The first ninth seeds the minimum, which a start from 0 would hold at 0; the maximum can
      // start there because light is never negative.
      least = i == 0 && j == 0 ? irradiance : std::fmin(least, irradiance);
      most = std::fmax(most, irradiance);
      sum += irradiance;
      // The ninths off the middle row or column: two of them a corner, one an edge's middle.
      const int offMiddle = (i != 1) + (j != 1);
      (offMiddle == 2 ? corners : offMiddle == 1 ? edges : centre) += irradiance;
    }
  }
  figures.ninePointMinOverMax = least / most;
  figures.ninePointMinOverMean = least / (sum / (kNinths * kNinths));
  // With a dark centre ninth this is infinite, or not a number if the corners are dark too.
  figures.cornerOverCentre = corners / 4 / centre;
  figures.edgeOverCentre = edges / 4 / centre;
  figures.cells = SpreadOfCellsInside(ixy, target);
  return figures;
}

}  // namespace illumtrace::cli
