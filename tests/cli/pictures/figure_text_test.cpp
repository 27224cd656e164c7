/*
 * Checks the helpers behind axis ticks: RoundTicks picks evenly spaced round values inside a
 * range, and TickLabel prints one with no more decimals than its step needs.
 */
#include "cli/pictures/figure_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace illumtrace::cli {
namespace {

TEST(RoundTicks, FallOnRoundNumbersWithinTheRange) {
  EXPECT_EQ(RoundTicks(-20.5, 20.5, 8), (std::vector<double>{-20, -15, -10, -5, 0, 5, 10, 15, 20}));
  // Ends given in descending order still yield ascending ticks.
  EXPECT_EQ(RoundTicks(0.41, -0.41, 4), (std::vector<double>{-0.4, -0.2, 0, 0.2, 0.4}));
  // The comparison is exact: in doubles, 3 * 0.2 is 0.6000000000000001.
  EXPECT_EQ(RoundTicks(0, 1, 5), (std::vector<double>{0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}));
  EXPECT_TRUE(RoundTicks(3, 3, 5).empty());
  EXPECT_TRUE(RoundTicks(0, std::numeric_limits<double>::infinity(), 5).empty());
}

TEST(TickLabel, ShowsTheDigitsTheStepNeeds) {
  EXPECT_EQ(TickLabel(0.6000000000000001, 0.2), "0.6");
  EXPECT_EQ(TickLabel(-0.0, 5), "0");
  EXPECT_EQ(TickLabel(15, 5), "15");
  EXPECT_EQ(TickLabel(0.05, 0.05), "0.05");
}

}  // namespace
}  // namespace illumtrace::cli
