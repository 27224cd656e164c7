/*
 * Turns a sheet's two lamp sample counts into warning texts, without tracing a ray. The two checks
 * are independent, so a sheet yields none, one or both, the one along the lamp first.
 */
#include "cli/reading/converge/sampling_warnings.h"

#include "cli/reading/sheets/cell_names.h"
#include "cli/shared/number_text.h"
#include "input/cell_map.h"

namespace illumtrace::cli {

namespace {

// The name must be in the cell map, because the lookup's result is dereferenced at once.
std::string CellOf(const char* name) {
  const ParameterCell& cell = *FindParameterCell(name);
  return std::string(name) + " (" + CellName(cell.row, cell.column) + ")";
}

constexpr const char* kMeasure = ", and measure what a finer sampling changes with 'illumtrace converge'";

}  // namespace

std::vector<std::string> FindSamplingWarnings(const SheetReading& sheet) {
  const SimulationModel& m = *sheet.model;
  std::vector<std::string> warnings;
  // A count below 1 gets no warning, which also keeps zero out of the division. With SRC_L 80 and
  // SRC_NZ 8, the step is 10 mm and the offset 5 mm.
  if (m.SRC_L > 0 && m.SRC_NZ >= 1 && m.SRC_NZ < kFewestAxialSamples) {
    const double step = m.SRC_L / m.SRC_NZ;
    warnings.push_back(CellOf("SRC_NZ") + " is " + std::to_string(m.SRC_NZ) +
                       ": the launch points stand " + ShortNumber(step) +
                       " mm apart along the lamp from its end nearest surface 1, so their centre "
                       "lies " +
                       ShortNumber(step / 2) +
                       " mm toward surface 1 of the lamp's centre and every figure carries that "
                       "bias; raise it to " +
                       std::to_string(kFewestAxialSamples) + " or more (the offset falls as 1 / " +
                       "SRC_NZ)" + kMeasure);
  }
  if (m.SRC_R > 0 && m.SRC_NPHI >= 1 && m.SRC_NPHI < kFewestAzimuths) {
    // The spacing divides 6.28, as the run does, not 2 pi: 4 azimuths give 1.57 rad.
    warnings.push_back(CellOf("SRC_NPHI") + " is " + std::to_string(m.SRC_NPHI) +
                       ": the lamp's mantle is sampled at " + std::to_string(m.SRC_NPHI) +
                       " azimuths, " + ShortNumber(6.28 / m.SRC_NPHI, 3) +
                       " rad apart, too few to stand for a round lamp; raise it to " +
                       std::to_string(kFewestAzimuths) + " or more" + kMeasure);
  }
  return warnings;
}

}  // namespace illumtrace::cli
