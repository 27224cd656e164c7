#include "cli/presenting/reports/report_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace illumtrace::cli {
namespace {

std::unique_ptr<ResultReport> UniformSquare() {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 50;
  report->RAY_PASSED = 25;
  report->RAY_RATIO = 0.5;
  report->BIN_XY = 2;
  report->BIN_UV = 0.01;
  report->P_I = 19;
  report->P_J = 22;
  for (int a = 18; a <= 22; ++a)
    for (int b = 18; b <= 22; ++b) report->IXY[a][b] = 1;
  return report;
}

TEST(HeatMapFiguresOf, TitlesTotalsAndFiguresOfMerit) {
  const auto report = UniformSquare();
  const auto figures = HeatMapFiguresOf(*report, "runs/OUT_M.XLS", ScaleKind::kLinear);
  EXPECT_EQ(figures[0].title, "IXY: illuminance on the last surface, by landing position");
  EXPECT_EQ(figures[2].title, "IUV_P: rays landing in IXY cell [19][22], by direction");
  for (const HeatMapFigure& figure : figures) {
    EXPECT_EQ(figure.fileName, figure.map.name);
    EXPECT_EQ(figure.source, "report runs/OUT_M.XLS");
    ASSERT_EQ(figure.header.size(), 1u);
    EXPECT_EQ(figure.header[0], "total ray weight 50.000000, in IXY 25.000000, ratio 0.500000");
    EXPECT_EQ(figure.map.valueName, "ray weight per cell");
  }
  ASSERT_EQ(figures[0].notes.size(), 5u);
  EXPECT_EQ(figures[0].notes[0], "peak 1 in cell [18][18] at x -4.00, y -4.00 mm");
  EXPECT_EQ(figures[0].notes[2], "FWHM x 10.00 mm, y 10.00 mm, through the peak cell");
  EXPECT_EQ(figures[0].notes[4],
            "uniformity of the lit field: min/max 1.000, min/mean 1.000, CV 0.000");
  EXPECT_EQ(figures[1].notes, std::vector<std::string>{"no ray counted"});
  EXPECT_TRUE(ShowsNothing(figures[1].map.scale));
}

TEST(HeatMapFiguresOf, CutsThroughTheWatchedCellWithTheirWidths) {
  auto report = UniformSquare();
  report->IXY[22][22] = 3;  // the row P_J = 22 now peaks at x = 4 mm
  const auto figures = HeatMapFiguresOf(*report, "OUT_M.XLS", ScaleKind::kLinear);
  const HeatMapFigure& ixy = figures[0];
  ASSERT_TRUE(ixy.hasCuts);
  EXPECT_FALSE(figures[1].hasCuts);
  EXPECT_EQ(ixy.row.place, "row y = 4 mm");
  EXPECT_EQ(ixy.row.index, "P_J = 22");
  EXPECT_EQ(ixy.row.profile.values[22], 3);
  // Half of 3 is 1.5: crossed half way from the peak's centre (4 mm) to either
  // neighbour (1 at 2 mm, 0 at 6 mm) by linear interpolation.
  EXPECT_DOUBLE_EQ(ixy.row.fwhm.level, 1.5);
  EXPECT_DOUBLE_EQ(ixy.row.fwhm.low, 4 - 2 * 0.75);
  EXPECT_DOUBLE_EQ(ixy.row.fwhm.high, 4 + 2 * 0.5);
  EXPECT_EQ(ixy.row.width, "FWHM 2.50 mm");
  EXPECT_EQ(ixy.column.place, "column x = -2 mm");
  EXPECT_EQ(ixy.column.index, "P_I = 19");
  EXPECT_EQ(ixy.column.width, "FWHM 10.00 mm");
}

TEST(HeatMapFiguresOf, NoCutsWhenTheWatchedCellIsOffTheMap) {
  auto report = UniformSquare();
  report->P_I = 41;
  const auto figures = HeatMapFiguresOf(*report, "OUT_M.XLS", ScaleKind::kLog);
  EXPECT_FALSE(figures[0].hasCuts);
  EXPECT_FALSE(figures[0].map.marksWatchedCell);
  EXPECT_EQ(figures[0].notes.back(),
            "no profile cuts: the watched cell [41][22] lies outside the map");
  EXPECT_EQ(figures[0].map.scale.kind, ScaleKind::kLog);
}

TEST(HeatMapFiguresOf, AnEmptyCutHasNoWidth) {
  auto report = UniformSquare();
  report->P_J = 5;  // a row without light
  const auto figures = HeatMapFiguresOf(*report, "OUT_M.XLS", ScaleKind::kLinear);
  EXPECT_EQ(figures[0].row.width, "");
  EXPECT_TRUE(std::isnan(figures[0].row.fwhm.level));
}

}  // namespace
}  // namespace illumtrace::cli
