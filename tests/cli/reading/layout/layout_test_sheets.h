// Small sheets for the layout tests, read as the layout command reads them.
#pragma once

#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "support/sheet_text.h"

namespace illumtrace::cli::testing {

// A lamp of radius 1 and length 4, 12 azimuths by 3 axial positions, a fan of
// polar angles `first` to `last` in 6 steps, 1 mm and 0.05 rad cells.
inline SheetParameters LampParameters(double first, double last, int density = 24) {
  SheetParameters p;
  p.fanFirstPolar = first;
  p.fanLastPolar = last;
  p.fanDensity = density;
  p.fanPolarSteps = 6;
  p.sourceRadius = 1;
  p.sourceLength = 4;
  p.azimuths = 12;
  p.axialPositions = 3;
  p.cellXY = 1;
  p.cellUV = 0.05;
  return p;
}

inline SheetSurface Row(int type, double curv, double dist, double index = 1, double par1 = 0,
                        double par2 = 0, double decx = 0, double decy = 0) {
  SheetSurface row;
  row.type = type;
  row.curv = curv;
  row.dist = dist;
  row.par1 = par1;
  row.par2 = par2;
  row.decx = decx;
  row.decy = decy;
  row.indices = {index};
  return row;
}

inline SheetReading ReadRows(const SheetParameters& p, const std::vector<SheetSurface>& rows) {
  TempFolder folder;
  const std::string path = folder / "IN_FM.txt";
  WriteSheet(path, SheetText(p, rows));
  return ReadSheet(path);
}

}  // namespace illumtrace::cli::testing
