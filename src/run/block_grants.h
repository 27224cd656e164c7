#pragma once

#include <cstdint>
#include <vector>

#include "run/range_tracer.h"
#include "run/trace_blocks.h"

namespace illumtrace {

// How the blocks of a run shared among processes are handed out: in block order,
// in ranges sized to each process's threads, which shrink towards the end of the
// run so that the processes finish together, a few ranges in flight for each
// process so that none waits for its next, and never further ahead of the adding
// than a window, which bounds what the adding process holds.
class BlockGrants {
 public:
  // The tracing threads of each process, the adding one first.
  BlockGrants(const TracePlan& plan, std::vector<unsigned> threads);

  // The ranges that the process is to trace now, to have its ranges in flight:
  // none once every block is given, or while the window is full.
  std::vector<BlockRange> TopUp(int process, int64_t nextToAdd);
  // One of the process's ranges has been traced and received.
  void Received(int process);

  bool AllGiven() const {
    return given_ == blocks_;
  }

 private:
  const int64_t blocks_;
  const std::vector<unsigned> threads_;
  std::vector<int> inFlight_;
  unsigned allThreads_ = 0;
  int64_t window_ = 0;
  int64_t given_ = 0;  // blocks handed out so far
};

}  // namespace illumtrace
