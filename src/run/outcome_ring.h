#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "run/trace_blocks.h"

namespace illumtrace {

// A fixed ring of outcome blocks between the tracers and the one thread that adds
// the blocks in order. Block b lives in slot b % slots: a tracer waits until the
// block one ring before it has been added, so at most `slots` blocks are in flight
// whatever the size of the run. The adder is woken once per half a ring of
// published blocks, not once per block: waking a thread costs more than adding a
// block. A ring that is stopped hands out no more slots and no more blocks, so
// that every thread waiting on it goes on at once.
class OutcomeRing {
 public:
  OutcomeRing(int32_t slots, int32_t blockEntries, int64_t blocks);

  // Tracer side: the slot for the block, once it is free (null once the ring is
  // stopped); then, once its outcomes are recorded, hands it to the adder.
  OutcomeBlock* AwaitFreeSlot(int64_t block);
  void Publish(int64_t block);

  // Adder side: waits until the oldest blocks not yet added are published, half a
  // ring of them or all that the run has left, and returns the end of the run of
  // consecutive published blocks from the oldest. The adder reads those blocks,
  // then frees their slots up to that end. Returns -1 once the ring is stopped.
  int64_t AwaitPublished();
  const OutcomeBlock& Published(int64_t block) const;
  void Release(int64_t end);

  int64_t Slots() const {
    return static_cast<int64_t>(slots_.size());
  }

  // Ends the run on the ring early: wakes every waiter, for good.
  void Stop();

 private:
  bool IsPublished(int64_t block) const;
  bool AdderMayGo() const;

  std::mutex mutex_;
  std::condition_variable slotFreed_;
  std::condition_variable blockPublished_;
  std::vector<OutcomeBlock> slots_;
  std::vector<int64_t> published_;  // the block each slot holds for the adder; -1 for none
  const int64_t blocks_;            // blocks in the run
  const int64_t batch_;             // published blocks that wake the adder
  int64_t publishedCount_ = 0;      // blocks published so far
  int64_t released_ = 0;            // blocks added and freed so far
  bool adderWaiting_ = false;
  bool stopped_ = false;
};

}  // namespace illumtrace
