#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/simulation_model.h"
#include "run/trace_blocks.h"
#include "run/tracer_team.h"

namespace illumtrace {

// Consecutive blocks of a run's plan.
struct BlockRange {
  int64_t first = 0;
  int64_t count = 0;
};

// A range's traced rays: the packed outcomes (PackOutcomes) of its blocks in
// order, and how many rays they traced.
struct TracedRange {
  BlockRange range;
  int64_t tracedRays = 0;
  std::string outcomes;
};

// For a run shared among processes: traces the ranges of the run's blocks that it
// is given, on a team's threads, each thread on its own copy of the model, and
// packs each range's outcomes. The threads take the blocks in the order given, one
// at a time, so that the oldest range is traced first.
class RangeTracer {
 public:
  // Starts the team's threads on copies of the model; the caller may change the
  // model once this returns. Throws std::runtime_error when no thread can be
  // started.
  RangeTracer(const SimulationModel& m, const TracePlan& plan, TracerTeam& team);
  // Stops, and waits for the threads to finish their blocks.
  ~RangeTracer();
  RangeTracer(const RangeTracer&) = delete;
  RangeTracer& operator=(const RangeTracer&) = delete;

  void Give(BlockRange range);
  // The oldest range given and not taken, once all its blocks are traced. Throws
  // std::bad_alloc when no thread had the memory to trace.
  std::optional<TracedRange> TakeTraced();
  // Waits until the oldest range given is traced, or for at most the timeout.
  void AwaitTraced(std::chrono::microseconds timeout);
  // Ranges given and not yet taken.
  size_t Pending();
  // The threads take no further block.
  void Stop();

 private:
  struct Work {
    BlockRange range;
    int64_t claimed = 0;  // blocks taken by a thread
    int64_t traced = 0;   // blocks done
    int64_t tracedRays = 0;
    std::vector<std::string> blocks;  // each block's packed outcomes
  };

  void Serve(SimulationModel& tracer);
  bool OldestTraced() const;

  const SimulationModel& m_;
  const TracePlan plan_;
  TracerTeam& team_;
  unsigned workers_ = 0;
  std::mutex mutex_;
  std::condition_variable blockGiven_;
  std::condition_variable rangeTraced_;
  std::deque<Work> work_;  // in the order given; a Work stays where it is until taken
  unsigned copies_ = 0;    // threads that have copied the model
  unsigned withoutMemory_ = 0;
  bool stopped_ = false;
};

}  // namespace illumtrace
