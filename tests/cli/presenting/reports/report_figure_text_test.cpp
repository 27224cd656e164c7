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
  report->IXY[23][20] = 3;
  report->IUV[10][20] = 1;
  report->IUV[30][20] = 1;
  return report;
}

TEST(WriteFiguresOfMerit, PrintsEachHistogramsFigures) {
  const auto report = SingleCellReport();
  std::ostringstream out;
  WriteFiguresOfMerit(out, *report);
  EXPECT_EQ(out.str(),
            "Figures of merit:\n"
            "  IXY    peak 3 in cell [23][20] at x 3.00, y 0.00 mm\n"
            "         centroid x 3.00, y 0.00 mm; rms radius 0.00 mm\n"
            "         FWHM x 1.00 mm, y 1.00 mm, through the peak cell\n"
            "         lit field (cells at or above half the peak): 1 cells\n"
            "         uniformity of the lit field: min/max 1.000, min/mean 1.000, CV 0.000\n"
            "  IUV    centroid u 0.0000, v 0.0000 rad; rms spread 0.1000 rad\n"
            "  IUV_P  no ray counted\n");
}

TEST(PositionFigureLines, FieldLitToTheEdgeGivesALowerBound) {
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 0.5;
  for (auto& column : report->IXY)
    for (double& cell : column) cell = 2;
  const std::vector<std::string> lines =
      PositionFigureLines(FiguresOfReport(*report).ixy, report->BIN_XY);
  EXPECT_EQ(lines[2], "FWHM x at least 20.500 mm, y at least 20.500 mm, through the peak cell");
}

TEST(QuantitiesOf, TotalsThenTheFiguresOfEachHistogram) {
  const auto report = SingleCellReport();
  const std::vector<ReportQuantity> quantities = QuantitiesOf(*report);
  ASSERT_EQ(quantities.size(), 25u);
  EXPECT_EQ(quantities[0].name, "total ray weight");
  EXPECT_TRUE(quantities[0].total);
  EXPECT_EQ(quantities[2].value, 0.5);
  EXPECT_FALSE(quantities[3].total);
  EXPECT_EQ(quantities[8].name, "IXY peak x (mm)");
  EXPECT_EQ(quantities[8].value, 3);
  EXPECT_EQ(quantities[21].name, "IUV rms spread (rad)");
  EXPECT_DOUBLE_EQ(quantities[21].value, 0.1);
  EXPECT_TRUE(std::isnan(quantities[24].value)) << "IUV_P holds no ray";
}

}  // namespace
}  // namespace illumtrace::cli
