#include "run/trace_launch_points.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <optional>

#include "run/copy_count.h"
#include "run/leading_states.h"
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

bool Stopped(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// The plain loop, for runs without a plan (no ray to launch): it still places every
// vertex and launch point and reports every launch point.
bool TraceEachLaunchPoint(SimulationModel& m, const LaunchPointDone& onLaunchPointDone,
                          const std::atomic<bool>* stop) {
  const int64_t total = m.SRC_NZ > 0 && m.SRC_NPHI > 0 ? int64_t{m.SRC_NZ} * m.SRC_NPHI : 0;
  int64_t done = 0;
  for (int i = 0; i < m.SRC_NZ; ++i) {
    PlaceVertices(m, i);
    for (int k = 0; k < m.SRC_NPHI; ++k) {
      if (Stopped(stop))
        return false;
      PlaceLaunchPoint(m, k);
      TraceSourcePoint(m);
      Report(onLaunchPointDone, ++done, total);
    }
  }
  return true;
}

// One thread: every block traced on the caller's own model and added at once. A
// later pass that takes the leading mirrors' states leaves the ray state of those
// mirrors as an earlier ray left it, so the run's last traced ray is traced again
// at the end, as the workers' run does.
bool TraceOnCaller(SimulationModel& m, const TracePlan& plan,
                   const LaunchPointDone& onLaunchPointDone, const std::atomic<bool>* stop,
                   const RayAdded* onRayAdded) {
  FanDirections directions(plan.fanEntries);
  OutcomeBlock outcomes(plan.blockEntries);
  std::optional<LeadingStates> leading =
      LeadingStates::For(m, plan, LeadingStates::SlotsFor(plan, 1));
  int64_t lastTracedBlock = -1;
  int32_t lastTracedEntry = 0;
  for (int64_t block = 0; block < plan.blocks; ++block) {
    if (Stopped(stop))
      return false;
    const BlockPlace place = LocateBlock(plan, block);
    TraceBlock(m, directions, plan, place, outcomes, leading ? &*leading : nullptr);
    AddBlock(m, outcomes, onRayAdded);
    if (outcomes.lastTracedEntry != 0) {
      lastTracedBlock = block;
      lastTracedEntry = outcomes.lastTracedEntry;
    }
    if (!EndsLaunchPoint(plan, block))
      continue;
    if (block + 1 == plan.blocks && leading && lastTracedBlock >= 0) {
      RetraceRay(m, directions, outcomes, plan, lastTracedBlock, lastTracedEntry);
      LeaveLaunchPoint(m, plan, place.launchPoint);
    }
    Report(onLaunchPointDone, place.launchPoint + 1, plan.launchPoints);
  }
  return true;
}

// What the workers of one run share with the caller.
struct WorkerShare {
  WorkerShare(const SimulationModel& m, const TracePlan& plan, unsigned workers)
      : ring(kSlotsPerWorker * static_cast<int32_t>(workers), plan.blockEntries, plan.blocks),
        leading(LeadingStates::For(m, plan, LeadingStates::SlotsFor(plan, ring.Slots()))),
        retraceDirections(plan.fanEntries),
        workers(workers),
        copied(workers) {}
  OutcomeRing ring;
  // The rays' states on the leading mirrors, which the later passes take.
  std::optional<LeadingStates> leading;
  // For the run's last traced ray, which the caller traces again.
  FanDirections retraceDirections;
  OutcomeBlock retraceOutcome{1};
  const unsigned workers;
  std::atomic<unsigned> workersWithoutMemory{0};
  // Taken by every worker for each block: on a cache line of its own.
  alignas(64) std::atomic<int64_t> nextBlock{0};
  // The caller's model is read by every worker for its copy, and written only after.
  alignas(64) CopyCount copied;
};

// A worker: the model copied onto its own, then the next unclaimed block until none
// is left or the run is stopped. A worker without the memory for its fan
// directions traces nothing and leaves its blocks to the others; when none of them
// has the memory, the ring is stopped.
void TraceOnWorker(const SimulationModel& m, SimulationModel& tracer, const TracePlan& plan,
                   WorkerShare& share, const std::atomic<bool>* stop) {
  tracer = m;
  share.copied.CountDown();
  std::optional<FanDirections> directions;
  try {
    directions.emplace(plan.fanEntries);
  } catch (const std::bad_alloc&) {
    if (share.workersWithoutMemory.fetch_add(1) + 1 == share.workers)
      share.ring.Stop();
    return;
  }
  for (;;) {
    if (Stopped(stop)) {
      share.ring.Stop();
      return;
    }
    const int64_t block = share.nextBlock.fetch_add(1, std::memory_order_relaxed);
    if (block >= plan.blocks)
      return;
    OutcomeBlock* outcomes = share.ring.AwaitFreeSlot(block);
    if (outcomes == nullptr)
      return;
    TraceBlock(tracer, *directions, plan, LocateBlock(plan, block), *outcomes,
               share.leading ? &*share.leading : nullptr);
    share.ring.Publish(block);
  }
}

// The caller's part: adds the blocks as they come, in order.
bool AddBlocksInOrder(SimulationModel& m, const TracePlan& plan, WorkerShare& share,
                      const LaunchPointDone& onLaunchPointDone, const std::atomic<bool>* stop,
                      const RayAdded* onRayAdded) {
  OutcomeRing& ring = share.ring;
  int64_t lastTracedBlock = -1;
  int32_t lastTracedEntry = 0;
  for (int64_t block = 0; block < plan.blocks;) {
    const int64_t end = ring.AwaitPublished();
    if (end < 0)
      return false;
    for (; block < end; ++block) {
      if (Stopped(stop)) {
        ring.Stop();
        return false;
      }
      const OutcomeBlock& outcomes = ring.Published(block);
      AddBlock(m, outcomes, onRayAdded);
      if (outcomes.lastTracedEntry != 0) {
        lastTracedBlock = block;
        lastTracedEntry = outcomes.lastTracedEntry;
      }
      if (!EndsLaunchPoint(plan, block))
        continue;
      const int64_t launchPoint = block / plan.blocksPerLaunchPoint;
      if (block + 1 == plan.blocks && lastTracedBlock >= 0)
        RetraceRay(m, share.retraceDirections, share.retraceOutcome, plan, lastTracedBlock,
                   lastTracedEntry);
      LeaveLaunchPoint(m, plan, launchPoint);
      Report(onLaunchPointDone, launchPoint + 1, plan.launchPoints);
    }
    ring.Release(end);
  }
  return true;
}

bool TraceOnWorkers(SimulationModel& m, const TracePlan& plan, TracerTeam& team,
                    const LaunchPointDone& onLaunchPointDone, const std::atomic<bool>* stop,
                    const RayAdded* onRayAdded) {
  const unsigned workerCount =
      team.Enlist(static_cast<unsigned>(std::min<int64_t>(team.Size(), plan.blocks)));
  std::unique_ptr<WorkerShare> share;
  TracerTeam::Job job;
  try {
    if (workerCount > 0) {
      share = std::make_unique<WorkerShare>(m, plan, workerCount);
      job = [&](SimulationModel& tracer) { TraceOnWorker(m, tracer, plan, *share, stop); };
    }
  } catch (const std::bad_alloc&) {
    share.reset();
  }
  // Without workers, or memory for them, the caller's thread traces alone; nothing
  // has been added yet, so the report is the same.
  if (share == nullptr)
    return TraceOnCaller(m, plan, onLaunchPointDone, stop, onRayAdded);
  team.Start(workerCount, std::move(job));
  share->copied.Wait();
  bool traced = false;
  try {
    traced = AddBlocksInOrder(m, plan, *share, onLaunchPointDone, stop, onRayAdded);
  } catch (...) {
    // The workers must be done with the ring before it goes.
    share->ring.Stop();
    team.Finish();
    throw;
  }
  team.Finish();
  const bool noWorkerHadMemory = share->workersWithoutMemory == workerCount;
  share.reset();
  if (!traced && noWorkerHadMemory && !Stopped(stop))
    return TraceOnCaller(m, plan, onLaunchPointDone, stop, onRayAdded);
  return traced;
}

}  // namespace

bool TraceLaunchPoints(SimulationModel& m, TracerTeam& team,
                       const LaunchPointDone& onLaunchPointDone, const std::atomic<bool>* stop,
                       const RayAdded* onRayAdded) {
  const TracePlan plan = PlanTrace(m, team.Size());
  if (plan.blocks == 0)
    return TraceEachLaunchPoint(m, onLaunchPointDone, stop);
  if (team.Size() <= 1)
    return TraceOnCaller(m, plan, onLaunchPointDone, stop, onRayAdded);
  return TraceOnWorkers(m, plan, team, onLaunchPointDone, stop, onRayAdded);
}

bool TraceLaunchPoints(SimulationModel& m, unsigned threads,
                       const LaunchPointDone& onLaunchPointDone, const std::atomic<bool>* stop,
                       const RayAdded* onRayAdded) {
  TracerTeam team(threads);
  return TraceLaunchPoints(m, team, onLaunchPointDone, stop, onRayAdded);
}

}  // namespace illumtrace
