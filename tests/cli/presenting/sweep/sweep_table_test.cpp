/*
 * Follows sweep results from rows of figures to what the user reads: CSV text, a terminal table, a
 * curve for one swept cell and a map for two. PlanOf turns cell ranges into a plan,
 * ChooseSweepFigures fixes the columns and the plotted figure, and RowOf fills rows with numbers
 * that reveal their column and variant. Rows must be built from the same figures they are written
 * with, because values are found by column index.
 */
#include "cli/presenting/sweep/sweep_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "cli/presenting/sweep/sweep_plot_data.h"
#include "cli/reading/sweep/sweep_figures.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

SweepPlan PlanOf(const std::vector<std::string>& options) {
  // DIST[0] is the sheet's own value of cell C20, which the plot test expects back as sheetX.
  auto m = std::make_unique<SimulationModel>();
  m->NSURF = 1;
  m->NSET = 1;
  m->DIST[0] = 25;
  return PlanSweep("", ParseCellRanges(options), *m);
}

// A row whose figures are 0.1, 1.1, 2.1, ... in column order, the ratio not a number.
SweepRow RowOf(const SweepFigures& figures, int64_t variant) {
  SweepRow row{variant, {}, {}, {}};
  // Column 1 of variant 2 holds 1 + 0.1 + 2 = 3.1. The ratio must be among the columns, since
  // IndexOf gives columns.size() for an absent key, one past the end of the row.
  for (size_t f = 0; f < figures.columns.size(); ++f) row.figures.push_back(f + 0.1 + variant);
  row.figures[figures.IndexOf("ratio")] = kNaN;
  return row;
}

TEST(ChooseSweepFigures, TargetFiguresOnlyWithATarget) {
  const SweepFigures plain = ChooseSweepFigures(std::nullopt, std::nullopt);
  EXPECT_EQ(plain.Plotted().key, std::string("ratio"));
  EXPECT_EQ(plain.IndexOf("target.efficiency"), plain.columns.size());
  const SweepFigures onTarget = ChooseSweepFigures(Rectangle{24, 18, 0, 0}, std::nullopt);
  EXPECT_EQ(onTarget.Plotted().key, std::string("target.efficiency"));
  EXPECT_EQ(onTarget.columns.size(), MeritFiguresFor(true).size());
  EXPECT_EQ(onTarget.IndexOf("target.cone_efficiency"), onTarget.columns.size());
  const SweepFigures inCone =
      ChooseSweepFigures(Rectangle{24, 18, 0, 0}, Cone{0.2, 0}, "target.cone_efficiency");
  EXPECT_EQ(inCone.Plotted().key, std::string("target.cone_efficiency"));
  EXPECT_LT(inCone.IndexOf("cone.efficiency"), inCone.columns.size());
  // A figure that needs a target or a cone cannot be plotted without one.
  EXPECT_THROW(ChooseSweepFigures(std::nullopt, "cone.efficiency"), UsageError);
  EXPECT_EQ(ChooseSweepFigures(std::nullopt, "field.width_mm").Plotted().key,
            std::string("field.width_mm"));
  EXPECT_THROW(ChooseSweepFigures(std::nullopt, "target.spill"), UsageError);
  EXPECT_THROW(ChooseSweepFigures(std::nullopt, "fwhm-x"), UsageError);
}

TEST(SweepTable, CsvHasEveryFigureAndTheTerminalTheMainOnes) {
  const SweepPlan plan = PlanOf({"C20=0.5:1:3"});
  const SweepFigures figures = ChooseSweepFigures(std::nullopt, "ixy.peak");
  // Variants count from 0 but are printed from 1. The range 0.5:1:3 gives 0.5, 0.75 and 1, so
  // variant 2 is printed as 3 with C20 at 1, and variant 1, having no row, gets no line.
  const std::vector<SweepRow> rows{RowOf(figures, 0), RowOf(figures, 2)};
  const std::string csv = SweepCsv(plan, figures, rows);
  EXPECT_TRUE(csv.starts_with("variant,C20,total,passed,ratio,field.width_mm,field.width_mm.bound,"
                              "field.height_mm,field.height_mm.bound,field.centre_x_mm,"))
      << csv;
  EXPECT_NE(csv.find(",iuv_p.rms_spread_rad\r\n"), std::string::npos);
  EXPECT_NE(csv.find("\r\n1,0.5,0.1,1.1,,3.1,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n3,1,2.1,3.1,,5.1,"), std::string::npos) << csv;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);

  std::ostringstream table;
  WriteSweepTable(table, plan, figures, rows);
  const std::string heading = table.str().substr(0, table.str().find('\n'));
  EXPECT_EQ(heading,
            "variant  C20  ratio  field.width_mm  field.height_mm  field.uniformity.min_max  "
            "field.uniformity.cv  ixy.peak");
  EXPECT_NE(table.str().find("\n      1  0.5      -             3.1"), std::string::npos)
      << table.str();

  // A field lit to the map's edge: its width only a bound, said in both.
  SweepRow wide = RowOf(figures, 0);
  // The flags run parallel to the columns, so they need the same length before one is set by
  // IndexOf.
  wide.censored.assign(figures.columns.size(), 0);
  wide.censored[figures.IndexOf("field.width_mm")] = 1;
  EXPECT_NE(SweepCsv(plan, figures, {wide}).find("\r\n1,0.5,0.1,1.1,,3.1,at_least,4.1,,"),
            std::string::npos);
  std::ostringstream bounded;
  WriteSweepTable(bounded, plan, figures, {wide});
  // The sign is several bytes long but one character wide, so one space fewer stands before it and
  // the column stays aligned.
  EXPECT_NE(bounded.str().find("\n      1  0.5      -            \u22653.1"), std::string::npos)
      << bounded.str();
}

TEST(SweepTable, PlotsNameTheCellAndTheFigureAndLeaveGaps) {
  const SweepFigures figures = ChooseSweepFigures(std::nullopt, "passed");
  const SweepPlan line = PlanOf({"C20=10:40:4"});
  // Variant 2 has no row, which leaves the gap at y[2]; the others plot 1.1 plus their variant
  // number.
  const std::vector<SweepRow> rows{RowOf(figures, 0), RowOf(figures, 1), RowOf(figures, 3)};
  const SweepCurve curve = SweepCurveOf(line, figures, rows);
  EXPECT_EQ(curve.x, (std::vector<double>{10, 20, 30, 40}));
  EXPECT_EQ(curve.y[0], 1.1);
  EXPECT_TRUE(std::isnan(curve.y[2]));
  EXPECT_EQ(curve.y[3], 4.1);
  // The margins are 3% of the x span, 0.03 * 30 = 0.9, and 5% of the y span, 0.05 * 3 = 0.15.
  EXPECT_DOUBLE_EQ(curve.xRange.low, 10 - 0.9);
  EXPECT_DOUBLE_EQ(curve.yRange.high, 4.1 + 0.15);
  EXPECT_EQ(curve.xLabel, "C20: DIST of the source row to surface 1 (mm)");
  EXPECT_EQ(curve.yLabel, "passed");
  EXPECT_EQ(curve.title, "Weight counted in IXY (RAY_PASSED), against C20");
  EXPECT_EQ(curve.sheetX, 25) << "the sheet's own value";
  // A figure that is nowhere a number still gets a range to draw in.
  const SweepCurve empty =
      SweepCurveOf(line, ChooseSweepFigures(std::nullopt, "ratio"), {RowOf(figures, 0)});
  EXPECT_LT(empty.yRange.low, empty.yRange.high);

  const SweepPlan grid = PlanOf({"C20=10:40:4", "B20=-1:1:3"});
  // With three values of B20, variant v lands at [v / 3][v % 3]: 11 goes to [3][2], while [2][1]
  // belongs to variant 7, which has no row.
  const SweepMap map =
      SweepMapOf(grid, figures, {RowOf(figures, 0), RowOf(figures, 5), RowOf(figures, 11)});
  EXPECT_EQ(map.values[0][0], 1.1);
  EXPECT_EQ(map.values[1][2], 6.1);  // variant 5: the second value of C20, the third of B20
  EXPECT_EQ(map.values[3][2], 12.1);
  EXPECT_TRUE(std::isnan(map.values[2][1]));
  EXPECT_EQ(map.cellWidth, 10);
  EXPECT_EQ(map.cellHeight, 1);
  // Cells are centred on their values, so the ranges reach half a cell further: 10 - 10 / 2 = 5
  // and 1 + 1 / 2 = 1.5.
  EXPECT_EQ(map.xRange.low, 5);
  EXPECT_EQ(map.yRange.high, 1.5);
  EXPECT_EQ(map.colourRange.low, 1.1);
  EXPECT_EQ(map.colourRange.high, 12.1);
  EXPECT_EQ(map.yLabel, "B20: CURV of the source row, unused by its type");
  EXPECT_EQ(map.sheetX, 25);
  EXPECT_EQ(map.sheetY, 0);
}

}  // namespace
}  // namespace illumtrace::cli
