/*
 * Works out the curves of a convergence study whose ratios come from a formula instead of traced
 * rays, so that the limit is known beforehand. The sheet text is read and planned at three levels,
 * each planned variant gets a made-up ratio, and ConvergeFigure condenses these into the one
 * figure that ConvergenceCurvesOf turns into lines, ranges and an estimate.
 */
#include "cli/presenting/converge/convergence_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "cli/cli_test_support.h"
#include "cli/reading/sheets/sheet_reading.h"

namespace illumtrace::cli {
namespace {

// The curves against the rays traced, all axes first, each axis alone on as
// many levels as it reached, and the estimate within the figure's range.
TEST(ConvergenceCurves, PlotEachLevelAgainstItsRaysWithTheEstimate) {
  const std::string sheet = testing::SheetText({{{2, 2}, "0.2"},
                                                {{3, 2}, "1.2"},
                                                {{4, 2}, "100"},
                                                {{5, 2}, "50"},
                                                {{6, 2}, "1"},
                                                {{7, 2}, "2"},
                                                {{8, 2}, "4"},
                                                {{9, 2}, "2"},
                                                {{14, 1}, "0"},
                                                {{15, 1}, "1"}});
  const SheetReading reading = ReadSheetFromBytes(sheet);
  const ConvergencePlan plan = PlanConvergence(sheet, *reading.model, 3);
  std::vector<ReportFigures> variants(plan.variants.size());
  // The made-up ratio misses 0.9 by an error that halves when SRC_NZ doubles: 2 gives 0.85, 4
  // gives 0.875, 8 gives 0.8875. That is why the estimate below can be held to 0.9 within 1e-12.
  for (size_t i = 0; i < variants.size(); ++i)
    variants[i].ratio = 0.9 - 0.1 / plan.variants[i].sampled.sampling.SRC_NZ;
  // The study keeps a pointer to the plan, so the plan must outlive it.
  ConvergenceStudy study{"sheet.txt", std::nullopt, &plan, 3, 0.01, {}, {}};
  const MeritFigure& ratio = *FindMeritFigure("ratio");
  study.figures.push_back(ConvergeFigure(plan, 3, variants, ratio));
  const ConvergenceCurves curves = ConvergenceCurvesOf(study, study.figures.front());
  ASSERT_EQ(curves.lines.size(), 4u);
  EXPECT_EQ(curves.lines[0].name, "all axes");
  EXPECT_EQ(curves.lines[0].x.size(), 3u);
  EXPECT_EQ(curves.lines[3].name, "fan");
  EXPECT_EQ(curves.lines[3].x.size(), 2u);  // the fan stops below its cap
  EXPECT_DOUBLE_EQ(curves.lines[0].x[0], std::log10(plan.variants[0].sampled.sampling.rays));
  EXPECT_NEAR(curves.estimate, 0.9, 1e-12);
  EXPECT_GT(curves.yRange.high, curves.estimate);
  EXPECT_LT(curves.yRange.low, curves.lines[0].y[0]);
  EXPECT_GT(curves.xRange.high, curves.lines[0].x[2]);
  EXPECT_EQ(curves.yLabel, "ratio");
}

}  // namespace
}  // namespace illumtrace::cli
