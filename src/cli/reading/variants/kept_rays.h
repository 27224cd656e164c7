#pragma once

// Every traced ray of a run kept on one surface, for variants of its sheet that
// change nothing up to it: each variant traces on from the kept rays and adds
// them in the run's own order, for the report of its full run, byte for byte.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/simulation_model.h"
#include "report/accumulate_ray.h"
#include "run/trace_blocks.h"
#include "run/trace_launch_points.h"
#include "run/tracer_team.h"
#include "trace/ray_state.h"

namespace illumtrace::cli {

// The last surface up to which the runs of the two prepared models (sheet read,
// fan built) trace every ray alike: the same launch points, fan and passes, and
// surfaces 1 to it of the same kind, data, vertex positions and indices in every
// pass, compared to the bit. The last surface of both when they differ in
// nothing but the binning (or nothing); 0 when their rays differ from the first
// surface on, or from the launch.
int LastSharedSurface(const SimulationModel& a, const SimulationModel& b);

// A ray of the run as kept: its state on the surface, its validity there, its
// weight and its fan entry.
struct KeptRay {
  RayState state;
  double weight;
  int32_t entry;
  int32_t rayOk;
};

// The bytes that KeptRays takes for the prepared model's run on the plan, kept
// on whichever surface: per traced ray, the kept ray and a variant's outcome.
double KeptRayBytes(const SimulationModel& m, const TracePlan& plan);

// The traced rays of one run on one surface, by block of the run's plan, in the
// order in which the run adds them.
class KeptRays {
 public:
  // Traces surfaces 1 to `surface` of every ray of the prepared model's run on
  // the plan, on the team's threads, and keeps them. Throws std::bad_alloc when
  // the memory is short; Stopped() once *stop (when given) turned true first.
  KeptRays(const SimulationModel& m, const TracePlan& plan, int surface, TracerTeam& team,
           const std::atomic<bool>* stop);

  const TracePlan& Plan() const {
    return plan_;
  }
  bool Stopped() const {
    return stopped_;
  }

  // Traces every kept ray on through the later surfaces of the prepared model,
  // a variant's, on the team's threads and this one, and adds them to its
  // accumulators in the run's order, calling onLaunchPointDone after each launch
  // point with the launch point in the model, as the run does. The blocks are
  // traced in any order and never wait for the adding. False once *stop (when
  // given) turned true first, the accumulators holding part of the run.
  bool TraceVariant(SimulationModel& m, TracerTeam& team, const LaunchPointDone& onLaunchPointDone,
                    const std::atomic<bool>* stop);

 private:
  void KeepBlock(SimulationModel& tracer, FanDirections& directions, int64_t block);
  void TraceBlock(SimulationModel& tracer, int64_t block);
  void AddBlock(SimulationModel& m, int64_t block) const;

  const TracePlan plan_;
  const int surface_;
  std::vector<int64_t> first_;  // the first kept ray of each block, and the end
  std::vector<KeptRay> rays_;
  std::vector<RayOutcome> outcomes_;  // the variant's, ray by ray
  // The variant whose outcomes each block holds, by serial number.
  std::unique_ptr<std::atomic<int64_t>[]> tracedFor_;
  int64_t variants_ = 0;
  bool stopped_ = false;
};

}  // namespace illumtrace::cli
