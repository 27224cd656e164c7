#include "cli/reading/variants/kept_rays.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "run/copy_count.h"
#include "surfaces/trace_surfaces.h"
#include "trace/launch_point.h"
#include "trace/ray_weight.h"
#include "trace/trace_source_point.h"

namespace illumtrace::cli {

namespace {

// Equal to the bit, so that not-a-number values and signed zeros count as what
// they do in the arithmetic.
template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameLaunch(const SimulationModel& a, const SimulationModel& b) {
  if (!Same(a.PI_VALUE, b.PI_VALUE) || !Same(a.SRC_R, b.SRC_R) || !Same(a.SRC_L, b.SRC_L) ||
      a.SRC_NPHI != b.SRC_NPHI || a.SRC_NZ != b.SRC_NZ || a.NSET != b.NSET || a.FAN_N != b.FAN_N)
    return false;
  for (int n = 1; n <= a.FAN_N; ++n) {
    if (!Same(a.FAN_U[n], b.FAN_U[n]) || !Same(a.FAN_V[n], b.FAN_V[n]))
      return false;
  }
  return true;
}

// Surface s traces a ray alike in both runs, given the same ray after surface s-1:
// its row, its vertex position (the distances before it) and the indices on both
// sides in every pass.
bool SameSurface(const SimulationModel& a, const SimulationModel& b, int s) {
  if (a.STYPE[s] != b.STYPE[s] || !Same(a.CURV[s], b.CURV[s]) || !Same(a.DECX[s], b.DECX[s]) ||
      !Same(a.DECY[s], b.DECY[s]) || !Same(a.PAR1[s], b.PAR1[s]) || !Same(a.PAR2[s], b.PAR2[s]) ||
      !Same(a.DIST[s - 1], b.DIST[s - 1]))
    return false;
  for (int k = 0; k < a.NSET; ++k) {
    if (!Same(a.RIDX[k][s - 1], b.RIDX[k][s - 1]) || !Same(a.RIDX[k][s], b.RIDX[k][s]))
      return false;
  }
  return true;
}

// The rays of each block range of a pass that the launch point at each azimuth
// traces: the weight depends on the azimuth and the fan entry alone.
std::vector<int32_t> TracedPerRange(const SimulationModel& m, const TracePlan& plan) {
  const auto scratch = std::make_unique<SimulationModel>(m);
  std::vector<int32_t> traced(static_cast<size_t>(plan.azimuths) * plan.blocksPerPass);
  for (int32_t k = 0; k < plan.azimuths; ++k) {
    PlaceLaunchPoint(*scratch, k);
    const Transverse radial = RadialDirection(scratch->RX[0], scratch->RY[0]);
    for (int32_t n = 1; n <= plan.fanEntries; ++n) {
      if (!IsDropped(RayWeight(FanDirectionTransverse(m.FAN_U[n], m.FAN_V[n]), radial)))
        ++traced[static_cast<size_t>(k) * plan.blocksPerPass + (n - 1) / plan.blockEntries];
    }
  }
  return traced;
}

bool StopRequested(const std::atomic<bool>* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

}  // namespace

int LastSharedSurface(const SimulationModel& a, const SimulationModel& b) {
  if (!SameLaunch(a, b))
    return 0;
  const int surfaces = std::min(LastSurface(a), LastSurface(b));
  int s = 0;
  while (s < surfaces && SameSurface(a, b, s + 1)) ++s;
  return s;
}

double KeptRayBytes(const SimulationModel& m, const TracePlan& plan) {
  if (plan.blocks == 0)
    return 0;
  double perAxialPosition = 0;
  for (const int32_t traced : TracedPerRange(m, plan)) perAxialPosition += traced;
  const double rays = perAxialPosition * plan.passes * m.SRC_NZ;
  return rays * (sizeof(KeptRay) + 2 * sizeof(RayOutcome)) +
         static_cast<double>(plan.blocks) * (sizeof(int64_t) + 2 * sizeof(std::atomic<int64_t>));
}

KeptRays::KeptRays(const SimulationModel& m, const TracePlan& plan, int surface, TracerTeam& team,
                   const std::atomic<bool>* stop)
    : plan_(plan),
      surface_(surface),
      first_(static_cast<size_t>(plan.blocks + 1)),
      tracedFor_{std::make_unique<std::atomic<int64_t>[]>(static_cast<size_t>(plan.blocks)),
                 std::make_unique<std::atomic<int64_t>[]>(static_cast<size_t>(plan.blocks))} {
  const std::vector<int32_t> traced = TracedPerRange(m, plan);
  for (int64_t block = 0; block < plan.blocks; ++block) {
    const BlockPlace place = LocateBlock(plan, block);
    const int64_t azimuth = place.launchPoint % plan.azimuths;
    const int64_t range = (place.firstEntry - 1) / plan.blockEntries;
    first_[block + 1] = first_[block] + traced[azimuth * plan.blocksPerPass + range];
    for (auto& tracedFor : tracedFor_) tracedFor[block].store(-1, std::memory_order_relaxed);
  }
  rays_.resize(static_cast<size_t>(first_.back()));
  for (auto& outcomes : outcomes_) outcomes.resize(rays_.size());

  // The blocks are taken in turn by the team's threads, each on its own copy of
  // the model, and by this one when the team has none.
  std::atomic<int64_t> next{0};
  std::atomic<bool> halted{false};
  const auto keepBlocks = [&](SimulationModel& tracer) {
    FanDirections directions(plan.fanEntries);
    for (;;) {
      if (StopRequested(stop)) {
        halted = true;
        return;
      }
      const int64_t block = next.fetch_add(1, std::memory_order_relaxed);
      if (block >= plan.blocks)
        return;
      KeepBlock(tracer, directions, block);
    }
  };
  const unsigned workers =
      team.Size() > 1
          ? team.Enlist(static_cast<unsigned>(std::min<int64_t>(team.Size(), plan.blocks)))
          : 0;
  if (workers == 0) {
    const auto tracer = std::make_unique<SimulationModel>(m);
    keepBlocks(*tracer);
  } else {
    team.Start(workers, [&](SimulationModel& tracer) {
      tracer = m;
      keepBlocks(tracer);
    });
    team.Finish();
  }
  stopped_ = halted;
}

void KeptRays::KeepBlock(SimulationModel& tracer, FanDirections& directions, int64_t block) {
  const BlockPlace place = LocateBlock(plan_, block);
  SetUpLaunchPoint(tracer, plan_, place.launchPoint);
  LoadIndexColumn(tracer, place.pass);
  const Transverse radial = RadialDirection(tracer.RX[0], tracer.RY[0]);
  KeptRay* kept = rays_.data() + first_[block];
  for (int32_t n = place.firstEntry; n <= place.lastEntry; ++n) {
    const double weight = RayWeight(directions.Of(tracer, n), radial);
    if (IsDropped(weight))
      continue;
    tracer.RU[0] = tracer.FAN_U[n];
    tracer.RV[0] = tracer.FAN_V[n];
    tracer.RAY_OK = 1;
    TraceSurfaceRange(tracer, 1, surface_);
    *kept++ = {StateOn(tracer, surface_), weight, n, tracer.RAY_OK};
  }
}

void KeptRays::TraceBlock(SimulationModel& tracer, int64_t block,
                          std::vector<RayOutcome>& outcomes) const {
  const BlockPlace place = LocateBlock(plan_, block);
  SetUpLaunchPoint(tracer, plan_, place.launchPoint);
  LoadIndexColumn(tracer, place.pass);
  for (int64_t i = first_[block]; i < first_[block + 1]; ++i) {
    const KeptRay& ray = rays_[i];
    outcomes[i] = TraceRayOnFrom(tracer, surface_, ray.state, ray.rayOk, ray.weight);
  }
}

void KeptRays::AddBlock(SimulationModel& m, int64_t block, const std::vector<RayOutcome>& outcomes,
                        const RayAdded* onRayAdded) const {
  for (int64_t i = first_[block]; i < first_[block + 1]; ++i) {
    AccumulateRay(m, outcomes[i]);
    if (onRayAdded != nullptr)
      (*onRayAdded)(outcomes[i]);
  }
}

int64_t KeptRays::TraceVariants(int64_t count, TracerTeam& team, const Variants& variants,
                                const std::atomic<bool>* stop) {
  if (count < 1)
    return 0;
  const int64_t blocks = plan_.blocks;
  const int64_t serial = variants_;
  variants_ += count;
  // Variant v's prepared model, read by the threads as they begin its blocks,
  // lies in slot v % 3; its outcomes in buffer v % 2. Variant v may be traced
  // once it is prepared and variant v - 2 is added and taken: then no thread
  // reads its buffer or the model of v - 3 any more.
  std::unique_ptr<SimulationModel> prepared[3];
  for (auto& model : prepared) model = std::make_unique<SimulationModel>();
  SimulationModel& sums = *sums_;
  std::atomic<int64_t> next{0};       // the next block to trace, counted over every variant
  std::atomic<int64_t> nextToAdd{0};  // the block the adder waits for
  std::atomic<int64_t> open{-1};      // the last variant whose blocks may be traced
  std::atomic<int64_t> end{count};    // the variants to trace
  std::atomic<bool> halted{false};
  std::mutex mutex;
  std::condition_variable blockTraced;
  std::condition_variable variantOpened;
  const auto halt = [&] {
    halted = true;
    const std::lock_guard lock(mutex);
    blockTraced.notify_all();
    variantOpened.notify_all();
  };
  // Traces the next block not yet taken on the tracer, which holds the model of
  // variant `current` (copied anew for another); false once none is left or
  // stopped. With `waits`, waits for the block's variant to open.
  const auto traceNext = [&](SimulationModel& tracer, int64_t& current, bool waits) {
    if (StopRequested(stop)) {
      halt();
      return false;
    }
    int64_t block = next.load();
    do {
      if (block >= end.load() * blocks || (!waits && block / blocks > open.load()))
        return false;
    } while (!next.compare_exchange_weak(block, block + 1));
    const int64_t variant = block / blocks;
    if (variant > open.load()) {
      std::unique_lock lock(mutex);
      variantOpened.wait(lock, [&] { return halted || variant <= open.load() || variant >= end; });
      if (halted || variant >= end)
        return false;
    }
    if (variant != current) {
      tracer = *prepared[variant % 3];
      current = variant;
    }
    TraceBlock(tracer, block % blocks, outcomes_[variant % 2]);
    tracedFor_[variant % 2][block % blocks].store(serial + variant);
    if (nextToAdd.load() == block) {
      const std::lock_guard lock(mutex);
      blockTraced.notify_one();
    }
    return true;
  };
  // Prepares variant v and opens it, or ends the variants before it.
  const auto openVariant = [&](int64_t variant) {
    if (variant >= end)
      return;
    if (!variants.prepare(variant, *prepared[variant % 3])) {
      end = variant;
    } else {
      open = variant;
    }
    const std::lock_guard lock(mutex);
    variantOpened.notify_all();
  };

  openVariant(0);
  openVariant(1);
  const unsigned workers =
      team.Size() > 1
          ? team.Enlist(static_cast<unsigned>(std::min<int64_t>(team.Size() - 1, end * blocks)))
          : 0;
  if (workers > 0) {
    team.Start(workers, [&](SimulationModel& tracer) {
      int64_t current = -1;
      while (traceNext(tracer, current, true)) {
      }
    });
  }
  // This thread adds the blocks in order, and traces one whenever the next to add
  // is not ready. A callback that throws ends the variants; the threads must be
  // done with them first.
  const auto callerTracer = std::make_unique<SimulationModel>();
  int64_t callerCurrent = -1;
  int64_t variantsDone = 0;
  try {
    for (int64_t block = 0; block < end * blocks && !halted;) {
      const int64_t variant = block / blocks;
      const int64_t inVariant = block % blocks;
      if (tracedFor_[variant % 2][inVariant].load() != serial + variant) {
        if (!traceNext(*callerTracer, callerCurrent, false)) {
          std::unique_lock lock(mutex);
          blockTraced.wait(lock, [&] {
            return halted || tracedFor_[variant % 2][inVariant].load() == serial + variant;
          });
        }
        continue;
      }
      if (inVariant == 0) {
        sums = *prepared[variant % 3];
        if (variants.beginAdding)
          variants.beginAdding(variant, sums);
      }
      AddBlock(sums, inVariant, outcomes_[variant % 2], variants.onRayAdded);
      nextToAdd.store(++block);
      if (EndsLaunchPoint(plan_, inVariant)) {
        const int64_t launchPoint = inVariant / plan_.blocksPerLaunchPoint;
        LeaveLaunchPoint(sums, plan_, launchPoint);
        if (variants.onLaunchPointDone)
          variants.onLaunchPointDone(variant, launchPoint + 1, plan_.launchPoints);
      }
      if (block % blocks != 0)
        continue;
      ++variantsDone;
      if (!variants.done(variant, sums)) {
        end = variant + 1;
        const std::lock_guard lock(mutex);
        variantOpened.notify_all();
      }
      openVariant(variant + 2);
    }
  } catch (...) {
    halt();
    if (workers > 0)
      team.Finish();
    throw;
  }
  if (workers > 0)
    team.Finish();
  return variantsDone;
}

}  // namespace illumtrace::cli
