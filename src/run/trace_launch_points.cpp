#include "run/trace_launch_points.h"

#include <algorithm>
#include <atomic>
#include <latch>

#include "run/outcome_ring.h"
#include "run/trace_blocks.h"
#include "trace/launch_point.h"
#include "trace/trace_source_point.h"

namespace illumtrace {

namespace {

// Ring slots per worker: how far the workers may run ahead of the oldest block not
// yet added, which lets them ride out one of them being descheduled for a while.
constexpr int32_t kSlotsPerWorker = 32;

void Report(const LaunchPointDone& onLaunchPointDone, int64_t done, int64_t total) {
  if (onLaunchPointDone)
    onLaunchPointDone(done, total);
}

// The plain loop, for runs without a plan (no ray to launch): it still places every
// vertex and launch point and reports every launch point.
void TraceEachLaunchPoint(SimulationModel& m, const LaunchPointDone& onLaunchPointDone) {
  const int64_t total = m.SRC_NZ > 0 && m.SRC_NPHI > 0 ? int64_t{m.SRC_NZ} * m.SRC_NPHI : 0;
  int64_t done = 0;
  for (int i = 0; i < m.SRC_NZ; ++i) {
    PlaceVertices(m, i);
    for (int k = 0; k < m.SRC_NPHI; ++k) {
      PlaceLaunchPoint(m, k);
      TraceSourcePoint(m);
      Report(onLaunchPointDone, ++done, total);
    }
  }
}

// One thread: every block traced on the caller's own model and added at once.
void TraceOnCaller(SimulationModel& m, const TracePlan& plan,
                   const LaunchPointDone& onLaunchPointDone) {
  FanDirections directions(plan.fanEntries);
  OutcomeBlock outcomes(plan.blockEntries);
  for (int64_t block = 0; block < plan.blocks; ++block) {
    const BlockPlace place = LocateBlock(plan, block);
    TraceBlock(m, directions, plan, place, outcomes);
    AddBlock(m, outcomes);
    if (EndsLaunchPoint(plan, block))
      Report(onLaunchPointDone, place.launchPoint + 1, plan.launchPoints);
  }
}

// A worker: the model copied onto its own, then the next unclaimed block until none
// is left.
void TraceOnWorker(const SimulationModel& m, SimulationModel& tracer, const TracePlan& plan,
                   OutcomeRing& ring, std::atomic<int64_t>& nextBlock, std::latch& copied) {
  tracer = m;
  copied.count_down();
  FanDirections directions(plan.fanEntries);
  for (;;) {
    const int64_t block = nextBlock.fetch_add(1, std::memory_order_relaxed);
    if (block >= plan.blocks)
      return;
    OutcomeBlock& outcomes = ring.AwaitFreeSlot(block);
    TraceBlock(tracer, directions, plan, LocateBlock(plan, block), outcomes);
    ring.Publish(block);
  }
}

// Leaves the caller's model as the plain loop leaves it after the launch point:
// its vertices, launch point and last pass's indices, the last fan entry in state 0.
void LeaveLaunchPoint(SimulationModel& m, const TracePlan& plan, int64_t launchPoint) {
  SetUpLaunchPoint(m, plan, launchPoint);
  LoadIndexColumn(m, plan.passes - 1);
  m.RU[0] = m.FAN_U[plan.fanEntries];
  m.RV[0] = m.FAN_V[plan.fanEntries];
}

// Traces one ray again on the caller's model, leaving the ray state, RAY_OK and the
// decentres the surfaces rewrite as the ray left them in the worker.
void RetraceRay(SimulationModel& m, const TracePlan& plan, int64_t block, int32_t entry) {
  BlockPlace place = LocateBlock(plan, block);
  place.firstEntry = entry;
  place.lastEntry = entry;
  FanDirections directions(plan.fanEntries);
  OutcomeBlock outcome(1);
  TraceBlock(m, directions, plan, place, outcome);
}

// The caller's part: adds the blocks as they come, in order.
void AddBlocksInOrder(SimulationModel& m, const TracePlan& plan, OutcomeRing& ring,
                      const LaunchPointDone& onLaunchPointDone) {
  int64_t lastTracedBlock = -1;
  int32_t lastTracedEntry = 0;
  for (int64_t block = 0; block < plan.blocks;) {
    const int64_t end = ring.AwaitPublished();
    for (; block < end; ++block) {
      const OutcomeBlock& outcomes = ring.Published(block);
      AddBlock(m, outcomes);
      if (outcomes.lastTracedEntry != 0) {
        lastTracedBlock = block;
        lastTracedEntry = outcomes.lastTracedEntry;
      }
      if (!EndsLaunchPoint(plan, block))
        continue;
      const int64_t launchPoint = block / plan.blocksPerLaunchPoint;
      if (block + 1 == plan.blocks && lastTracedBlock >= 0)
        RetraceRay(m, plan, lastTracedBlock, lastTracedEntry);
      LeaveLaunchPoint(m, plan, launchPoint);
      Report(onLaunchPointDone, launchPoint + 1, plan.launchPoints);
    }
    ring.Release(end);
  }
}

void TraceOnWorkers(SimulationModel& m, const TracePlan& plan, TracerTeam& team,
                    const LaunchPointDone& onLaunchPointDone) {
  const unsigned workerCount =
      team.Enlist(static_cast<unsigned>(std::min<int64_t>(team.Size(), plan.blocks)));
  if (workerCount == 0) {
    TraceOnCaller(m, plan, onLaunchPointDone);
    return;
  }
  OutcomeRing ring(kSlotsPerWorker * static_cast<int32_t>(workerCount), plan.blockEntries,
                   plan.blocks);
  std::atomic<int64_t> nextBlock{0};
  // The caller's model is read by every worker for its copy, and written only after.
  std::latch copied(workerCount);
  team.Start(workerCount, [&](SimulationModel& tracer) {
    TraceOnWorker(m, tracer, plan, ring, nextBlock, copied);
  });
  copied.wait();
  AddBlocksInOrder(m, plan, ring, onLaunchPointDone);
  team.Finish();
}

}  // namespace

void TraceLaunchPoints(SimulationModel& m, TracerTeam& team,
                       const LaunchPointDone& onLaunchPointDone) {
  const TracePlan plan = PlanTrace(m, team.Size());
  if (plan.blocks == 0)
    TraceEachLaunchPoint(m, onLaunchPointDone);
  else if (team.Size() <= 1)
    TraceOnCaller(m, plan, onLaunchPointDone);
  else
    TraceOnWorkers(m, plan, team, onLaunchPointDone);
}

void TraceLaunchPoints(SimulationModel& m, unsigned threads,
                       const LaunchPointDone& onLaunchPointDone) {
  TracerTeam team(threads);
  TraceLaunchPoints(m, team, onLaunchPointDone);
}

}  // namespace illumtrace
