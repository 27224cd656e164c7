/*
 * Covers the comparison of two reports, from the histograms to the captions and notes of the
 * figures. SubtractReports fills a third report with B - A, DifferenceMapsOf turns it into maps
 * and DifferenceFiguresOf adds notes on where the two reports do not match. NormaliseHistograms
 * changes a report in place, and FirstDifferentLine compares the raw texts.
 */
#include "cli/presenting/reports/report_comparison.h"

#include <gtest/gtest.h>

#include <memory>

#include "cli/reading/reports/report_difference.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

TEST(SubtractReports, TakesBMinusAInEveryCell) {
  auto a = std::make_unique<ResultReport>();
  auto b = std::make_unique<ResultReport>();
  a->RAY_TOTAL = 10;
  b->RAY_TOTAL = 12;
  a->BIN_XY = 0.5;
  b->BIN_XY = 1;
  a->P_I = 3;
  a->IXY[1][2] = 5;
  b->IXY[1][2] = 2;
  b->IUV[4][5] = 7;
  a->IUV_P[40][40] = 1;
  auto difference = std::make_unique<ResultReport>();
  SubtractReports(*a, *b, *difference);
  EXPECT_EQ(difference->RAY_TOTAL, 2);
  EXPECT_EQ(difference->BIN_XY, 0.5) << "A's axes";
  EXPECT_EQ(difference->P_I, 3);
  EXPECT_EQ(difference->IXY[1][2], -3);
  EXPECT_EQ(difference->IUV[4][5], 7);
  EXPECT_EQ(difference->IUV_P[40][40], -1);

  const auto maps = DifferenceMapsOf(*difference, false);
  EXPECT_EQ(maps[0].scale.kind, ScaleKind::kDiverging);
  // The scale reaches the largest size of a difference whatever its sign: the one changed IXY cell
  // holds 2 - 5 = -3, which gives 3.
  EXPECT_EQ(maps[0].scale.high, 3);
  EXPECT_EQ(maps[0].caption,
            "difference B - A; illuminance on the last surface, by landing position");
  EXPECT_EQ(maps[0].valueName, "B - A, ray weight per cell");
  EXPECT_FALSE(maps[0].marksWatchedCell) << "the reports watch different cells";
  EXPECT_TRUE(DifferenceMapsOf(*difference, true)[0].marksWatchedCell);

  const auto figures = DifferenceFiguresOf(maps, *a, "a.XLS", *b, "b.XLS");
  EXPECT_EQ(figures[0].fileName, "IXY-diff");
  EXPECT_EQ(figures[0].source, "A a.XLS, B b.XLS");
  EXPECT_EQ(figures[0].header.size(), 2u);
  EXPECT_FALSE(figures[0].hasCuts);
  ASSERT_EQ(figures[0].notes.size(), 1u);
  EXPECT_EQ(figures[0].notes[0],
            "the cell sizes differ (A 0.5, B 1 mm): cells are subtracted by number, on the axes "
            "of A");
  // Index 2 is IUV_P, the map that depends on the watched cell, so its notes carry this warning
  // while IXY above has just the one on cell sizes.
  EXPECT_EQ(figures[2].notes.back(), "the watched cells differ: A [3][0], B [0][0]");
}

TEST(NormaliseHistograms, EachReportRelativeToItsTotalOrItsTargetMean) {
  auto report = std::make_unique<ResultReport>();
  report->RAY_TOTAL = 8;
  report->BIN_XY = 2;
  report->IXY[20][20] = 4;  // 4 on the 2 x 2 mm target: a mean cell of 4
  report->IXY[30][20] = 2;
  report->IUV[1][1] = 6;
  const ReportFigures figures = FiguresOfReport(*report, Rectangle{2, 2, 0, 0});

  // Works on a copy, since the later cases need the unscaled cells.
  auto byTotal = std::make_unique<ResultReport>(*report);
  NormaliseHistograms(*byTotal, Normalisation::kTotal, figures, "A");
  // By the total of 8: 4 / 8 = 0.5 here and 6 / 8 = 0.75 in IUV.
  EXPECT_EQ(byTotal->IXY[20][20], 0.5);
  EXPECT_EQ(byTotal->IUV[1][1], 0.75);
  auto byTarget = std::make_unique<ResultReport>(*report);
  NormaliseHistograms(*byTarget, Normalisation::kTarget, figures, "A");
  // By the target's mean cell of 4: 4 / 4 = 1, and 2 / 4 = 0.5 for the cell off the target.
  EXPECT_EQ(byTarget->IXY[20][20], 1);
  EXPECT_EQ(byTarget->IXY[30][20], 0.5);
  EXPECT_EQ(byTarget->IUV[1][1], 0.75) << "IUV has no target: by the total";

  // This target covers cell [25][25], which is dark, so there is no mean to divide by.
  const ReportFigures dark = FiguresOfReport(*report, Rectangle{2, 2, 10, 10});
  EXPECT_THROW(NormaliseHistograms(*report, Normalisation::kTarget, dark, "A"), CommandError);
  // The figures still date from a total of 8, so the refusal must come from the report's own
  // total.
  report->RAY_TOTAL = 0;
  EXPECT_THROW(NormaliseHistograms(*report, Normalisation::kTotal, figures, "A"), CommandError);

  const auto maps = DifferenceMapsOf(*byTarget, true, Normalisation::kTarget);
  EXPECT_EQ(maps[0].valueName, "B - A, irradiance / each one's mean on the target");
  EXPECT_EQ(maps[1].valueName, "B - A, share of each one's launched weight per cell");
}

TEST(FirstDifferentLine, CountsLinesFromOne) {
  EXPECT_EQ(FirstDifferentLine("a\nb\nc\n", "a\nb\nc\n"), std::nullopt);
  EXPECT_EQ(FirstDifferentLine("a\nb\nc\n", "a\nB\nc\n"), 2);
  EXPECT_EQ(FirstDifferentLine("a\r\nb\r\n", "a\nb\n"), 1) << "line ends count";
  EXPECT_EQ(FirstDifferentLine("a\nb\n", "a\nb\nc\n"), 3) << "one is longer";
}

}  // namespace
}  // namespace illumtrace::cli
