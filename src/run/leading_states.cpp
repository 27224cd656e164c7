/*
 * Finds how many mirrors a train opens with and sets up the store of ray states on the last of
 * them, with every mark empty. A run that could not reuse the states, or lacks the memory, gets no
 * store.
 */
#include "run/leading_states.h"

#include <new>

#include "surfaces/trace_surfaces.h"

namespace illumtrace {

namespace {

int LastLeadingMirror(const SimulationModel& m) {
  int s = 0;
  while (s < m.NSURF && ReadsNoIndex(m, s + 1)) ++s;
  return s;
}

}  // namespace

LeadingStates::LeadingStates(int lastMirror, const TracePlan& plan, int64_t slots)
    : lastMirror_(lastMirror),
      fanEntries_(plan.fanEntries),
      blocksPerPass_(plan.blocksPerPass),
      slots_(slots),
      states_(static_cast<size_t>(slots * plan.fanEntries)),
      marks_(
          std::make_unique<std::atomic<int64_t>[]>(static_cast<size_t>(slots * blocksPerPass_))) {
  // No launch point is numbered -1, so Kept stays false until MarkKept. Relaxed order is enough
  // while no other thread has the object.
  for (int64_t i = 0; i < slots * blocksPerPass_; ++i)
    marks_[i].store(-1, std::memory_order_relaxed);
}

std::optional<LeadingStates> LeadingStates::For(const SimulationModel& m, const TracePlan& plan,
                                                int64_t launchPoints) {
  const int lastMirror = LastLeadingMirror(m);
  if (lastMirror == 0 || plan.passes < 2 || plan.blocks == 0)
    return std::nullopt;
  try {
    return LeadingStates(lastMirror, plan, std::min(launchPoints, plan.launchPoints));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

int64_t LeadingStates::SlotsFor(const TracePlan& plan, int64_t blocksInFlight) {
  const int64_t perLaunchPoint = plan.blocksPerLaunchPoint;
  // The oldest block may be the last of its launch point, hence the extra slot: 10 blocks in
  // flight at 4 per launch point give (9 + 3) / 4 + 1 = 4.
  return (blocksInFlight - 1 + perLaunchPoint - 1) / perLaunchPoint + 1;
}

}  // namespace illumtrace
