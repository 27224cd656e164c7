/*
 * Traces ranges on a team's threads and hands them back in the order given. Give queues a range,
 * the threads claim its blocks singly in Serve, and TakeTraced removes the front range once all
 * its blocks are done; a later range that is finished sooner waits behind it. One mutex guards the
 * queue and the counts, while tracing and packing run outside it.
 */
#include "run/range_tracer.h"

#include <new>
#include <optional>
#include <stdexcept>

#include "run/packed_outcomes.h"

namespace illumtrace {

RangeTracer::RangeTracer(const SimulationModel& m, const TracePlan& plan, TracerTeam& team)
    : m_(m), plan_(plan), team_(team) {
  workers_ = team_.Enlist(team_.Size());
  if (workers_ == 0)
    throw std::runtime_error("no thread could be started to trace");
  team_.Start(workers_, [this](SimulationModel& tracer) { Serve(tracer); });
  std::unique_lock lock(mutex_);
  // Serve counts its copy before it allocates the fan directions, so a thread short of memory for
  // them does not hold this wait up.
  rangeTraced_.wait(lock, [&] { return copies_ == workers_; });
}

RangeTracer::~RangeTracer() {
  // Stop comes first: without it the threads would go on waiting for blocks and never finish.
  Stop();
  team_.Finish();
}

void RangeTracer::Give(BlockRange range) {
  Work work;
  work.range = range;
  work.blocks.resize(static_cast<size_t>(range.count));
  // Room for the largest packed block is taken here, so that packing need not allocate on a
  // tracing thread; 100 entries need (100 * 23 + 7) / 8 = 288 bytes.
  for (std::string& block : work.blocks) block.reserve(MostPackedBytes(plan_.blockEntries));
  {
    const std::lock_guard lock(mutex_);
    work_.push_back(std::move(work));
  }
  blockGiven_.notify_all();
}

std::optional<TracedRange> RangeTracer::TakeTraced() {
  Work work;
  {
    const std::lock_guard lock(mutex_);
    if (withoutMemory_ == workers_)
      throw std::bad_alloc();
    if (!OldestTraced())
      return std::nullopt;
    work = std::move(work_.front());
    work_.pop_front();
  }
  TracedRange traced{work.range, work.tracedRays, {}};
  size_t size = 0;
  for (const std::string& block : work.blocks) size += block.size();
  traced.outcomes.reserve(size);
  for (const std::string& block : work.blocks) traced.outcomes += block;
  return traced;
}

void RangeTracer::AwaitTraced(std::chrono::microseconds timeout) {
  std::unique_lock lock(mutex_);
  rangeTraced_.wait_for(lock, timeout,
                        [&] { return OldestTraced() || withoutMemory_ == workers_; });
}

size_t RangeTracer::Pending() {
  const std::lock_guard lock(mutex_);
  return work_.size();
}

void RangeTracer::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  blockGiven_.notify_all();
}

bool RangeTracer::OldestTraced() const {
  return !work_.empty() && work_.front().traced == work_.front().range.count;
}

// A thread's part: the model copied, then the oldest block not yet taken, until
// stopped. A thread without the memory for its fan directions leaves the blocks to
// the others.
void RangeTracer::Serve(SimulationModel& tracer) {
  tracer = m_;
  {
    const std::lock_guard lock(mutex_);
    ++copies_;
  }
  rangeTraced_.notify_all();
  std::optional<FanDirections> directions;
  std::optional<OutcomeBlock> outcomes;
  try {
    directions.emplace(plan_.fanEntries);
    outcomes.emplace(plan_.blockEntries);
  } catch (const std::bad_alloc&) {
    {
      const std::lock_guard lock(mutex_);
      ++withoutMemory_;
    }
    rangeTraced_.notify_all();
    return;
  }
  std::unique_lock lock(mutex_);
  for (;;) {
    Work* work = nullptr;
    blockGiven_.wait(lock, [&] {
      for (Work& given : work_) {
        if (given.claimed < given.range.count) {
          work = &given;
          return true;
        }
      }
      return stopped_;
    });
    if (stopped_)
      return;
    const int64_t offset = work->claimed++;
    lock.unlock();
    TraceBlock(tracer, *directions, plan_, LocateBlock(plan_, work->range.first + offset),
               *outcomes);
    // The pointer survives the unlocked stretch: adding or removing at the ends of a deque leaves
    // its other elements in place, and this range cannot be taken before this block counts as
    // traced.
    std::string& packed = work->blocks[static_cast<size_t>(offset)];
    PackOutcomes(*outcomes, packed);
    lock.lock();
    work->tracedRays += outcomes->count;
    if (++work->traced == work->range.count)
      rangeTraced_.notify_all();
  }
}

}  // namespace illumtrace
