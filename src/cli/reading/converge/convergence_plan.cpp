/*
 * Lays out the sheets to trace as one flat list and answers questions about it by position. The
 * sheet itself comes first; each finer level then adds its variant of all axes, followed by the
 * axes alone. Callers keep the traced figures in the same order, so a variant's index also finds
 * its figures.
 */
#include "cli/reading/converge/convergence_plan.h"

#include <algorithm>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

size_t AxisIndex(SamplingAxis axis) {
  return static_cast<size_t>(axis);
}

}  // namespace

const char* ConvergenceVariant::Refined() const {
  if (level == 0)
    return "sheet";
  return axis ? AxisName(*axis) : "all";
}

std::string ConvergenceVariant::Stem() const {
  std::string stem = "level-" + std::to_string(level);
  return level == 0 ? stem : stem + "-" + Refined();
}

const ConvergenceVariant* ConvergencePlan::Find(int level, std::optional<SamplingAxis> axis) const {
  for (const ConvergenceVariant& variant : variants) {
    if (variant.level == level && (level == 0 || variant.axis == axis))
      return &variant;
  }
  return nullptr;
}

// Subtracts addresses, so the variant must be an element of this plan's own list, such as Find
// returns; a copy gives a meaningless index.
size_t ConvergencePlan::IndexOf(const ConvergenceVariant& variant) const {
  return static_cast<size_t>(&variant - variants.data());
}

// Stops at the first level with a variant not yet traced. With three axes, none stopped, three
// levels hold 1 + 4 + 4 variants: 6 traced give 2, and 0 traced give 0.
int ConvergencePlan::LevelsWithin(size_t traced) const {
  int complete = 0;
  for (int level = 0; level < levels; ++level) {
    for (const ConvergenceVariant& variant : variants) {
      if (variant.level == level && IndexOf(variant) >= traced)
        return complete;
    }
    complete = level + 1;
  }
  return complete;
}

std::vector<std::string> ConvergencePlan::Notes() const {
  std::vector<std::string> notes;
  const Sampling& sheet = variants.front().sampled.sampling;
  // Tested first because a fan cut short in the sheet also leaves its finest level at 0, which
  // would otherwise bring the second note.
  if (sheet.fanSaturated)
    notes.push_back(
        "the sheet's fan is cut short at 10000 directions: its figures are those of part of "
        "the fan, and the fan cannot be refined");
  else if (finest[AxisIndex(SamplingAxis::kFan)] < levels - 1)
    notes.push_back("the fan stops at level " +
                    std::to_string(finest[AxisIndex(SamplingAxis::kFan)]) +
                    ": a finer one passes the cap of 10000 directions and is cut short; the "
                    "finer levels refine SRC_NZ and SRC_NPHI only");
  return notes;
}

ConvergencePlan PlanConvergence(const std::string& sheet, const SimulationModel& m, int levels) {
  ConvergencePlan plan;
  plan.levels = levels;
  ConvergenceVariant own{0, std::nullopt, SampleSheetAt(sheet, m, {})};
  if (own.sampled.sampling.rays <= 0)
    throw CommandError(
        "the sheet launches no ray (SRC_NZ, SRC_NPHI, NSET and the fan must each give at least "
        "one): there is nothing to converge");
  plan.variants.push_back(std::move(own));
  // Once set, this stays set, so the fan is not tried again at a higher level.
  bool fanStopped = plan.variants.front().sampled.sampling.fanSaturated;
  for (int level = 1; level < levels; ++level) {
    std::vector<ConvergenceVariant> alone;
    for (const SamplingAxis axis : kSamplingAxes) {
      if (axis == SamplingAxis::kFan && fanStopped)
        continue;
      AxisLevels levelsOfAxis = {};
      levelsOfAxis[AxisIndex(axis)] = level;
      ConvergenceVariant variant{level, axis, SampleSheetAt(sheet, m, levelsOfAxis)};
      // The cut-short variant is dropped before finest is raised, so the fan keeps its last good
      // level in the variants of all axes.
      if (axis == SamplingAxis::kFan && variant.sampled.sampling.fanSaturated) {
        fanStopped = true;
        continue;
      }
      plan.finest[AxisIndex(axis)] = level;
      alone.push_back(std::move(variant));
    }
    // Needs the finest levels that the loop above has just settled, yet goes ahead of the single
    // axes in the list; hence they wait in alone.
    plan.variants.push_back({level, std::nullopt, SampleSheetAt(sheet, m, plan.finest)});
    std::move(alone.begin(), alone.end(), std::back_inserter(plan.variants));
  }
  return plan;
}

}  // namespace illumtrace::cli
