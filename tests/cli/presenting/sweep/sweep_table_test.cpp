#include "cli/presenting/sweep/sweep_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "cli/presenting/sweep/sweep_plot_data.h"
#include "cli/reading/sweep/sweep_figures.h"

namespace illumtrace::cli {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SweepPlan PlanOf(const std::vector<std::string>& options) {
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  return PlanSweep("", ParseCellRanges(options), *m);
}

// A row whose figures are 0.1, 1.1, 2.1, ... in table order, the ratio not a number.
SweepRow RowOf(int64_t variant) {
  SweepRow row{variant, {}};
  for (size_t f = 0; f < SweepFigures().size(); ++f) row.figures.push_back(f + 0.1 + variant);
  row.figures[FindSweepFigure("ratio") - SweepFigures().data()] = kNaN;
  return row;
}

TEST(SweepTable, WritesExactNumbersAsCsvAndShortOnesForPeople) {
  const SweepPlan plan = PlanOf({"C20=0.5:1:3"});
  const std::vector<SweepRow> rows{RowOf(0), RowOf(2)};
  const std::string csv = SweepCsv(plan, rows);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "variant,C20,total,passed,ratio,peak,centroid-x,centroid-y,rms-radius,fwhm-x,fwhm-y,"
            "min-max,min-mean,cv,centroid-u,centroid-v,spread-uv");
  EXPECT_NE(csv.find("\r\n1,0.5,0.1,1.1,,3.1,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n3,1,2.1,3.1,,5.1,"), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);

  std::ostringstream table;
  WriteSweepTable(table, plan, rows);
  EXPECT_NE(table.str().find("\n      1  0.5    0.1     1.1      -   3.1"), std::string::npos)
      << table.str();
}

TEST(SweepTable, PlotsLeaveGapsWhereNoVariantWasTraced) {
  const size_t ratio = FindSweepFigure("ratio") - SweepFigures().data();
  const size_t passed = FindSweepFigure("passed") - SweepFigures().data();
  const SweepPlan line = PlanOf({"C20=10:40:4"});
  const SweepCurve curve = SweepCurveOf(line, {RowOf(0), RowOf(1), RowOf(3)}, passed);
  EXPECT_EQ(curve.x, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(curve.y[0], 1.1);
  EXPECT_TRUE(std::isnan(curve.y[2]));
  EXPECT_EQ(curve.y[3], 4.1);
  EXPECT_DOUBLE_EQ(curve.xRange.low, 10 - 0.9);
  EXPECT_DOUBLE_EQ(curve.yRange.high, 4.1 + 0.15);
  EXPECT_EQ(curve.xLabel, "C20: DIST of the source row");
  // A figure that is nowhere a number still gets a range to draw in.
  const SweepCurve empty = SweepCurveOf(line, {RowOf(0)}, ratio);
  EXPECT_LT(empty.yRange.low, empty.yRange.high);

  const SweepPlan grid = PlanOf({"C20=10:40:4", "B20=-1:1:3"});
  const SweepMap map = SweepMapOf(grid, {RowOf(0), RowOf(5), RowOf(11)}, passed);
  EXPECT_EQ(map.values[0][0], 1.1);
  EXPECT_EQ(map.values[1][2], 6.1);  // variant 5: the second value of C20, the third of B20
  EXPECT_EQ(map.values[3][2], 12.1);
  EXPECT_TRUE(std::isnan(map.values[2][1]));
  EXPECT_EQ(map.cellWidth, 10);
  EXPECT_EQ(map.cellHeight, 1);
  EXPECT_EQ(map.xRange.low, 5);
  EXPECT_EQ(map.yRange.high, 1.5);
  EXPECT_EQ(map.colourRange.low, 1.1);
  EXPECT_EQ(map.colourRange.high, 12.1);
}

}  // namespace
}  // namespace illumtrace::cli
