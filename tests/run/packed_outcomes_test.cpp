// Outcomes packed into bits come back as they were, block after block: the binned
// flag and, for binned rays, all four cells, from the first to the last cell; a
// reader never reads past the bytes.
#include "run/packed_outcomes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace illumtrace {
namespace {

// The block gets room for one ray more than the list, so an empty list still asks for a block of
// size one; count, not the room, tells how many outcomes are filled.
OutcomeBlock BlockOf(const std::vector<RayOutcome>& outcomes) {
  OutcomeBlock block(static_cast<int32_t>(outcomes.size()) + 1);
  for (const RayOutcome& outcome : outcomes) block.outcomes[block.count++] = outcome;
  return block;
}

constexpr RayOutcome kMissed{0.5, 0, 0, 0, 0, false};

TEST(PackedOutcomes, GiveBackEveryBlockAsItWas) {
  struct Case {
    const char* name;
    std::vector<RayOutcome> outcomes;
    // Expected growth of the byte string. A ray not binned takes one flag bit, a binned one 1 + 22
    // bits, since the 41^4 = 2825761 cell combinations fit below 2^22. The sum is rounded up to
    // whole bytes: "mixed" needs 3 * 23 + 2 = 71 bits, so 9 bytes.
    size_t bytes;
  };
  const Case cases[] = {
      {"no traced ray", {}, 0},
      {"eight rays not binned: one whole byte", std::vector<RayOutcome>(8, kMissed), 1},
      {"nine rays not binned", std::vector<RayOutcome>(9, kMissed), 2},
      {"one ray in the first cells", {{0.25, 0, 0, 0, 0, true}}, 3},
      {"one ray in the last cells", {{0.25, 40, 40, 40, 40, true}}, 3},
      {"mixed",
       {{0.1, 3, 7, 20, 21, true},
        kMissed,
        {0.3, 40, 0, 1, 39, true},
        kMissed,
        {0, 20, 20, 20, 20, true}},
       (3 * 23 + 2 + 7) / 8},
  };
  // All blocks go into one string, so packing must append, and each block must start on a fresh
  // byte.
  std::string bytes;
  for (const Case& c : cases) {
    const size_t before = bytes.size();
    PackOutcomes(BlockOf(c.outcomes), bytes);
    EXPECT_EQ(bytes.size() - before, c.bytes) << c.name;
  }
  OutcomeUnpacker unpacker(bytes.data(), bytes.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const RayOutcome& expected : c.outcomes) {
      RayOutcome outcome{};
      // The weight is handed in because the packed bits do not hold it.
      ASSERT_TRUE(unpacker.Next(expected.weight, outcome));
      EXPECT_EQ(outcome.weight, expected.weight);
      EXPECT_EQ(outcome.binned, expected.binned);
      if (expected.binned) {
        EXPECT_EQ(outcome.ix, expected.ix);
        EXPECT_EQ(outcome.iy, expected.iy);
        EXPECT_EQ(outcome.iu, expected.iu);
        EXPECT_EQ(outcome.iv, expected.iv);
      }
    }
    // Skips the padding: nine flags leave 7 unused bits, which would otherwise be read as flags of
    // the next block. After the empty block there is nothing to skip.
    unpacker.EndBlock();
  }
  EXPECT_TRUE(unpacker.AtEnd());
  RayOutcome outcome{};
  EXPECT_FALSE(unpacker.Next(1, outcome));
}

TEST(PackedOutcomes, StayWithinTheMostBytesOfABlock) {
  const std::vector<RayOutcome> allBinned(256, {1, 40, 40, 40, 40, true});
  std::string bytes;
  PackOutcomes(BlockOf(allBinned), bytes);
  EXPECT_EQ(bytes.size(), MostPackedBytes(256));
}

TEST(PackedOutcomes, RefuseBytesThatEndInARayOrHoldNoCells) {
  std::string bytes;
  PackOutcomes(BlockOf({{1, 12, 13, 14, 15, true}}), bytes);
  RayOutcome outcome{};
  // The two bytes left give only 16 of the ray's 23 bits.
  OutcomeUnpacker cut(bytes.data(), bytes.size() - 1);
  EXPECT_FALSE(cut.Next(1, outcome));
  const std::string beyond(3, '\xff');  // binned, cell code 2^22 - 1
  OutcomeUnpacker noCells(beyond.data(), beyond.size());
  // 4194303 exceeds 2825760, the highest code that 41^4 cell combinations need.
  EXPECT_FALSE(noCells.Next(1, outcome));
}

}  // namespace
}  // namespace illumtrace
