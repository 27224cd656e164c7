/*
 * Checks the figures of position and direction maps on grids filled by hand, so that the expected
 * values can be worked out on paper. Each test starts from a zeroed grid whose cell 20 lies on the
 * axis, passes it on with its cell size, and compares the figures that come back.
 */
#include "cli/reading/merit/figures_of_merit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace illumtrace::cli {
namespace {

struct Cells {
  double values[kCells][kCells] = {};
};

TEST(FiguresOfPositions, UniformSquareFieldIsCentred) {
  Cells ixy;
  for (int a = 18; a <= 22; ++a)
    for (int b = 18; b <= 22; ++b) ixy.values[a][b] = 1;
  const PositionFigures f = FiguresOfPositions({ixy.values, 2.0});
  EXPECT_FALSE(f.empty);
  EXPECT_EQ(f.peakA, 18);  // the first of the equal cells
  EXPECT_EQ(f.peakB, 18);
  EXPECT_DOUBLE_EQ(f.peakX, -4);
  EXPECT_DOUBLE_EQ(f.centroidX, 0);
  EXPECT_DOUBLE_EQ(f.centroidY, 0);
  EXPECT_DOUBLE_EQ(f.rmsRadius, 4);  // sqrt(8 + 8): five columns 2 mm apart on each axis
}

TEST(FiguresOfPositions, LightOnlyInFinitePositiveCells) {
  Cells ixy;
  ixy.values[20][20] = 4;
  ixy.values[22][20] = 1;
  ixy.values[10][10] = -5;  // no light, wherever it lies
  ixy.values[30][30] = std::nan("");
  const PositionFigures f = FiguresOfPositions({ixy.values, 1.0});
  // (4 x 0 + 1 x 2) / 5 = 0.4 mm. Counting the -5 would change both the sum and the divisor, and
  // adding the NaN would make the centroid NaN.
  EXPECT_DOUBLE_EQ(f.centroidX, 2.0 / 5.0);
  EXPECT_DOUBLE_EQ(f.centroidY, 0);
  EXPECT_DOUBLE_EQ(f.peakValue, 4);
}

TEST(FiguresOfPositions, EmptyMapHasNoFigures) {
  Cells ixy;
  const PositionFigures f = FiguresOfPositions({ixy.values, 1.0});
  EXPECT_TRUE(f.empty);
  EXPECT_TRUE(std::isnan(f.centroidX));
  EXPECT_TRUE(std::isnan(f.rmsRadius));
  EXPECT_TRUE(FiguresOfDirections({ixy.values, 0.01}).empty);
}

TEST(FiguresOfDirections, CentroidAndSpreadOfTheAngles) {
  Cells iuv;
  iuv.values[10][20] = 1;
  iuv.values[30][20] = 1;
  const DirectionFigures f = FiguresOfDirections({iuv.values, 0.01});
  EXPECT_NEAR(f.centroidU, 0, 1e-15);
  EXPECT_DOUBLE_EQ(f.centroidV, 0);
  // Cells 10 and 30 lie 10 cells of 0.01 to either side of cell 20, at -0.1 and 0.1, so each is
  // 0.1 from the centroid.
  EXPECT_DOUBLE_EQ(f.rmsSpread, 0.1);
}

}  // namespace
}  // namespace illumtrace::cli
