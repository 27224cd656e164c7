// The figures on a target and of the lit field, on hand-made maps whose
// answers are known.
#include "cli/reading/merit/target_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "cli/reading/merit/field_figures.h"
#include "cli/reading/merit/target.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

struct Cells {
  double values[kCells][kCells] = {};
  double Sum() const {
    double sum = 0;
    for (const auto& column : values)
      for (const double cell : column) sum += cell;
    return sum;
  }
};

// 2 in cells x 15 to 25, y 17 to 23 (1 mm cells): a flat field 11 x 7 mm
// about the axis, from -5.5 to 5.5 and -3.5 to 3.5 mm, weight 154.
std::unique_ptr<Cells> FlatField() {
  auto cells = std::make_unique<Cells>();
  for (int a = 15; a <= 25; ++a)
    for (int b = 17; b <= 23; ++b) cells->values[a][b] = 2;
  return cells;
}

TEST(FiguresOnTarget, FlatFieldFillingTheTargetIsEvenAndAllOnIt) {
  const auto field = FlatField();
  // The efficiency divides the weight on the target by 200, the share of passed by 154. The target
  // is given as width, height and centre, and its edges fall exactly on cell edges, so all 11 x 7
  // = 77 lit cells count as wholly inside.
  const TargetFigures f = FiguresOnTarget({field->values, 1}, 200, 154, {11, 7, 0, 0});
  EXPECT_DOUBLE_EQ(f.weight, 154);
  EXPECT_DOUBLE_EQ(f.efficiency, 154.0 / 200);
  EXPECT_DOUBLE_EQ(f.shareOfPassed, 1);
  EXPECT_DOUBLE_EQ(f.spill, 0);
  EXPECT_DOUBLE_EQ(f.irradianceMean, 2);
  EXPECT_DOUBLE_EQ(f.ninePointMinOverMax, 1);
  EXPECT_DOUBLE_EQ(f.ninePointMinOverMean, 1);
  EXPECT_EQ(f.cells.cells, 77);
  EXPECT_DOUBLE_EQ(f.cells.minOverMax, 1);
  EXPECT_DOUBLE_EQ(f.cells.minOverMean, 1);
  EXPECT_DOUBLE_EQ(f.cells.coefficientOfVariation, 0);
  EXPECT_DOUBLE_EQ(f.cells.peakOverMean, 1);
}

TEST(FiguresOnTarget, FieldHalfOutsideTheTarget) {
  const auto field = FlatField();
  // x from 0 to 11 mm: cells 21 to 25 wholly, cell 20 (-0.5 to 0.5) by half.
  const TargetFigures f = FiguresOnTarget({field->values, 1}, 200, 154, {11, 7, 5.5, 0});
  // Five whole columns of 7 cells at 2 give 70, and half of column 20 gives 7. Spread over the 77
  // square mm of the target, that is a mean irradiance of 1.
  EXPECT_DOUBLE_EQ(f.weight, 77);
  EXPECT_DOUBLE_EQ(f.efficiency, 77.0 / 200);
  EXPECT_DOUBLE_EQ(f.shareOfPassed, 0.5);
  EXPECT_DOUBLE_EQ(f.spill, 0.5);
  EXPECT_DOUBLE_EQ(f.irradianceMean, 1);
  // The ninths from x = 7.33 mm on hold no light.
  EXPECT_DOUBLE_EQ(f.ninePointMinOverMax, 0);
  EXPECT_DOUBLE_EQ(f.ninePointMinOverMean, 0);
  EXPECT_DOUBLE_EQ(f.cells.minOverMax, 0);
  // Only whole cells enter the spread: columns 21 to 30, five of them at 2 and five dark. Their
  // mean is 1 and their deviation about 1, so the coefficient is near 1.
  EXPECT_GT(f.cells.coefficientOfVariation, 0.9);
}

TEST(FiguresOnTarget, OneHotCellShowsInTheCellsButNotInTheField) {
  auto field = FlatField();
  field->values[20][20] = 20;
  const Histogram ixy{field->values, 1};
  const TargetFigures f = FiguresOnTarget(ixy, 200, field->Sum(), {11, 7, 0, 0});
  // The darkest cell over the hot one is 2 / 20. The hot cell adds 18 to the sum of 154, which
  // makes the mean 172 / 77.
  EXPECT_DOUBLE_EQ(f.cells.minOverMax, 0.1);
  EXPECT_DOUBLE_EQ(f.cells.peakOverMean, 20 / (172.0 / 77));
  EXPECT_DOUBLE_EQ(f.shareOfPassed, 1);
  const FieldFigures found = FindField(ixy);
  // The plateau must stay at the level of the flat cells and not follow the peak of 20: the
  // field's edges are taken at half the plateau, so a raised plateau would move them.
  EXPECT_DOUBLE_EQ(found.plateau, 2);
  EXPECT_DOUBLE_EQ(found.width, 11);
  EXPECT_DOUBLE_EQ(found.height, 7);
}

TEST(FiguresOnTarget, EdgeCellsCountByTheirAreaOnTheTarget) {
  auto map = std::make_unique<Cells>();
  for (auto& column : map->values)
    for (double& cell : column) cell = 1;
  // x from -1.25 to 1.75 mm: 3/4 of cell 19, cells 20 and 21, 1/4 of cell 22.
  const TargetFigures f = FiguresOnTarget({map->values, 1}, 1681, 1681, {3, 3, 0.25, 0});
  // With 1 in each 1 mm cell the weight equals the area covered: 0.75 + 1 + 1 + 0.25 = 3 across
  // times 3 up. The whole map holds 41 x 41 = 1681, so 1672 of it is spill.
  EXPECT_DOUBLE_EQ(f.weight, 9);
  EXPECT_DOUBLE_EQ(f.spill, 1672.0 / 1681);
  EXPECT_EQ(f.cells.cells, 6) << "cells 20 and 21 across, 19 to 21 up";

  // A negative cell size mirrors the map: cell 22 spans -2.5 to -1.5 mm.
  auto one = std::make_unique<Cells>();
  one->values[22][20] = 5;
  EXPECT_DOUBLE_EQ(FiguresOnTarget({one->values, -1}, 5, 5, {1, 1, -2, 0}).weight, 5);
  // With a positive cell size the same cell 22 lies at +2 mm, outside a target centred at -2 mm.
  EXPECT_DOUBLE_EQ(FiguresOnTarget({one->values, 1}, 5, 5, {1, 1, -2, 0}).weight, 0);
  EXPECT_DOUBLE_EQ(CellShareBetween(0, 20, -1, 1), 0) << "a cell of no width holds nothing";
}

// A 9 x 9 mm target on 1 mm cells: each ninth is 3 x 3 whole cells. The
// corner and edge figures are the means of the four corner ninths and of the
// four edge-middle ninths, each over the centre ninth.
TEST(FiguresOnTarget, CornerAndEdgeNinthsOverTheCentre) {
  struct Case {
    const char* what;
    double corner;  // the corner ninths' cells
    double edge;    // the edge-middle ninths' cells
    double centre;
    double cornerOverCentre;
    double edgeOverCentre;
  };
  const Case cases[] = {
      {"flat", 2, 2, 2, 1, 1},
      {"dim corners", 1, 2, 2, 0.5, 1},
      {"dim edges, bright centre", 1, 2, 4, 0.25, 0.5},
      {"dark centre", 1, 1, 0, INFINITY, INFINITY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto map = std::make_unique<Cells>();
    for (int a = 16; a <= 24; ++a) {
      for (int b = 16; b <= 24; ++b) {
        const int off = (a < 19 || a > 21) + (b < 19 || b > 21);
        map->values[a][b] = off == 2 ? c.corner : off == 1 ? c.edge : c.centre;
      }
    }
    const TargetFigures f = FiguresOnTarget({map->values, 1}, 100, 100, {9, 9, 0, 0});
    EXPECT_DOUBLE_EQ(f.cornerOverCentre, c.cornerOverCentre);
    EXPECT_DOUBLE_EQ(f.edgeOverCentre, c.edgeOverCentre);
  }
}

TEST(FiguresOnTarget, DarkTargetHasNoUniformity) {
  auto map = std::make_unique<Cells>();
  const TargetFigures f = FiguresOnTarget({map->values, 1}, 0, 0, {4, 4, 0, 0});
  // Nothing was sent out and nothing arrived, so these ratios have no value and must read as NaN,
  // not as 0, which would pass for a measured result.
  EXPECT_TRUE(std::isnan(f.efficiency));
  EXPECT_TRUE(std::isnan(f.ninePointMinOverMax));
  EXPECT_TRUE(std::isnan(f.cells.coefficientOfVariation));
  // The target runs from -2 to 2 mm, while cells 18 and 22 reach out to 2.5 mm and are left out.
  // Dark cells are still counted.
  EXPECT_EQ(f.cells.cells, 9) << "cells 19 to 21 each way";
  EXPECT_EQ(SpreadOfCellsInside({map->values, 1}, {0.5, 0.5, 0, 0}).cells, 0)
      << "a target inside one cell holds no whole cell";
}

TEST(ReachesBeyondCells, TheMapCoversTwentyAndAHalfCellsEachWay) {
  // A half width of 20.5 mm just touches the edge of the map, which is not beyond it. Shifting the
  // centre by 0.5 mm takes the target to 21 mm.
  EXPECT_FALSE(ReachesBeyondCells({41, 41, 0, 0}, 1));
  EXPECT_TRUE(ReachesBeyondCells({41, 41, 0.5, 0}, 1));
  // Cells of 0.5 mm cover only 10.25 mm each way, less than the half width of 12 mm. For a
  // negative cell size the magnitude counts.
  EXPECT_TRUE(ReachesBeyondCells({24, 18, 0, 0}, 0.5));
  EXPECT_FALSE(ReachesBeyondCells({24, 18, 0, 0}, -1));
}

// A round blob of the same weight as the flat field, centred on the axis.
std::unique_ptr<Cells> RoundBlob(double weight) {
  auto cells = std::make_unique<Cells>();
  for (int a = 0; a < kCells; ++a)
    for (int b = 0; b < kCells; ++b)
      cells->values[a][b] = std::exp(-((a - 20.0) * (a - 20.0) + (b - 20.0) * (b - 20.0)) / 18);
  // The sum has to be taken before the loop below, which changes the cells it is made from.
  const double scale = weight / cells->Sum();
  for (auto& column : cells->values)
    for (double& cell : column) cell *= scale;
  return cells;
}

TEST(FindField, FlatTopReadsMoreEvenThanARoundBlob) {
  const auto flat = FlatField();
  const auto blob = RoundBlob(154);
  const FieldFigures top = FindField({flat->values, 1});
  const FieldFigures round = FindField({blob->values, 1});
  EXPECT_DOUBLE_EQ(top.width, 11);
  EXPECT_DOUBLE_EQ(top.height, 7);
  EXPECT_DOUBLE_EQ(top.centreX, 0);
  EXPECT_DOUBLE_EQ(top.uniformity.minOverMax, 1);
  EXPECT_DOUBLE_EQ(top.uniformity.coefficientOfVariation, 0);
  EXPECT_NEAR(round.width, round.height, 1e-9) << "round";
  EXPECT_LT(round.uniformity.minOverMax, 0.6);
  EXPECT_GT(round.uniformity.coefficientOfVariation, 0.15);
  const Rectangle target{11, 7, 0, 0};
  // Both maps carry a weight of 154 and meet the same target, so the difference in evenness comes
  // from their shape alone.
  EXPECT_LT(FiguresOnTarget({blob->values, 1}, 200, 154, target).ninePointMinOverMax,
            FiguresOnTarget({flat->values, 1}, 200, 154, target).ninePointMinOverMax);
}

TEST(FindField, BandMeansFindTheEdgesBetweenCellCentres) {
  auto field = FlatField();
  for (int b = 17; b <= 23; ++b) field->values[26][b] = 1.5;  // a shoulder above half the plateau
  const FieldFigures f = FindField({field->values, 2});
  // The plateau is a weight per cell and is not divided by the 4 square mm of a cell. The edges
  // are then sought where the band means cross half of it, 1.
  EXPECT_DOUBLE_EQ(f.plateau, 2);
  EXPECT_EQ(f.alongX.firstBand, 18);  // the middle half of the field's rows
  EXPECT_EQ(f.alongX.lastBand, 22);
  EXPECT_DOUBLE_EQ(f.alongX.level, 1);
  // Above half to cell 26 (12 mm), crossed a third of the way to cell 27
  // (14 mm); on the other side half way from cell 15 (-10 mm) to cell 14.
  EXPECT_DOUBLE_EQ(f.alongX.high, 12 + 2.0 / 3);
  EXPECT_DOUBLE_EQ(f.alongX.low, -11);
  EXPECT_DOUBLE_EQ(f.width, 23 + 2.0 / 3);
  EXPECT_DOUBLE_EQ(f.centreX, (12 + 2.0 / 3 - 11) / 2);
  EXPECT_FALSE(f.alongX.open);
}

TEST(FindField, FieldLitToTheEdgeIsOpen) {
  auto map = std::make_unique<Cells>();
  for (auto& column : map->values)
    for (double& cell : column) cell = 1;
  const FieldFigures f = FindField({map->values, 0.5});
  EXPECT_TRUE(f.alongX.open);
  // The level is never crossed, so the edge is put at the outer side of the last cell: 20.5 x 0.5
  // mm from the axis.
  EXPECT_DOUBLE_EQ(f.alongX.low, -10.25);
  EXPECT_DOUBLE_EQ(f.width, 20.5);
  // Unlike the plateau, this is per square mm: 1 / (0.5 x 0.5) = 4.
  EXPECT_DOUBLE_EQ(f.irradianceMean, 4);
}

TEST(FindField, EmptyMapHasNoField) {
  auto map = std::make_unique<Cells>();
  const FieldFigures f = FindField({map->values, 1});
  EXPECT_FALSE(f.found);
  EXPECT_TRUE(std::isnan(f.width));
  EXPECT_TRUE(std::isnan(f.uniformity.minOverMax));
}

TEST(ParseTarget, SizeAndCentreInMillimetres) {
  const Rectangle plain = ParseTarget("24x18");
  EXPECT_EQ(plain.width, 24);
  EXPECT_EQ(plain.height, 18);
  EXPECT_EQ(plain.centreX, 0);
  const Rectangle placed = ParseTarget("6.5X4.5@-1,+2.25");
  EXPECT_EQ(placed.width, 6.5);
  EXPECT_EQ(placed.centreX, -1);
  EXPECT_EQ(placed.centreY, 2.25);
  EXPECT_EQ(TargetText(placed), "6.5 x 4.5 mm at x -1, y 2.25 mm");
  // The refused texts include missing parts, sizes that are not positive and finite, incomplete or
  // overlong centres, and spaces. 0x18 has to be refused as a width of 0 and not be read as a
  // hexadecimal number.
  for (const char* wrong : {"24", "24x", "x18", "0x18", "-4x3", "24x18@1", "24x18@1,", "24x18@a,2",
                            "24x18@1,2,3", "infx3", "24 x 18"})
    EXPECT_THROW(ParseTarget(wrong), UsageError) << wrong;
}

}  // namespace
}  // namespace illumtrace::cli
