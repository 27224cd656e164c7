#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/simulation_model.h"
#include "run/trace_blocks.h"
#include "trace/ray_state.h"

namespace illumtrace {

// The leading mirrors of a train: the surfaces before the first that reads a
// refractive index. None reads an index, so a ray's state on the last of them is
// the same in every pass of its launch point: the first pass keeps it, and the
// later passes trace on from it. The states of a few launch points are held at
// once, each launch point in a slot of its own; a range of a slot is marked with
// the launch point whose states it holds once they are all there, so that a
// later pass traced on another thread takes them only when they are complete,
// and traces the whole train otherwise. Either way its rays are the same, bit
// for bit.
class LeadingStates {
 public:
  // For runs whose leading mirrors a later pass reuses (at least one mirror and
  // two passes): slots for `launchPoints` launch points traced at once; nothing
  // otherwise, or without the memory.
  static std::optional<LeadingStates> For(const SimulationModel& m, const TracePlan& plan,
                                          int64_t launchPoints);

  // The last leading mirror.
  int LastMirror() const {
    return lastMirror_;
  }

  // The state of fan entry n's ray of the launch point on the last leading mirror.
  RayState& State(int64_t launchPoint, int32_t n) {
    return states_[SlotOf(launchPoint) * fanEntries_ + (n - 1)];
  }
  // The block range (the first block of a pass being range 0) holds the launch
  // point's states: written by the thread that traced them, taken by any other.
  void MarkKept(int64_t launchPoint, int32_t range) {
    Mark(launchPoint, range).store(launchPoint, std::memory_order_release);
  }
  bool Kept(int64_t launchPoint, int32_t range) const {
    return Mark(launchPoint, range).load(std::memory_order_acquire) == launchPoint;
  }

  // The slots that launch points traced at once need when at most `blocksInFlight`
  // blocks are traced ahead of the oldest one not yet added: a slot is reused only
  // once every block of the launch point that used it before is added.
  static int64_t SlotsFor(const TracePlan& plan, int64_t blocksInFlight);

 private:
  LeadingStates(int lastMirror, const TracePlan& plan, int64_t slots);
  int64_t SlotOf(int64_t launchPoint) const {
    return launchPoint % slots_;
  }
  std::atomic<int64_t>& Mark(int64_t launchPoint, int32_t range) const {
    return marks_[SlotOf(launchPoint) * blocksPerPass_ + range];
  }

  int lastMirror_;
  int64_t fanEntries_;
  int64_t blocksPerPass_;
  int64_t slots_;
  std::vector<RayState> states_;
  std::unique_ptr<std::atomic<int64_t>[]> marks_;
};

}  // namespace illumtrace
