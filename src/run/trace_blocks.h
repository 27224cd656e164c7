#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/simulation_model.h"
#include "trace/evaluate_ray.h"
#include "trace/ray_weight.h"

namespace illumtrace {

// A run's rays cut into blocks, numbered in the order in which their weights go
// into the accumulators: launch points (axial positions, then azimuths), then
// passes, then consecutive ranges of fan entries. Every ray is traced from its own
// launch state alone, so blocks can be traced on any thread in any order; only
// their addition keeps the order.
struct TracePlan {
  int32_t azimuths = 0;      // SRC_NPHI
  int64_t launchPoints = 0;  // SRC_NZ x SRC_NPHI
  int32_t passes = 0;        // NSET
  int32_t fanEntries = 0;    // FAN_N
  int32_t blockEntries = 0;  // fan entries per block; a pass's last block may hold fewer
  int32_t blocksPerPass = 0;
  int64_t blocksPerLaunchPoint = 0;
  int64_t blocks = 0;  // 0 when the run launches no ray
};

// Plans the run of the model's sheet and fan for the given number of tracers, in
// blocks small enough that all of them stay busy to the end.
TracePlan PlanTrace(const SimulationModel& m, unsigned tracers);

// Where a block lies in the run.
struct BlockPlace {
  int64_t launchPoint;
  int32_t pass;
  int32_t firstEntry;  // the block traces fan entries firstEntry to lastEntry
  int32_t lastEntry;
};

BlockPlace LocateBlock(const TracePlan& plan, int64_t block);

// Whether the block is the last of its launch point.
bool EndsLaunchPoint(const TracePlan& plan, int64_t block);

// Puts the plan's launch point into the model: VZ, RX[0], RY[0], and RZ[0] = 0.
void SetUpLaunchPoint(SimulationModel& m, const TracePlan& plan, int64_t launchPoint);

// The outcomes of a block's traced rays, in fan order; a dropped ray leaves none.
// Each block lies on cache lines of its own: the threads that fill blocks side by
// side in a ring never write to the same line.
struct alignas(64) OutcomeBlock {
  explicit OutcomeBlock(int32_t capacity) : outcomes(capacity) {}
  std::vector<RayOutcome> outcomes;
  int32_t count = 0;
  int32_t lastTracedEntry = 0;  // fan entry of the block's last traced ray; 0 when none
};

// The transverse parts of the fan directions, each computed the first time its
// entry is traced; every tracer keeps its own.
class FanDirections {
 public:
  explicit FanDirections(int32_t fanEntries)
      : directions_(fanEntries + 1), known_(fanEntries + 1) {}
  const Transverse& Of(const SimulationModel& m, int32_t n) {
    if (!known_[n]) {
      directions_[n] = FanDirectionTransverse(m.FAN_U[n], m.FAN_V[n]);
      known_[n] = 1;
    }
    return directions_[n];
  }

 private:
  std::vector<Transverse> directions_;
  std::vector<char> known_;
};

class LeadingStates;

// Traces the block's rays on the tracer's model, as TraceSourcePoint traces them,
// and records their outcomes where TraceSourcePoint adds them. With leading
// states, a first pass keeps its rays' states on the leading mirrors, and a later
// pass traces on from them where they are complete.
void TraceBlock(SimulationModel& tracer, FanDirections& directions, const TracePlan& plan,
                const BlockPlace& place, OutcomeBlock& out, LeadingStates* leading = nullptr);

// Told of each traced ray as it is added to the accumulators, in the order of
// adding: for figures that the accumulators do not hold. The server gives none.
using RayAdded = std::function<void(const RayOutcome& outcome)>;

// Adds a block's outcomes to the accumulators, in order, telling onRayAdded
// (when given) of each.
void AddBlock(SimulationModel& m, const OutcomeBlock& block, const RayAdded* onRayAdded = nullptr);

// Leaves the model as the plain loop leaves it after the launch point: its
// vertices, launch point and last pass's indices, the last fan entry in state 0.
void LeaveLaunchPoint(SimulationModel& m, const TracePlan& plan, int64_t launchPoint);

// Traces one ray of the block again on the model, leaving the ray state, RAY_OK and
// the decentres the surfaces rewrite as the ray left them where it was first
// traced; `scratch` holds its outcome.
void RetraceRay(SimulationModel& m, FanDirections& directions, OutcomeBlock& scratch,
                const TracePlan& plan, int64_t block, int32_t entry);

}  // namespace illumtrace
