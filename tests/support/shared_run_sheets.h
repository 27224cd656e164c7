/*
 * Builds two input sheets as text, one of lenses and one of mirrors, by passing a parameter set
 * and a surface table to SheetText. The mirror parameters start as a copy of the lens parameters,
 * so the fan, the source size and cellUV are the same in both. The sheets are built anew on each
 * call.
 */
#pragma once

// Sheets for the tests of a run shared among processes: many launch points,
// several index columns (passes) and a watched cell that rays land in, so that
// every accumulator's order of adding shows in the report.

#include <string>
#include <vector>

#include "support/sheet_text.h"

namespace illumtrace {

struct SharedRunSheet {
  const char* name;
  std::string text;
};

inline std::vector<SharedRunSheet> SharedRunSheets() {
  // One value per index column. SheetText counts the columns in the source row alone, so every row
  // of a table needs as many values as its row 0.
  const std::vector<double> air{1, 1, 1};
  const std::vector<double> glass{1.5, 1.55, 1.62};
  const SheetParameters lensParameters{.fanFirstPolar = 0.1,
                                       .fanLastPolar = 2.8,
                                       .fanDensity = 40,
                                       .fanPolarSteps = 20,
                                       .sourceRadius = 1,
                                       .sourceLength = 4,
                                       .azimuths = 7,
                                       .axialPositions = 6,
                                       .cellXY = 1,
                                       .cellUV = 0.05,
                                       .watchedX = 20,
                                       .watchedY = 21};
  // Eight rows give a surface count of 7, because row 0 is the source. A field left out keeps its
  // SheetSurface default, type 1 included.
  const std::vector<SheetSurface> lensArrays{
      {.dist = 10, .indices = air},
      {.curv = 0.2, .dist = 2, .decx = 0.3, .type = 7, .par1 = 2, .par2 = 1.5, .indices = glass},
      {.dist = 8, .type = 1, .indices = air},
      {.curv = 0.3, .dist = 2, .decy = 5, .type = 5, .par1 = 1.2, .indices = glass},
      {.dist = 10, .type = 1, .indices = air},
      {.curv = 0.05, .dist = 4, .type = 1, .indices = glass},
      {.curv = -0.04, .dist = 10, .type = 6, .par1 = 12, .indices = air},
      {.type = 1, .indices = air},
  };
  const std::vector<double> air4{1, 1, 1, 1};
  SheetParameters mirrorParameters = lensParameters;
  // 9 azimuths times 5 axial positions give the 45 launch points of the label; the lens sheet has
  // 7 times 6, 42.
  mirrorParameters.azimuths = 9;
  mirrorParameters.axialPositions = 5;
  mirrorParameters.cellXY = 2;
  mirrorParameters.watchedX = 12;
  mirrorParameters.watchedY = 23;
  const std::vector<SheetSurface> mirrors{
      {.dist = 8, .indices = air4},
      {.curv = 0.0625, .dist = 30, .type = 3, .indices = air4},
      {.curv = -0.001, .dist = 20, .type = 9, .par1 = 0.05, .par2 = -0.03, .indices = air4},
      {.curv = -0.01, .dist = 15, .decx = 0.5, .type = 2, .indices = air4},
      {.curv = 10, .dist = 30, .type = 8, .par1 = 60, .indices = air4},
      {.dist = 5, .type = 6, .par1 = 30, .indices = {1.5, 1.6, 0, -1.5}},
      {.type = 1, .indices = air4},
  };
  return {{"lens arrays, a lenticular sheet and an aperture, 42 launch points, 3 passes",
           SheetText(lensParameters, lensArrays)},
          {"four mirrors and an aperture, 45 launch points, 4 passes",
           SheetText(mirrorParameters, mirrors)}};
}

}  // namespace illumtrace
