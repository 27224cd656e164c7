#pragma once

// The variants `converge` traces: the sheet at its own sampling, then at each
// finer level all axes together and each axis alone, the others at the sheet's
// sampling. An axis that cannot be refined further (the fan at its cap) stays
// at its finest level in the variants of all axes together.

#include <optional>
#include <string>
#include <vector>

#include "cli/reading/converge/sampling_levels.h"

namespace illumtrace::cli {

// The levels converge traces by default, the sheet's own counted, and the most.
inline constexpr int kDefaultLevels = 3;
inline constexpr int kMostLevels = 6;

struct ConvergenceVariant {
  int level = 0;
  std::optional<SamplingAxis> axis;  // alone; none for all axes together
  SampledSheet sampled;

  // What it refines: "sheet" (level 0), "all", or the axis: "SRC_NZ".
  const char* Refined() const;
  // The stem of its files: "level-0" (the sheet), "level-2-all", "level-1-SRC_NZ".
  std::string Stem() const;
};

struct ConvergencePlan {
  int levels = 0;
  AxisLevels finest = {};  // the finest level each axis reaches
  std::vector<ConvergenceVariant> variants;  // the sheet's sampling first, then by level

  // The variant of the level for the axis alone (none: all axes together; level
  // 0 is the sheet's for either); null where the axis stopped below the level.
  const ConvergenceVariant* Find(int level, std::optional<SamplingAxis> axis) const;
  size_t IndexOf(const ConvergenceVariant& variant) const;

  // The levels whose variants all lie among the first `traced`.
  int LevelsWithin(size_t traced) const;

  // One line for each axis stopped below the finest level, and for a sheet
  // whose own fan is cut short: why, and what it means for the figures.
  std::vector<std::string> Notes() const;
};

// Plans `levels` levels (the sheet's own counted) of the sheet's bytes, read
// into m. Throws CommandError when the sheet launches no ray or a count would
// pass its cell's range.
ConvergencePlan PlanConvergence(const std::string& sheet, const SimulationModel& m, int levels);

}  // namespace illumtrace::cli
