// The projection lens's cone: how the command line gives it, and how much of
// each direction cell of IUV lies inside it.
#include "cli/reading/merit/cone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

constexpr double kPi = 3.14159265358979;

CommandLine LineWith(const std::vector<std::pair<std::string, std::string>>& options) {
  CommandLine line;
  for (const auto& [option, value] : options) line.values[option] = value;
  return line;
}

TEST(ConeOf, TakesTheFNumberOrTheHalfAngleOnce) {
  struct Case {
    const char* option;
    const char* text;
    double halfAngle;  // rad; below 0: refused
  };
  const Case cases[] = {
      {"--cone", "f/2.4", std::asin(1 / 4.8)},
      {"--cone", "F/2.4", std::asin(1 / 4.8)},
      {"--cone", "2.4", std::asin(1 / 4.8)},
      {"--cone", "0.5", kPi / 2},
      {"--cone", "0.4", -1},
      {"--cone", "f/", -1},
      {"--cone", "f/nan", -1},
      {"--cone-deg", "12", 12 * kPi / 180},
      {"--cone-deg", "90", kPi / 2},
      {"--cone-deg", "0", -1},
      {"--cone-deg", "91", -1},
      {"--cone-deg", "12deg", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.text);
    const CommandLine line = LineWith({{c.option, c.text}});
    if (c.halfAngle < 0) {
      EXPECT_THROW(ConeOf(line), UsageError);
      continue;
    }
    EXPECT_NEAR(ConeOf(line)->halfAngle, c.halfAngle, 1e-14);
  }
  EXPECT_FALSE(ConeOf(CommandLine{}));
  EXPECT_THROW(ConeOf(LineWith({{"--cone", "2"}, {"--cone-deg", "10"}})), UsageError);
  EXPECT_THROW(RefuseConeWithoutTrace(LineWith({{"--cone-deg", "10"}})), UsageError);
  EXPECT_NO_THROW(RefuseConeWithoutTrace(CommandLine{}));
  EXPECT_EQ(ConeText(ParseConeFNumber("f/2.4")), "f/2.4 (half-angle 12.02\u00b0)");
}

TEST(CellShareInCone, WholeCellsInsideAndOutsideAndTheRimBetween) {
  const Cone cone{0.1, 0};  // BIN_UV 0.02: the rim five cells from the axis
  EXPECT_EQ(CellShareInCone(cone, 0.02, 20, 20), 1);
  EXPECT_EQ(CellShareInCone(cone, 0.02, 23, 23), 1) << "corner at 0.07, 0.07: inside";
  EXPECT_EQ(CellShareInCone(cone, 0.02, 26, 20), 0) << "from 0.11 on";
  EXPECT_EQ(CellShareInCone(cone, 0.02, 25, 25), 0) << "nearest corner at 0.09, 0.09";
  EXPECT_GT(CellShareInCone(cone, 0.02, 24, 24), 0) << "nearest corner at 0.07, 0.07 is inside";
  const double rim = CellShareInCone(cone, 0.02, 25, 20);
  EXPECT_GT(rim, 0);
  EXPECT_LT(rim, 1);
  // The cone is round: mirrored and turned cells hold the same share.
  EXPECT_DOUBLE_EQ(CellShareInCone(cone, 0.02, 15, 20), rim);
  EXPECT_DOUBLE_EQ(CellShareInCone(cone, 0.02, 20, 25), rim);
  EXPECT_DOUBLE_EQ(CellShareInCone(cone, -0.02, 15, 20), rim) << "a negative cell size mirrors";
  // In all, the shares cover the cone's area in U and V, close to pi 0.1^2.
  double area = 0;
  for (int a = 0; a < kCells; ++a)
    for (int b = 0; b < kCells; ++b) area += CellShareInCone(cone, 0.02, a, b) * 0.02 * 0.02;
  EXPECT_NEAR(area, kPi * 0.1 * 0.1, 2e-4);
  // A cone of a quarter turn holds every direction of the window.
  EXPECT_EQ(CellShareInCone({kPi / 2, 0}, 0.02, 0, 40), 1);
  EXPECT_EQ(CellShareInCone({kPi / 2, 0}, 0.1, 0, 0), 0) << "beyond a quarter turn: backward";
}

TEST(ConeLight, AddsEachBinnedRayByItsDirectionCellsShare) {
  auto model = std::make_unique<SimulationModel>();
  model->BIN_UV = 0.02;
  ConeLight light({0.1, 0}, *model);
  light.Add({2, 20, 21, 20, 20, true});   // on the axis: all of it
  light.Add({3, 20, 21, 30, 20, true});   // far outside: none
  light.Add({5, 20, 21, 20, 20, false});  // not binned: nowhere
  light.Add({7, 4, 5, 25, 20, true});     // on the rim: its share
  EXPECT_EQ(light.Cells()[20][21], 2);
  EXPECT_DOUBLE_EQ(light.Cells()[4][5], 7 * CellShareInCone({0.1, 0}, 0.02, 25, 20));
}

}  // namespace
}  // namespace illumtrace::cli
