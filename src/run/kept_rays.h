#pragma once

// Every traced ray of a run kept on one surface, for variants of its sheet that
// change nothing before the next: each variant traces on from the kept rays and
// adds them in the run's own order, for the report of its full run, byte for byte.

#include <atomic>
#include <cstdint>
#include <vector>

#include "model/simulation_model.h"
#include "run/trace_blocks.h"
#include "run/tracer_team.h"
#include "trace/ray_state.h"

namespace illumtrace {

// The last surface up to which the runs of the two prepared models (sheet read,
// fan built) trace every ray alike: the same launch points, fan and passes, and
// surfaces 1 to it of the same kind, data, vertex positions and indices in every
// pass. NSURF of both when they differ in nothing but the binning; 0 when their
// rays differ from the first surface on (or from the launch).
int LastSharedSurface(const SimulationModel& a, const SimulationModel& b);

// A ray of the run as kept: its state on the surface, its validity there, its
// weight and its fan entry.
struct KeptRay {
  RayState state;
  double weight;
  int32_t entry;
  int32_t rayOk;
};

// The bytes that keeping every traced ray of the prepared model's run takes, on
// whichever surface.
double KeptRayBytes(const SimulationModel& m, const TracePlan& plan);

// The traced rays of one run on one surface, by block of the run's plan, in the
// order in which the run adds them.
class KeptRays {
 public:
  // Traces surfaces 1 to `surface` (1 to NSURF) of every ray of the prepared
  // model's run on the plan, on the team's threads, and keeps them. Throws
  // std::bad_alloc when the memory is short; Stopped() once *stop (when given)
  // turned true first.
  KeptRays(const SimulationModel& m, const TracePlan& plan, int surface, TracerTeam& team,
           const std::atomic<bool>* stop);

  int Surface() const {
    return surface_;
  }
  const TracePlan& Plan() const {
    return plan_;
  }
  bool Stopped() const {
    return stopped_;
  }
  double Bytes() const {
    return static_cast<double>(rays_.size() * sizeof(KeptRay) + first_.size() * sizeof(int64_t));
  }

  // Traces the block's kept rays on from the surface on the tracer's model, a
  // variant's, and records their outcomes as TraceBlock does.
  void TraceBlock(SimulationModel& tracer, int64_t block, OutcomeBlock& out) const;

 private:
  void KeepBlock(SimulationModel& tracer, FanDirections& directions, int64_t block);

  const TracePlan plan_;
  const int surface_;
  std::vector<int64_t> first_;  // the first kept ray of each block, and the end
  std::vector<KeptRay> rays_;
  bool stopped_ = false;
};

}  // namespace illumtrace
