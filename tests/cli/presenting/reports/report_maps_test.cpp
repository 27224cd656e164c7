/*
 * Checks how a report becomes three heat map figures, in the order IXY, IUV, IUV_P, with titles,
 * notes, cuts and units. FiguresOfReport supplies the figures of merit, IrradianceScale turns them
 * into a factor and a name for the chosen units, and HeatMapFiguresOf applies these to IXY. Where
 * a unit or a cut cannot be had, the result falls back or is left out instead of failing.
 */
#include "cli/presenting/reports/report_maps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace illumtrace::cli {
namespace {

// 1 in the cells 18 to 22 each way, 2 mm cells: a flat field 10 mm square.
std::unique_ptr<ResultReport> UniformSquare() {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 50;
  report->RAY_PASSED = 25;
  report->RAY_RATIO = 0.5;
  report->BIN_XY = 2;
  report->BIN_UV = 0.01;
  report->P_I = 19;
  report->P_J = 22;
  // 25 cells of 1 make up the passed weight of 25, and they reach from -5 to 5 mm, as cell 18 is
  // centred on -4 mm and is 2 mm wide.
  for (int a = 18; a <= 22; ++a)
    for (int b = 18; b <= 22; ++b) report->IXY[a][b] = 1;
  return report;
}

TEST(HeatMapFiguresOf, TitlesTotalsAndFiguresOfMerit) {
  const auto report = UniformSquare();
  const auto figures =
      HeatMapFiguresOf(*report, FiguresOfReport(*report), "runs/OUT_M.XLS", ScaleKind::kLinear);
  EXPECT_EQ(figures[0].title, "IXY: illuminance on the last surface, by landing position");
  // The title names the watched cell, P_I before P_J.
  EXPECT_EQ(figures[2].title, "IUV_P: rays landing in IXY cell [19][22], by direction");
  for (const HeatMapFigure& figure : figures) {
    EXPECT_EQ(figure.fileName, figure.map.name);
    EXPECT_EQ(figure.source, "report runs/OUT_M.XLS");
    ASSERT_EQ(figure.header.size(), 1u);
    EXPECT_EQ(figure.header[0], "total ray weight 50.000000, in IXY 25.000000, ratio 0.500000");
    EXPECT_EQ(figure.map.valueName, "ray weight per cell");
  }
  EXPECT_FALSE(figures[0].target);
  ASSERT_GE(figures[0].notes.size(), 4u);
  EXPECT_EQ(figures[0].notes[0], "The lit field: edges where band means cross half its plateau 1:");
  EXPECT_EQ(figures[0].notes[1],
            "   field.width_mm 10.00 mm  field.height_mm 10.00 mm  field.centre_x_mm 0.00 mm");
  EXPECT_EQ(figures[1].notes, (std::vector<std::string>{"IUV, the directions of every counted ray:",
                                                        "  no ray counted"}));
  EXPECT_TRUE(ShowsNothing(figures[1].map.scale));
}

TEST(HeatMapFiguresOf, CutsAreTheFieldsBandMeansWithItsWidths) {
  auto report = UniformSquare();
  report->IXY[20][20] = 3;  // a hot cell in the band
  const auto figures =
      HeatMapFiguresOf(*report, FiguresOfReport(*report), "OUT_M.XLS", ScaleKind::kLinear);
  const HeatMapFigure& ixy = figures[0];
  ASSERT_TRUE(ixy.hasCuts);
  EXPECT_FALSE(figures[1].hasCuts);
  // The place gives the centres of the outer rows, 19 and 21, not the edges of the band.
  EXPECT_EQ(ixy.row.place, "y = -2 to 2 mm");
  EXPECT_EQ(ixy.row.band, "mean of rows 19 to 21");
  // Column 20 holds 1, 3 and 1 in the band, so its mean is 5 / 3.
  EXPECT_DOUBLE_EQ(ixy.row.profile.values[20], 5.0 / 3);
  // Half the plateau of 1: the hot cell does not raise it, as half of the highest mean would be
  // 0.83. The edges therefore stay at -5 and 5 mm.
  EXPECT_DOUBLE_EQ(ixy.row.level, 0.5);
  EXPECT_DOUBLE_EQ(ixy.row.low, -5);
  EXPECT_DOUBLE_EQ(ixy.row.high, 5);
  EXPECT_EQ(ixy.row.width, "field 10.00 mm");
  EXPECT_EQ(ixy.column.place, "x = -2 to 2 mm");
  EXPECT_EQ(ixy.column.band, "mean of columns 19 to 21");
  EXPECT_EQ(ixy.column.width, "field 10.00 mm");
}

TEST(HeatMapFiguresOf, UnitsScaleTheMapAndItsCutsAndTheTargetIsOutlined) {
  const auto report = UniformSquare();
  const ReportFigures merit = FiguresOfReport(*report, Rectangle{10, 10, 0, 0});
  const MapScale share = IrradianceScale(*report, merit, MapUnits::kShare);
  // One over the cell area of 4 square mm times the total weight of 50, so a cell of 1 becomes 1 /
  // 200.
  EXPECT_DOUBLE_EQ(share.factor, 1.0 / (4 * 50));
  EXPECT_EQ(share.valueName, "share of launched weight per mm\xc2\xb2");
  const auto figures = HeatMapFiguresOf(*report, merit, "OUT_M.XLS", ScaleKind::kLinear, share);
  const HeatMapFigure& ixy = figures[0];
  EXPECT_DOUBLE_EQ(ixy.map.histogram.cells[20][20], 1.0 / 200);
  EXPECT_DOUBLE_EQ(ixy.map.scale.high, 1.0 / 200);
  // The cut's level must take the same factor as the cells, or its line would no longer meet the
  // profile at the field's edges.
  EXPECT_DOUBLE_EQ(ixy.row.level, 0.5 / 200);
  EXPECT_EQ(ixy.map.valueName, share.valueName);
  EXPECT_EQ(figures[1].map.valueName, "ray weight per cell") << "IUV keeps its cells";
  ASSERT_TRUE(ixy.target);
  EXPECT_EQ(ixy.target->width, 10);
  EXPECT_EQ(ixy.notes[0], "On the target, 10 x 10 mm at x 0, y 0 mm (25 cells wholly on it):");

  const MapScale relative = IrradianceScale(*report, merit, MapUnits::kRelative);
  EXPECT_DOUBLE_EQ(relative.factor, 1) << "the mean cell on the target is 1";
  EXPECT_EQ(relative.valueName, "irradiance / its mean on the target");
  // With no target given, the mean of the lit field takes its place.
  EXPECT_EQ(IrradianceScale(*report, FiguresOfReport(*report), MapUnits::kRelative).valueName,
            "irradiance / its mean on the lit field");
  EXPECT_EQ(IrradianceScale(*report, merit, MapUnits::kReport).factor, 1);
}

TEST(HeatMapFiguresOf, UnitsThatCannotBeHadFallBackToTheReportsValues) {
  auto report = UniformSquare();
  report->RAY_TOTAL = 0;
  // The target starts at x 28 mm, far outside the field's edge at 5 mm, so no light falls on it.
  const ReportFigures dark = FiguresOfReport(*report, Rectangle{4, 4, 30, 0});
  const MapScale share = IrradianceScale(*report, dark, MapUnits::kShare);
  // A factor of 1 leaves the cells as they are, and the note tells the reader why the units asked
  // for are not shown.
  EXPECT_EQ(share.factor, 1);
  EXPECT_EQ(share.note, "IXY in the report's values: no launched weight to share");
  EXPECT_EQ(IrradianceScale(*report, dark, MapUnits::kRelative).note,
            "IXY in the report's values: no light on the target");
}

TEST(HeatMapFiguresOf, AnEmptyMapHasNoCuts) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 1;
  const auto figures =
      HeatMapFiguresOf(*report, FiguresOfReport(*report), "OUT_M.XLS", ScaleKind::kLog);
  EXPECT_FALSE(figures[0].hasCuts);
  EXPECT_EQ(figures[0].notes[1], "  no ray counted");
  // The scale asked for is kept even when no cell is lit.
  EXPECT_EQ(figures[0].map.scale.kind, ScaleKind::kLog);
}

}  // namespace
}  // namespace illumtrace::cli
