/*
 * Rebuilds the sums of a one-thread run from ranges that may arrive in any order. Hold files a
 * range under its first block, and AddHeld works through the ranges as long as the next one is
 * there. For each launch point the weights are computed here, then paired ray by ray with the
 * unpacked cells, so the fan order here must be the tracer's.
 */
#include "run/range_adder.h"

#include <utility>

#include "run/packed_outcomes.h"

namespace illumtrace {

RangeAdder::RangeAdder(SimulationModel& m, const TracePlan& plan, LaunchPointDone onLaunchPointDone)
    : m_(m),
      plan_(plan),
      onLaunchPointDone_(std::move(onLaunchPointDone)),
      directions_(plan.fanEntries),
      tracedEntries_(static_cast<size_t>(plan.fanEntries)),
      tracedWeights_(static_cast<size_t>(plan.fanEntries)),
      tracedBefore_(static_cast<size_t>(plan.fanEntries) + 2) {}

void RangeAdder::Hold(TracedRange range) {
  const int64_t first = range.range.first;
  held_.insert_or_assign(first, std::move(range));
}

bool RangeAdder::AddHeld() {
  for (auto range = held_.find(next_); range != held_.end(); range = held_.find(next_)) {
    if (!AddRange(range->second))
      return false;
    // Moves on only after success, so after a failure NextBlock still names the range at fault.
    next_ += range->second.range.count;
    held_.erase(range);
  }
  return true;
}

bool RangeAdder::AddRange(const TracedRange& range) {
  OutcomeUnpacker unpacker(range.outcomes.data(), range.outcomes.size());
  int64_t tracedRays = 0;
  const int64_t end = range.range.first + range.range.count;
  for (int64_t block = range.range.first; block < end; ++block) {
    const BlockPlace place = LocateBlock(plan_, block);
    if (place.launchPoint != weighed_)
      WeighLaunchPoint(place.launchPoint);
    const int32_t first = tracedBefore_[place.firstEntry];
    const int32_t last = tracedBefore_[place.lastEntry + 1];
    for (int32_t ray = first; ray < last; ++ray) {
      RayOutcome outcome;
      if (!unpacker.Next(tracedWeights_[ray], outcome))
        return false;
      AccumulateRay(m_, outcome);
    }
    unpacker.EndBlock();
    tracedRays += last - first;
    if (last > first) {
      lastTracedBlock_ = block;
      lastTracedEntry_ = tracedEntries_[last - 1];
    }
    if (EndsLaunchPoint(plan_, block) && onLaunchPointDone_)
      onLaunchPointDone_(place.launchPoint + 1, plan_.launchPoints);
  }
  // Both checks are needed: three unbinned rays and five take one zero byte alike, and only the
  // ray count tells them apart.
  return tracedRays == range.tracedRays && unpacker.AtEnd();
}

// The weights as TraceFanEntry computes them, and the same drops.
void RangeAdder::WeighLaunchPoint(int64_t launchPoint) {
  SetUpLaunchPoint(m_, plan_, launchPoint);
  const Transverse radial = RadialDirection(m_.RX[0], m_.RY[0]);
  int32_t traced = 0;
  // With five entries of which 2 and 4 are dropped, tracedEntries_ starts 1, 3, 5 and
  // tracedBefore_ holds 0, 1, 1, 2, 2, 3 from index 1. A block of entries 3 to 5 then covers rays
  // 1 and 2, which are entries 3 and 5.
  for (int32_t n = 1; n <= plan_.fanEntries; ++n) {
    tracedBefore_[n] = traced;
    const double weight = RayWeight(directions_.Of(m_, n), radial);
    if (IsDropped(weight))
      continue;
    tracedEntries_[traced] = n;
    tracedWeights_[traced] = weight;
    ++traced;
  }
  tracedBefore_[plan_.fanEntries + 1] = traced;
  weighed_ = launchPoint;
}

void RangeAdder::LeaveModel() {
  if (plan_.blocks == 0)
    return;
  // Still -1 when every ray was dropped, and then there is none to trace again.
  if (lastTracedBlock_ >= 0)
    RetraceRay(m_, directions_, retraceOutcome_, plan_, lastTracedBlock_, lastTracedEntry_);
  LeaveLaunchPoint(m_, plan_, plan_.launchPoints - 1);
}

}  // namespace illumtrace
