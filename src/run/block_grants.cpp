#include "run/block_grants.h"

#include <algorithm>
#include <numeric>

namespace illumtrace {

namespace {

// Ranges a process has in flight: one being traced, the next ready, and one for the
// time a range takes to reach the adding process and the next to come back.
constexpr int kRangesInFlight = 3;
// A range gives each of the process's threads at most this many blocks, so that
// the messages stay few; and at most this part of the process's share of the
// blocks left, so that the last ranges are short.
constexpr int64_t kMostBlocksPerThread = 16;
constexpr int64_t kShareDivisor = 4;
// Blocks a thread may be given ahead of the adding: room for every range in flight
// and as much again for a process that falls behind.
constexpr int64_t kWindowBlocksPerThread = 2 * kRangesInFlight * kMostBlocksPerThread;

}  // namespace

BlockGrants::BlockGrants(const TracePlan& plan, std::vector<unsigned> threads)
    : blocks_(plan.blocks), threads_(std::move(threads)), inFlight_(threads_.size(), 0) {
  allThreads_ = std::max(std::accumulate(threads_.begin(), threads_.end(), 0u), 1u);
  window_ = kWindowBlocksPerThread * allThreads_;
}

std::vector<BlockRange> BlockGrants::TopUp(int process, int64_t nextToAdd) {
  std::vector<BlockRange> ranges;
  const int64_t threads = std::max(threads_[process], 1u);
  while (inFlight_[process] < kRangesInFlight && given_ < blocks_) {
    const int64_t left = blocks_ - given_;
    const double share = static_cast<double>(left) * threads / allThreads_ / kShareDivisor;
    auto count = static_cast<int64_t>(
        std::clamp(share, 1.0, static_cast<double>(threads * kMostBlocksPerThread)));
    count = std::min({count, left, nextToAdd + window_ - given_});
    if (count <= 0)
      break;
    ranges.push_back({given_, count});
    given_ += count;
    ++inFlight_[process];
  }
  return ranges;
}

void BlockGrants::Received(int process) {
  --inFlight_[process];
}

}  // namespace illumtrace
