#pragma once

// The benchmark's sheets: a projector lamp train traced from many launch points,
// and a long train traced from one launch point with the full fan; and heavy
// versions of both, with thousands of launch points, for a run shared among
// processes.

#include <string>
#include <vector>

#include "support/sheet_text.h"

namespace illumtrace {

namespace bench_sheets_detail {

// Index columns of air, and of a glass whose index rises by 0.02 a column (one
// column a wavelength).
inline std::vector<double> Air(int columns) {
  return std::vector<double>(columns, 1.0);
}

inline std::vector<double> Glass(int columns) {
  std::vector<double> indices;
  for (int k = 0; k < columns; ++k) indices.push_back(1.50 + 0.02 * k);
  return indices;
}

// Lamp in a parabolic reflector, cover glass, tilted fold mirror, two fly's-eye
// lens arrays, a weak spherical fold mirror and a condenser doublet; ends on the
// condenser's back surface. Row 0 is the source.
inline std::vector<SheetSurface> LampTrain(int columns) {
  const auto air = Air(columns);
  const auto glass = Glass(columns);
  return {
      {.dist = 12, .indices = air},                               // source to reflector
      {.curv = 0.5 / 12, .dist = 40, .type = 3, .indices = air},  // paraboloid, F = 12
      {.dist = 3, .type = 1, .indices = glass},                   // cover glass
      {.dist = 20, .type = 1, .indices = air},
      {.curv = -0.0002, .dist = 30, .type = 9, .par1 = 0.04, .indices = air},        // fold
      {.curv = 0.12, .dist = 3, .type = 7, .par1 = 5, .par2 = 4, .indices = glass},  // array 1
      {.dist = 25, .type = 1, .indices = air},
      // array 2, its grid shifted by 0.3 mm in x
      {.curv = 0.12, .dist = 3, .decx = 0.3, .type = 7, .par1 = 5, .par2 = 4, .indices = glass},
      {.dist = 15, .type = 1, .indices = air},
      {.curv = -0.001, .dist = 30, .type = 2, .indices = air},  // spherical fold mirror
      {.curv = 0.015, .dist = 8, .type = 1, .indices = glass},  // condenser
      {.curv = -0.015, .dist = 60, .type = 1, .indices = air},
  };
}

// A lamp of 1.5 mm radius and 6 mm length, sampled at the given launch points, with
// a fan from near the axis to well behind the lamp.
inline SheetParameters LampParameters(int fanDensity, int fanPolarSteps, int azimuths,
                                      int axialPositions) {
  return {.fanFirstPolar = 0.08,
          .fanLastPolar = 2.6,
          .fanDensity = fanDensity,
          .fanPolarSteps = fanPolarSteps,
          .sourceRadius = 1.5,
          .sourceLength = 6,
          .azimuths = azimuths,
          .axialPositions = axialPositions,
          .cellXY = 2,
          .cellUV = 0.02,
          .watchedX = 20,
          .watchedY = 20};
}

}  // namespace bench_sheets_detail

// Tens of launch points (6 axial by 8 azimuths, unless given), about 6000 fan
// directions, three index columns and 14 surfaces: the lamp train, a weak
// ellipsoidal fold mirror, an aperture and the screen. Every surface type but the
// lenticular sheet is traced.
inline std::string ReflectorLampSheet(int azimuths = 8, int axialPositions = 6) {
  using namespace bench_sheets_detail;
  const int columns = 3;
  std::vector<SheetSurface> rows = LampTrain(columns);
  rows.back().dist = 30;
  // foci 300 mm and 600 mm in front of the vertex
  rows.push_back({.curv = 300, .dist = 30, .type = 8, .par1 = 600, .indices = Air(columns)});
  rows.push_back({.dist = 40, .type = 6, .par1 = 30, .indices = Air(columns)});  // aperture
  rows.push_back({.type = 1, .indices = Air(columns)});                          // screen
  return SheetText(LampParameters(130, 60, azimuths, axialPositions), rows);
}

// One launch point (unless given), one index column and the full fan of 10000
// directions through the lamp train, a relay of 44 lens pairs and the screen: 100
// surfaces, the most a sheet holds.
inline std::string FullFanSheet(int azimuths = 1, int axialPositions = 1) {
  using namespace bench_sheets_detail;
  const int columns = 1;
  std::vector<SheetSurface> rows = LampTrain(columns);
  for (int pair = 0; pair < 44; ++pair) {
    rows.push_back({.curv = 0.01, .dist = 5, .type = 1, .indices = Glass(columns)});
    rows.push_back({.curv = -0.01, .dist = 20, .type = 1, .indices = Air(columns)});
  }
  rows.push_back({.type = 1, .indices = Air(columns)});  // screen
  return SheetText(LampParameters(140, 120, azimuths, axialPositions), rows);
}

// The lamp sheet from 6000 launch points (60 axial by 100 azimuths): about 10 s on
// 15 cores.
inline std::string HeavyReflectorLampSheet() {
  return ReflectorLampSheet(100, 60);
}

// The 100-surface sheet from 2000 launch points (40 axial by 50 azimuths): about
// 10 s on 15 cores.
inline std::string HeavyFullFanSheet() {
  return FullFanSheet(50, 40);
}

}  // namespace illumtrace
