#pragma once

// The tolerances of a sheet as the sheet reads their cells, and the builds
// they make: a build gives each tolerance a deviation, and each of its cells
// the sheet's value moved by it (or scaled by it, per cent, for a relative
// tolerance). A build's values are written as an optimisation writes its
// designs (design_space.h): rounded to a power of ten at or below a
// hundred-thousandth of each cell's span between the limits, and kept within
// them.

#include <string>
#include <vector>

#include "cli/reading/optimize/design_space.h"
#include "cli/reading/tolerance/tolerance_list.h"
#include "model/simulation_model.h"

namespace illumtrace::cli {

struct ToleranceSpace {
  std::vector<Tolerance> tolerances;
  DesignSpace space;                         // every tolerance's cells, in order, within the limits
  std::vector<std::vector<size_t>> cellsOf;  // each tolerance's cells in space.cells

  // The values of the cells of the build whose deviations are given, one for
  // each tolerance, as written into the sheet.
  std::vector<double> BuildValues(const std::vector<double>& deviations) const;
  // The texts of those values, as in the build's sheet.
  std::vector<std::string> BuildTexts(const std::vector<double>& deviations) const;
  // The build's sheet.
  std::string BuildSheet(const std::vector<double>& deviations) const;
};

// A cell's value moved by a tolerance's deviation.
double DeviatedValue(double value, double deviation, bool relative);

// The tolerances' cells on the sheet whose bytes are given, read into the
// model. Throws CommandError with one line for a cell the server never reads
// for this sheet, a whole-number cell, and a relative tolerance of a cell whose
// value is 0 (its limits hold no deviation).
ToleranceSpace PlanToleranceSpace(const std::string& sheet, std::vector<Tolerance> tolerances,
                                  const SimulationModel& m);

}  // namespace illumtrace::cli
