// The blocks of a shared run are handed out once each, in order, whatever order
// the ranges come back in, and the run never stalls: once the ranges in flight are
// back and added, there is always a next one until every block is given.
#include "run/block_grants.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace illumtrace {
namespace {

struct InFlight {
  int process;
  BlockRange range;
};

TEST(BlockGrants, GiveEveryBlockOnceInOrderAndNeverStall) {
  for (const int64_t blocks : {1, 7, 300, 20000}) {
    SCOPED_TRACE(blocks);
    TracePlan plan;
    plan.blocks = blocks;
    const std::vector<unsigned> threads{2, 1, 4};
    BlockGrants grants(plan, threads);
    std::mt19937 random(static_cast<unsigned>(blocks));
    std::vector<InFlight> inFlight;
    std::vector<bool> back(static_cast<size_t>(blocks), false);
    int64_t nextGiven = 0;
    int64_t nextToAdd = 0;
    int64_t lastCount = blocks;
    while (nextToAdd < blocks) {
      for (int process = 0; process < 3; ++process) {
        for (const BlockRange& range : grants.TopUp(process, nextToAdd)) {
          ASSERT_EQ(range.first, nextGiven);
          ASSERT_GE(range.count, 1);
          nextGiven += range.count;
          lastCount = range.count;
          inFlight.push_back({process, range});
        }
      }
      ASSERT_FALSE(inFlight.empty()) << "stalled at block " << nextToAdd;
      const size_t pick = random() % inFlight.size();
      const InFlight done = inFlight[pick];
      inFlight.erase(inFlight.begin() + static_cast<std::ptrdiff_t>(pick));
      grants.Received(done.process);
      for (int64_t b = 0; b < done.range.count; ++b) back[done.range.first + b] = true;
      while (nextToAdd < blocks && back[nextToAdd]) ++nextToAdd;
    }
    EXPECT_EQ(nextGiven, blocks);
    EXPECT_TRUE(grants.AllGiven());
    EXPECT_EQ(lastCount, 1) << "the last range is not short";
  }
}

}  // namespace
}  // namespace illumtrace
