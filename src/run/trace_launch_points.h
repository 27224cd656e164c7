#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "model/simulation_model.h"
#include "run/trace_blocks.h"
#include "run/tracer_team.h"

namespace illumtrace {

// Called after each launch point's rays are added, with the number of launch points
// done and the number in the run.
using LaunchPointDone = std::function<void(int64_t done, int64_t total)>;

// Traces every launch point of the run (SRC_NZ axial positions by SRC_NPHI
// azimuths) on the team's threads and adds the rays to the accumulators in the
// order launch points, passes, fan entries: the same sums, bit for bit, as
// TraceSourcePoint called for each launch point in turn. Each worker traces on its
// own copy of the model; the caller's thread adds the blocks of outcomes in order,
// calls onLaunchPointDone, and leaves the model as that plain loop leaves it. A
// team of one thread leaves all the tracing to the caller's thread, and so does a
// team for whose workers there is not memory enough.
//
// Once *stop (when given) turns true, no further block is traced or added and the
// call returns false, the accumulators holding part of the run; true when every
// launch point was traced. onRayAdded, when given, is told of each ray as it is
// added.
bool TraceLaunchPoints(SimulationModel& m, TracerTeam& team,
                       const LaunchPointDone& onLaunchPointDone,
                       const std::atomic<bool>* stop = nullptr,
                       const RayAdded* onRayAdded = nullptr);

// The same on a team of the given number of threads, kept for this run only.
bool TraceLaunchPoints(SimulationModel& m, unsigned threads,
                       const LaunchPointDone& onLaunchPointDone,
                       const std::atomic<bool>* stop = nullptr,
                       const RayAdded* onRayAdded = nullptr);

}  // namespace illumtrace
