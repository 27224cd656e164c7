/*
 * Cuts a run into numbered blocks, and traces, adds and retraces them. A block's number gives its
 * launch point, pass and fan entries, and TraceBlock sets the model up for them itself, so a
 * tracer can take blocks in any order. It only records outcomes; AddBlock puts them into the
 * accumulators and must be called in block order to keep the sums the same.
 */
#include "run/trace_blocks.h"

#include <algorithm>

#include "run/leading_states.h"
#include "trace/launch_point.h"
#include "trace/trace_source_point.h"

namespace illumtrace {

namespace {

// Blocks per tracer that even out the blocks' unequal costs at the end of a run.
constexpr double kBlocksPerTracer = 64;
// A block's synchronisation is paid for by at least this many rays; the ring's
// memory is bounded by at most this many.
constexpr int32_t kFewestBlockEntries = 16;
constexpr int32_t kMostBlockEntries = 256;

}  // namespace

TracePlan PlanTrace(const SimulationModel& m, unsigned tracers) {
  TracePlan plan;
  // The empty plan has 0 blocks, which sends TraceLaunchPoints to its plain loop; LocateBlock
  // would divide by zero on it.
  if (m.SRC_NZ < 1 || m.SRC_NPHI < 1 || m.NSET < 1 || m.FAN_N < 1)
    return plan;
  plan.azimuths = m.SRC_NPHI;
  plan.launchPoints = int64_t{m.SRC_NZ} * m.SRC_NPHI;
  plan.passes = m.NSET;
  plan.fanEntries = m.FAN_N;
  const double entries = static_cast<double>(plan.launchPoints) * plan.passes * plan.fanEntries;
  const double evenShare = entries / (kBlocksPerTracer * std::max(tracers, 1u));
  // With 100 launch points, 3 passes, 1000 fan entries and 8 tracers, the even share is 300000 /
  // 512, about 586, cut to 256. That makes 4 blocks a pass, 12 a launch point and 1200 in all. A
  // fan of fewer than 16 entries is one block.
  plan.blockEntries =
      std::min(static_cast<int32_t>(
                   std::clamp(evenShare, double{kFewestBlockEntries}, double{kMostBlockEntries})),
               plan.fanEntries);
  plan.blocksPerPass = (plan.fanEntries + plan.blockEntries - 1) / plan.blockEntries;
  plan.blocksPerLaunchPoint = int64_t{plan.passes} * plan.blocksPerPass;
  // Beyond this count the run would outlast any machine; it is left unplanned.
  if (static_cast<double>(plan.launchPoints) * plan.blocksPerLaunchPoint > 9e18)
    return TracePlan{};
  // Cannot overflow: the check above keeps the product below 2^63, about 9.22e18.
  plan.blocks = plan.launchPoints * plan.blocksPerLaunchPoint;
  return plan;
}

BlockPlace LocateBlock(const TracePlan& plan, int64_t block) {
  const int64_t launchPoint = block / plan.blocksPerLaunchPoint;
  const int64_t inLaunchPoint = block % plan.blocksPerLaunchPoint;
  const int32_t pass = static_cast<int32_t>(inLaunchPoint / plan.blocksPerPass);
  const int32_t range = static_cast<int32_t>(inLaunchPoint % plan.blocksPerPass);
  // Fan entries count from 1. With 4 blocks of 256 a pass and 3 passes, block 19 is launch point
  // 1, pass 1, range 3: entries 769 to 1000.
  const int32_t firstEntry = range * plan.blockEntries + 1;
  return {launchPoint, pass, firstEntry,
          std::min(firstEntry + plan.blockEntries - 1, plan.fanEntries)};
}

bool EndsLaunchPoint(const TracePlan& plan, int64_t block) {
  return (block + 1) % plan.blocksPerLaunchPoint == 0;
}

void SetUpLaunchPoint(SimulationModel& m, const TracePlan& plan, int64_t launchPoint) {
  PlaceVertices(m, static_cast<int>(launchPoint / plan.azimuths));
  PlaceLaunchPoint(m, static_cast<int>(launchPoint % plan.azimuths));
  m.RZ[0] = 0;
}

void TraceBlock(SimulationModel& tracer, FanDirections& directions, const TracePlan& plan,
                const BlockPlace& place, OutcomeBlock& out, LeadingStates* leading) {
  SetUpLaunchPoint(tracer, plan, place.launchPoint);
  LoadIndexColumn(tracer, place.pass);
  const Transverse radial = RadialDirection(tracer.RX[0], tracer.RY[0]);
  const int32_t range = (place.firstEntry - 1) / plan.blockEntries;
  const bool keeps = leading != nullptr && place.pass == 0;
  const bool reuses =
      leading != nullptr && place.pass > 0 && leading->Kept(place.launchPoint, range);
  // Counted here, and written to the block once: the block is shared with the adder.
  int32_t count = 0;
  int32_t lastTracedEntry = 0;
  for (int32_t n = place.firstEntry; n <= place.lastEntry; ++n) {
    std::optional<RayOutcome> outcome;
    if (reuses) {
      tracer.RU[0] = tracer.FAN_U[n];
      tracer.RV[0] = tracer.FAN_V[n];
      // The weight is the same in every pass, so a ray dropped here was dropped in the first pass
      // too, and its state, never stored, is not read.
      const double weight = RayWeight(directions.Of(tracer, n), radial);
      if (!IsDropped(weight))
        outcome = TraceRayOnFrom(tracer, leading->LastMirror(),
                                 leading->State(place.launchPoint, n), 1, weight);
    } else {
      outcome = TraceFanEntry(tracer, n, directions.Of(tracer, n), radial);
      if (keeps && outcome)
        leading->State(place.launchPoint, n) = StateOn(tracer, leading->LastMirror());
    }
    if (outcome) {
      out.outcomes[count++] = *outcome;
      lastTracedEntry = n;
    }
  }
  out.count = count;
  out.lastTracedEntry = lastTracedEntry;
  // Marked only after the loop has stored its states, since another thread may take them as soon
  // as the range counts as kept.
  if (keeps)
    leading->MarkKept(place.launchPoint, range);
}

void AddBlock(SimulationModel& m, const OutcomeBlock& block, const RayAdded* onRayAdded) {
  for (int32_t i = 0; i < block.count; ++i) AccumulateRay(m, block.outcomes[i]);
  if (onRayAdded != nullptr) {
    for (int32_t i = 0; i < block.count; ++i) (*onRayAdded)(block.outcomes[i]);
  }
}

// At the end of a run this follows RetraceRay, because the last traced ray may belong to an
// earlier launch point or pass and leaves the model set up for that one.
void LeaveLaunchPoint(SimulationModel& m, const TracePlan& plan, int64_t launchPoint) {
  SetUpLaunchPoint(m, plan, launchPoint);
  LoadIndexColumn(m, plan.passes - 1);
  m.RU[0] = m.FAN_U[plan.fanEntries];
  m.RV[0] = m.FAN_V[plan.fanEntries];
}

void RetraceRay(SimulationModel& m, FanDirections& directions, OutcomeBlock& scratch,
                const TracePlan& plan, int64_t block, int32_t entry) {
  BlockPlace place = LocateBlock(plan, block);
  place.firstEntry = entry;
  place.lastEntry = entry;
  // Without leading states the ray is traced from its launch state, and one slot in scratch is
  // enough.
  TraceBlock(m, directions, plan, place, scratch);
}

}  // namespace illumtrace
