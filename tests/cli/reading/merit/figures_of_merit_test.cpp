#include "cli/reading/merit/figures_of_merit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace illumtrace::cli {
namespace {

struct Cells {
  double values[kCells][kCells] = {};
};

TEST(FiguresOfPositions, UniformSquareFieldIsCentredAndEven) {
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
  EXPECT_DOUBLE_EQ(f.fwhmX.width, 10);
  EXPECT_DOUBLE_EQ(f.fwhmX.low, -5);
  EXPECT_DOUBLE_EQ(f.fwhmX.high, 5);
  EXPECT_FALSE(f.fwhmX.open);
  EXPECT_DOUBLE_EQ(f.fwhmY.width, 10);
  EXPECT_EQ(f.litCells, 25);
  EXPECT_DOUBLE_EQ(f.minOverMax, 1);
  EXPECT_DOUBLE_EQ(f.minOverMean, 1);
  EXPECT_DOUBLE_EQ(f.coefficientOfVariation, 0);
}

TEST(FiguresOfPositions, SingleCellIsOneCellWide) {
  Cells ixy;
  ixy.values[23][20] = 3;
  const PositionFigures f = FiguresOfPositions({ixy.values, 1.0});
  EXPECT_DOUBLE_EQ(f.peakX, 3);
  EXPECT_DOUBLE_EQ(f.peakY, 0);
  EXPECT_DOUBLE_EQ(f.centroidX, 3);
  EXPECT_DOUBLE_EQ(f.rmsRadius, 0);
  EXPECT_DOUBLE_EQ(f.fwhmX.width, 1);
  EXPECT_DOUBLE_EQ(f.fwhmY.width, 1);
  EXPECT_EQ(f.litCells, 1);
  EXPECT_DOUBLE_EQ(f.coefficientOfVariation, 0);
}

TEST(FiguresOfPositions, UnevenFieldGivesItsRatiosAndSpread) {
  Cells ixy;
  ixy.values[20][20] = 4;
  ixy.values[21][20] = 2;  // at half the peak: lit
  ixy.values[22][20] = 1;  // below half: not lit, but counted in the centroid
  const PositionFigures f = FiguresOfPositions({ixy.values, 1.0});
  EXPECT_DOUBLE_EQ(f.centroidX, 4.0 / 7.0);
  EXPECT_EQ(f.litCells, 2);
  EXPECT_DOUBLE_EQ(f.minOverMax, 0.5);
  EXPECT_DOUBLE_EQ(f.minOverMean, 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(f.coefficientOfVariation, 1.0 / 3.0);
  // Half maximum 2: reached at cell 21 itself, crossed halfway to cell 22 (1).
  EXPECT_DOUBLE_EQ(f.fwhmX.high, 1);
  EXPECT_DOUBLE_EQ(f.fwhmX.low, -0.5);
  EXPECT_DOUBLE_EQ(f.fwhmX.level, 2);
}

TEST(FiguresOfPositions, EmptyMapHasNoFigures) {
  Cells ixy;
  const PositionFigures f = FiguresOfPositions({ixy.values, 1.0});
  EXPECT_TRUE(f.empty);
  EXPECT_TRUE(std::isnan(f.centroidX));
  EXPECT_TRUE(std::isnan(f.fwhmX.width));
  EXPECT_TRUE(std::isnan(f.coefficientOfVariation));
  EXPECT_TRUE(FiguresOfDirections({ixy.values, 0.01}).empty);
}

TEST(FullWidthAtHalfMaximum, ProfileLitToTheEdgeIsOpen) {
  Profile profile;
  profile.cellSize = 0.5;
  for (double& value : profile.values) value = 1;
  const HalfMaximumWidth width = FullWidthAtHalfMaximum(profile);
  EXPECT_TRUE(width.open);
  EXPECT_DOUBLE_EQ(width.low, -10.25);
  EXPECT_DOUBLE_EQ(width.width, 20.5);
}

TEST(FiguresOfDirections, CentroidAndSpreadOfTheAngles) {
  Cells iuv;
  iuv.values[10][20] = 1;
  iuv.values[30][20] = 1;
  const DirectionFigures f = FiguresOfDirections({iuv.values, 0.01});
  EXPECT_NEAR(f.centroidU, 0, 1e-15);
  EXPECT_DOUBLE_EQ(f.centroidV, 0);
  EXPECT_DOUBLE_EQ(f.rmsSpread, 0.1);
}

}  // namespace
}  // namespace illumtrace::cli
