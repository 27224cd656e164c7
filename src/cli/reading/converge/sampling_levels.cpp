/*
 * Makes a finer sheet by rewriting the count cells in its text, then reads the result back to
 * learn what it samples. The counts are scaled from the model of the given sheet, not from the
 * level before, so rounding does not build up over the levels.
 */
#include "cli/reading/converge/sampling_levels.h"

#include <cmath>
#include <limits>

#include "cli/reading/variants/cell_edit.h"
#include "cli/shared/exit_status.h"
#include "input/cell_map.h"

namespace illumtrace::cli {

namespace {

// The count times the factor, rounded, within the cell's integer.
int32_t ScaledCount(int32_t count, double factor, const char* cell) {
  const double scaled = std::round(count * factor);
  // Checked while still a double, because converting a value outside the integer's range is
  // undefined. The absolute value covers negative counts too.
  if (std::abs(scaled) > std::numeric_limits<int32_t>::max())
    throw CommandError(std::string("a finer level would take ") + cell +
                       " past the largest whole number a cell holds");
  return static_cast<int32_t>(scaled);
}

// The name must be one the cell map knows, as the lookup is dereferenced unchecked.
std::string WithCount(const std::string& sheet, const char* name, int32_t value) {
  const ParameterCell& cell = *FindParameterCell(name);
  return ReplaceCellText(sheet, cell.row, cell.column, CellValueText(value, Conversion::kInteger));
}

}  // namespace

const char* AxisName(SamplingAxis axis) {
  switch (axis) {
    case SamplingAxis::kAlong:
      return "SRC_NZ";
    case SamplingAxis::kAround:
      return "SRC_NPHI";
    case SamplingAxis::kFan:
      break;
  }
  return "fan";
}

double Sampling::SamplesAlong(SamplingAxis axis) const {
  switch (axis) {
    case SamplingAxis::kAlong:
      return SRC_NZ;
    case SamplingAxis::kAround:
      return SRC_NPHI;
    case SamplingAxis::kFan:
      break;
  }
  return FAN_N;
}

// Levels are doublings: SRC_NZ 50 at level 2 becomes 200. The model must be the one read from the
// same sheet, or the counts would be scaled from other numbers than its cells hold.
SampledSheet SampleSheetAt(const std::string& sheet, const SimulationModel& m,
                           const AxisLevels& levels) {
  const int along = levels[static_cast<size_t>(SamplingAxis::kAlong)];
  const int around = levels[static_cast<size_t>(SamplingAxis::kAround)];
  const int fan = levels[static_cast<size_t>(SamplingAxis::kFan)];
  SampledSheet sampled{sheet, {}};
  // A cell at the sheet's level keeps its text as given.
  if (along > 0)
    sampled.sheet = WithCount(sampled.sheet, "SRC_NZ", ScaledCount(m.SRC_NZ, std::ldexp(1, along), "SRC_NZ"));
  if (around > 0)
    sampled.sheet =
        WithCount(sampled.sheet, "SRC_NPHI", ScaledCount(m.SRC_NPHI, std::ldexp(1, around), "SRC_NPHI"));
  if (fan > 0) {
    // Two counts share the fan's refinement, so each grows by the square root of 2 a level: 10 and
    // 6 become 14 and 8 at level 1. A count of 1 rounds back to 1 there, so a small fan may not
    // grow.
    const double factor = std::pow(2, 0.5 * fan);
    sampled.sheet = WithCount(sampled.sheet, "FAN_NTH", ScaledCount(m.FAN_NTH, factor, "FAN_NTH"));
    sampled.sheet = WithCount(sampled.sheet, "FAN_DENS", ScaledCount(m.FAN_DENS, factor, "FAN_DENS"));
  }
  // The directions, the cap and the rays follow from the cells by the reader's own rules, so they
  // are read back, not computed here.
  const SheetReading reading = ReadSheetFromBytes(sampled.sheet);
  const SimulationModel& read = *reading.model;
  sampled.sampling = {levels,        read.SRC_NZ, read.SRC_NPHI,          read.FAN_NTH,
                      read.FAN_DENS, read.FAN_N,  reading.FanSaturated(), reading.rays};
  return sampled;
}

}  // namespace illumtrace::cli
