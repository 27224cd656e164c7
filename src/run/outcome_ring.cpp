/*
 * Passes blocks from tracers to the adder under one mutex, which guards the counters and the
 * published marks; the outcomes themselves are written and read outside it. A tracer calls
 * AwaitFreeSlot, fills the slot and calls Publish. The adder calls AwaitPublished, reads the slots
 * and calls Release, and until then no tracer gets them again.
 */
#include "run/outcome_ring.h"

#include <algorithm>

namespace illumtrace {

OutcomeRing::OutcomeRing(int32_t slots, int32_t blockEntries, int64_t blocks)
    : slots_(slots, OutcomeBlock(blockEntries)),
      published_(slots, -1),
      blocks_(blocks),
      batch_(std::max(slots / 2, 1)) {}

OutcomeBlock* OutcomeRing::AwaitFreeSlot(int64_t block) {
  const auto ringSize = static_cast<int64_t>(slots_.size());
  std::unique_lock lock(mutex_);
  slotFreed_.wait(lock, [&] { return stopped_ || block < released_ + ringSize; });
  return stopped_ ? nullptr : &slots_[block % ringSize];
}

void OutcomeRing::Publish(int64_t block) {
  bool wake;
  {
    const std::lock_guard lock(mutex_);
    published_[block % static_cast<int64_t>(slots_.size())] = block;
    ++publishedCount_;
    // Nothing is lost when the adder is not waiting: it checks the same condition under the lock
    // before it sleeps.
    wake = adderWaiting_ && AdderMayGo();
  }
  if (wake)
    blockPublished_.notify_one();
}

int64_t OutcomeRing::AwaitPublished() {
  std::unique_lock lock(mutex_);
  adderWaiting_ = true;
  blockPublished_.wait(lock, [&] { return stopped_ || AdderMayGo(); });
  adderWaiting_ = false;
  if (stopped_)
    return -1;
  int64_t end = released_;
  while (end < blocks_ && IsPublished(end)) ++end;
  return end;
}

const OutcomeBlock& OutcomeRing::Published(int64_t block) const {
  return slots_[block % static_cast<int64_t>(slots_.size())];
}

void OutcomeRing::Release(int64_t end) {
  {
    const std::lock_guard lock(mutex_);
    released_ = end;
  }
  slotFreed_.notify_all();
}

void OutcomeRing::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  slotFreed_.notify_all();
  blockPublished_.notify_all();
}

bool OutcomeRing::IsPublished(int64_t block) const {
  return published_[block % static_cast<int64_t>(slots_.size())] == block;
}

bool OutcomeRing::AdderMayGo() const {
  // With 8 slots the batch is 4: at released_ 10, block 10 published and a count of 14 let the
  // adder go. The second case lets a shorter last batch through.
  return IsPublished(released_) &&
         (publishedCount_ - released_ >= batch_ || publishedCount_ == blocks_);
}

}  // namespace illumtrace
