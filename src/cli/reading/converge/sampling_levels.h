#pragma once

// The sampling of a sheet and its finer levels. The server samples the lamp at
// SRC_NZ positions along it and SRC_NPHI around it, and every launch point
// sends the same fan of directions; each level doubles the samples along one
// of these three axes: SRC_NZ, SRC_NPHI, or the fan's directions (FAN_NTH and
// FAN_DENS each times the square root of 2, rounded). The fan holds at most
// 10000 directions and is cut short past them, so the fan is refined only as
// long as its sheet stays below the cap.

#include <array>
#include <cstdint>
#include <string>

#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {

enum class SamplingAxis { kAlong, kAround, kFan };
inline constexpr std::array<SamplingAxis, 3> kSamplingAxes = {
    SamplingAxis::kAlong, SamplingAxis::kAround, SamplingAxis::kFan};

// "SRC_NZ", "SRC_NPHI", "fan": the axis as the command names it.
const char* AxisName(SamplingAxis axis);

// The level of each axis, 0 for the sheet's own sampling.
using AxisLevels = std::array<int, 3>;

// The sampling cells of a sheet at some levels, and what a run traces with them.
struct Sampling {
  AxisLevels levels = {};
  int32_t SRC_NZ = 0;
  int32_t SRC_NPHI = 0;
  int32_t FAN_NTH = 0;
  int32_t FAN_DENS = 0;
  int32_t FAN_N = 0;  // the fan's directions
  bool fanSaturated = false;
  double rays = 0;  // launch points x passes x directions

  // The number of samples along the axis: SRC_NZ, SRC_NPHI or FAN_N.
  double SamplesAlong(SamplingAxis axis) const;
};

// The sheet's bytes with its sampling cells at the levels, every other byte as
// given, and what it samples. Throws CommandError where a count would pass the
// range of the cell's integer.
struct SampledSheet {
  std::string sheet;
  Sampling sampling;
};
SampledSheet SampleSheetAt(const std::string& sheet, const SimulationModel& m,
                           const AxisLevels& levels);

}  // namespace illumtrace::cli
