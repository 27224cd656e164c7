/*
 * Fills small reports by hand and compares the text and the list of quantities made from their
 * figures of merit. FiguresOfReport computes the figures, with a target rectangle or without one;
 * WriteFiguresOfMerit, FigureValueText and QuantitiesOf then present them together with the
 * report. The lit cells are placed so that the expected values can be worked out on paper.
 */
#include "cli/presenting/reports/report_figure_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "cli/presenting/reports/report_presentation.h"

namespace illumtrace::cli {
namespace {

// One lit cell in IXY, 3 mm right of the axis; IUV spread over two cells.
std::unique_ptr<ResultReport> SingleCellReport() {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 6;
  report->RAY_PASSED = 3;
  report->RAY_RATIO = 0.5;
  report->BIN_XY = 1;
  report->BIN_UV = 0.01;
  report->P_I = 20;
  report->P_J = 20;
  // Index 20 is the axis and a cell is 1 mm wide, so column 23 has its centre at x = 3 mm and
  // covers 2.5 to 3.5 mm.
  report->IXY[23][20] = 3;
  // Two equal cells at (10 - 20) x 0.01 = -0.1 and (30 - 20) x 0.01 = +0.1 rad: the centroid is 0
  // and the rms spread 0.1. IUV_P is left unfilled, for the case of no ray counted.
  report->IUV[10][20] = 1;
  report->IUV[30][20] = 1;
  return report;
}

TEST(WriteFiguresOfMerit, ListsEveryFigureByKeyUnderItsHeading) {
  const auto report = SingleCellReport();
  std::ostringstream out;
  // The target covers x 2 to 4 and y -1 to 1 mm, so the lit cell lies wholly on it. The efficiency
  // is 3 / 6 and the mean irradiance 3 / 4 mm² = 0.75. Each ninth is 2/3 mm wide: the centre one
  // is lit all over, an edge one on a quarter of its area, a corner one on a sixteenth. This gives
  // 0.250 for edge to centre and 0.0625, shown as 0.063, for corner to centre.
  WriteFiguresOfMerit(out, *report, FiguresOfReport(*report, Rectangle{2, 2, 3, 0}));
  EXPECT_EQ(out.str(),
            "Figures of merit (keys as --figure and --json name them):\n"
            "  On the target, 2 x 2 mm at x 3, y 0 mm (1 cell wholly on it):\n"
            "    target.efficiency          0.500          share of launched weight on target\n"
            "    target.share_of_passed     1.000          share of IXY's weight on target\n"
            "    target.spill               0.000          share of IXY's weight off target\n"
            "    target.irradiance_mean     0.75 1/mm\xc2\xb2     weight per mm\xc2\xb2 on target\n"
            "    target.nine_point.min_max  0.063          min / max of the nine ninths\n"
            "    target.nine_point.min_mean 0.250          min / mean of the nine ninths\n"
            "    target.corner_centre       0.063          mean corner ninth / centre ninth\n"
            "    target.edge_centre         0.250          mean edge ninth / centre ninth\n"
            "    target.cells.min_max       1.000          min / max of cells on target\n"
            "    target.cells.min_mean      1.000          min / mean of cells on target\n"
            "    target.cells.cv            0.000          CV of cells on target\n"
            "    target.peak_mean           1.000          peak / mean of cells on target\n"
            "  The lit field: edges where band means cross half its plateau 3:\n"
            "    field.width_mm             1.00 mm        field width at half plateau\n"
            "    field.height_mm            1.00 mm        field height at half plateau\n"
            "    field.centre_x_mm          3.00 mm        field centre x\n"
            "    field.centre_y_mm          0.00 mm        field centre y\n"
            "    field.uniformity.min_max   -              min / max, central part of field\n"
            "    field.uniformity.min_mean  -              min / mean, central part of field\n"
            "    field.uniformity.cv        -              CV, central part of field\n"
            "  IXY, the light on the last surface:\n"
            "    ixy.peak                   3              peak cell value\n"
            "    ixy.peak_x_mm              3.00 mm        peak cell centre x\n"
            "    ixy.peak_y_mm              0.00 mm        peak cell centre y\n"
            "    ixy.centroid_x_mm          3.00 mm        weighted centroid x\n"
            "    ixy.centroid_y_mm          0.00 mm        weighted centroid y\n"
            "    ixy.rms_radius_mm          0.00 mm        rms radius about the centroid\n"
            "  IUV, the directions of every counted ray:\n"
            "    iuv.centroid_u_rad         0.0000 rad     weighted centroid of u\n"
            "    iuv.centroid_v_rad         0.0000 rad     weighted centroid of v\n"
            "    iuv.rms_spread_rad         0.1000 rad     rms spread of the angles\n"
            "  IUV_P, the directions of the rays in IXY cell [20][20]:\n"
            "    no ray counted\n");
}

TEST(FigureValueText, WidthsOpenToTheEdgeAreLowerBounds) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 0.5;
  // With every cell lit alike, no band falls to half the plateau before the map ends. The width is
  // then the whole map, 41 cells x 0.5 mm = 20.5 mm, and can only be a lower bound.
  for (auto& column : report->IXY)
    for (double& cell : column) cell = 2;
  const ReportFigures figures = FiguresOfReport(*report);
  EXPECT_EQ(FigureValueText(*FindMeritFigure("field.width_mm"), figures, *report),
            "at least 20.500 mm");
  // No rectangle was passed to FiguresOfReport, so the target's figures have no value and show as
  // a dash.
  EXPECT_EQ(FigureValueText(*FindMeritFigure("target.efficiency"), figures, *report), "-");
}

TEST(QuantitiesOf, SettingsThenEveryFigureThereIs) {
  const auto report = SingleCellReport();
  const std::vector<ReportQuantity> plain = QuantitiesOf(*report, FiguresOfReport(*report));
  EXPECT_EQ(plain[0].name, "BIN_XY (mm)");
  EXPECT_EQ(plain[4].name, "total");
  // Entry 6 is the ratio set by hand in the report. Entries 0 to 3 are settings, and the figures
  // start at entry 4 with the total.
  EXPECT_EQ(plain[6].value, 0.5);
  EXPECT_EQ(plain[7].name, "field.width_mm");
  EXPECT_TRUE(std::isnan(plain.back().value)) << "IUV_P holds no ray";
  const std::vector<ReportQuantity> onTarget =
      QuantitiesOf(*report, FiguresOfReport(*report, Rectangle{2, 2, 3, 0}));
  // The four settings are not among the merit figures and are added to their count. With a target
  // its figures move in at entry 7, where the field's width stood without one.
  EXPECT_EQ(onTarget.size(), 4 + MeritFiguresFor(true).size());
  EXPECT_EQ(onTarget[7].name, "target.efficiency");
  // The lit cell lies well inside the map, so both edges of the field are found and no value is a
  // mere bound.
  for (const ReportQuantity& quantity : onTarget) EXPECT_FALSE(quantity.atLeast) << quantity.name;

  // Lit to the map's edges, the field's width and height are only bounds.
  for (auto& column : report->IXY)
    for (double& cell : column) cell = 1;
  // The figures must be computed anew here, since the earlier lists were made before the cells
  // changed.
  for (const ReportQuantity& quantity : QuantitiesOf(*report, FiguresOfReport(*report)))
    EXPECT_EQ(quantity.atLeast,
              quantity.name == "field.width_mm" || quantity.name == "field.height_mm")
        << quantity.name;
}

}  // namespace
}  // namespace illumtrace::cli
