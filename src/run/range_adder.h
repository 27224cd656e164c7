#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "model/simulation_model.h"
#include "run/range_tracer.h"
#include "run/trace_blocks.h"
#include "run/trace_launch_points.h"

namespace illumtrace {

// For a run shared among processes: adds the ranges of blocks that they traced to
// the accumulators in block order, whatever the order they come in, so that every
// sum is the one of the run on one thread, bit for bit. Each ray's weight, and
// whether it was dropped untraced, is computed here again from its launch point
// and fan entry; a range brings only whether each traced ray was binned, and its
// cells.
class RangeAdder {
 public:
  // Takes what it needs up front (std::bad_alloc when the memory is short);
  // onLaunchPointDone is called as each launch point's last block is added.
  RangeAdder(SimulationModel& m, const TracePlan& plan, LaunchPointDone onLaunchPointDone);

  // Keeps the range until its turn.
  void Hold(TracedRange range);
  // Adds the held ranges that come next, in block order. False when one does not
  // fit the rays that its blocks trace here: another count of traced rays, or
  // outcomes that end early or leave bytes over, as when its tracer computed other
  // weights. The accumulators are then spoilt, and the range stays next.
  bool AddHeld();

  // The first block not yet added.
  int64_t NextBlock() const {
    return next_;
  }
  bool Complete() const {
    return next_ == plan_.blocks;
  }
  // Once complete: leaves the model as the run on one thread leaves it.
  void LeaveModel();

 private:
  bool AddRange(const TracedRange& range);
  void WeighLaunchPoint(int64_t launchPoint);

  SimulationModel& m_;
  const TracePlan plan_;
  const LaunchPointDone onLaunchPointDone_;
  FanDirections directions_;
  OutcomeBlock retraceOutcome_{1};
  // The launch point's traced rays, the same in every pass: their fan entries
  // and weights in fan order, and how many come before each fan entry.
  int64_t weighed_ = -1;
  std::vector<int32_t> tracedEntries_;
  std::vector<double> tracedWeights_;
  std::vector<int32_t> tracedBefore_;
  std::map<int64_t, TracedRange> held_;  // by first block
  int64_t next_ = 0;
  int64_t lastTracedBlock_ = -1;  // the last traced ray added, to trace it again at the end
  int32_t lastTracedEntry_ = 0;
};

}  // namespace illumtrace
