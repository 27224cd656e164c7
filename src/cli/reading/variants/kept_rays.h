#pragma once

// Every traced ray of a run kept on one surface, for variants of its sheet that
// change nothing up to it: each variant traces on from the kept rays and adds
// them in the run's own order, for the report of its full run, byte for byte.

#include <atomic>
#include <cstdint>
#include <functional>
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
// on whichever surface: per traced ray, the kept ray and two variants' outcomes.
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

  // How variants traced in turn are given and taken. `prepare(v, m)` prepares
  // variant v's model (sheet read, fan built), on the calling thread, before any
  // of its blocks is traced; false ends the variants before v. `done(v, m)` is
  // called once variant v's rays are all added to m, in order; false ends the
  // variants after v. onLaunchPointDone(v, done, total) is called after each
  // launch point of variant v with the launch point in the model, as the run
  // calls it.
  struct Variants {
    std::function<bool(int64_t variant, SimulationModel& m)> prepare;
    std::function<bool(int64_t variant, SimulationModel& m)> done;
    std::function<void(int64_t variant, int64_t done, int64_t total)> onLaunchPointDone;
    // When given: called as the adding of variant v begins, with the model its
    // rays are added to (which lives until the next variants are traced), and
    // told of each of its rays as it is added.
    std::function<void(int64_t variant, const SimulationModel& m)> beginAdding;
    const RayAdded* onRayAdded = nullptr;
  };

  // Traces every kept ray on through the later surfaces of each variant in
  // turn, on the team's threads and this one, and adds them to the variant's
  // accumulators in the run's order. The blocks are traced in any order and
  // never wait for the adding, and the threads go on with the next variant's
  // blocks while the last ones of a variant are added and it is taken: two
  // variants are traced at once, and three models prepared. Returns the number
  // of variants done: fewer than `count` once *stop (when given) turned true or
  // a callback said so.
  int64_t TraceVariants(int64_t count, TracerTeam& team, const Variants& variants,
                        const std::atomic<bool>* stop);

 private:
  void KeepBlock(SimulationModel& tracer, FanDirections& directions, int64_t block);
  void TraceBlock(SimulationModel& tracer, int64_t block, std::vector<RayOutcome>& outcomes) const;
  void AddBlock(SimulationModel& m, int64_t block, const std::vector<RayOutcome>& outcomes,
                const RayAdded* onRayAdded) const;

  const TracePlan plan_;
  const int surface_;
  std::vector<int64_t> first_;  // the first kept ray of each block, and the end
  std::vector<KeptRay> rays_;
  // Two variants' outcomes, ray by ray, and by block the variant whose outcomes
  // each holds, by serial number.
  std::vector<RayOutcome> outcomes_[2];
  std::unique_ptr<std::atomic<int64_t>[]> tracedFor_[2];
  int64_t variants_ = 0;  // serial numbers given so far
  // The model that the variant being added adds its rays to.
  std::unique_ptr<SimulationModel> sums_ = std::make_unique<SimulationModel>();
  bool stopped_ = false;
};

}  // namespace illumtrace::cli
