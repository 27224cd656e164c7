// The variants converge plans for a sheet, and how it puts each axis's
// extrapolation together into the estimate of the converged figure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/reading/converge/convergence_plan.h"
#include "cli/reading/converge/figure_convergence.h"
#include "cli/reading/sheets/sheet_reading.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

using testing::Cell;
using testing::SheetText;

// The sampling cells as the reader finds them (C5, C6, C9, C10), and a plane.
std::string SheetOf(const std::string& dens, const std::string& nth, const std::string& nphi,
                    const std::string& nz) {
  return SheetText({{{2, 2}, "0.2"},
                    {{3, 2}, "1.2"},
                    {{4, 2}, dens},
                    {{5, 2}, nth},
                    {{6, 2}, "1"},
                    {{7, 2}, "2"},
                    {{8, 2}, nphi},
                    {{9, 2}, nz},
                    {{10, 2}, "1"},
                    {{11, 2}, "0.05"},
                    {{12, 2}, "20"},
                    {{12, 3}, "20"},
                    {{14, 1}, "1"},
                    {{15, 1}, "1"},
                    {{19, 2}, "10"},
                    {{19, 8}, "1"},
                    {{20, 5}, "1"},
                    {{20, 8}, "1"}});
}

ConvergencePlan PlanOf(const std::string& sheet, int levels) {
  const SheetReading reading = ReadSheetFromBytes(sheet);
  return PlanConvergence(sheet, *reading.model, levels);
}

TEST(PlanConvergence, RefinesEachAxisAloneAndAllTogetherOnlyInTheirCells) {
  const std::string sheet = SheetOf("40", "4", "6", "3");
  const ConvergencePlan plan = PlanOf(sheet, 3);
  struct Expected {
    const char* stem;
    int nz, nphi, nth, dens;
  };
  const Expected expected[] = {
      {"level-0", 3, 6, 4, 40},           {"level-1-all", 6, 12, 6, 57},
      {"level-1-SRC_NZ", 6, 6, 4, 40},    {"level-1-SRC_NPHI", 3, 12, 4, 40},
      {"level-1-fan", 3, 6, 6, 57},       {"level-2-all", 12, 24, 8, 80},
      {"level-2-SRC_NZ", 12, 6, 4, 40},   {"level-2-SRC_NPHI", 3, 24, 4, 40},
      {"level-2-fan", 3, 6, 8, 80},
  };
  ASSERT_EQ(plan.variants.size(), std::size(expected));
  for (size_t i = 0; i < plan.variants.size(); ++i) {
    const ConvergenceVariant& variant = plan.variants[i];
    const Expected& e = expected[i];
    EXPECT_EQ(variant.Stem(), e.stem);
    EXPECT_EQ(variant.sampled.sheet,
              SheetOf(std::to_string(e.dens), std::to_string(e.nth), std::to_string(e.nphi),
                      std::to_string(e.nz)))
        << e.stem;
    EXPECT_EQ(variant.sampled.sampling.SRC_NZ, e.nz) << e.stem;
    EXPECT_EQ(variant.sampled.sampling.FAN_DENS, e.dens) << e.stem;
  }
  EXPECT_TRUE(plan.Notes().empty());
  EXPECT_EQ(plan.LevelsWithin(0), 0);
  EXPECT_EQ(plan.LevelsWithin(4), 1);
  EXPECT_EQ(plan.LevelsWithin(5), 2);
  EXPECT_EQ(plan.LevelsWithin(9), 3);
}

TEST(PlanConvergence, HoldsTheFanBelowItsCapAndSaysSo) {
  // About 4000 directions: one level finer stays below 10000, two do not.
  const ConvergencePlan belowCap = PlanOf(SheetOf("100", "50", "4", "2"), 3);
  EXPECT_EQ(belowCap.finest[static_cast<size_t>(SamplingAxis::kFan)], 1);
  EXPECT_EQ(belowCap.Find(2, SamplingAxis::kFan), nullptr);
  const Sampling& finest = belowCap.Find(2, std::nullopt)->sampled.sampling;
  EXPECT_EQ(finest.SRC_NZ, 8);
  EXPECT_EQ(finest.FAN_NTH, 71);
  EXPECT_FALSE(finest.fanSaturated);
  ASSERT_EQ(belowCap.Notes().size(), 1u);
  EXPECT_NE(belowCap.Notes()[0].find("the fan stops at level 1"), std::string::npos);
  // A sheet whose own fan is cut short is not refined along the fan at all.
  const ConvergencePlan cutShort = PlanOf(SheetOf("1000", "50", "4", "2"), 2);
  EXPECT_EQ(cutShort.variants.size(), 4u);
  EXPECT_NE(cutShort.Notes()[0].find("cut short at 10000"), std::string::npos);
}

TEST(PlanConvergence, RefusesASheetThatLaunchesNothing) {
  for (const char* nz : {"0", "-2"})
    EXPECT_THROW(PlanOf(SheetOf("40", "4", "6", nz), 3), CommandError) << nz;
  EXPECT_THROW(PlanOf(SheetOf("0", "4", "6", "2"), 3), CommandError);
  EXPECT_THROW(PlanOf(SheetOf("40", "4", "6", "1500000000"), 3), CommandError);
}

TEST(ConvergeFigure, AddsEachAxisTailToTheFinestTraceAndNamesTheLargest) {
  // A figure whose error is a sum of first-order terms, one for each axis:
  // each axis's tail is then exact, and so is the estimate.
  const ConvergencePlan plan = PlanOf(SheetOf("40", "4", "6", "3"), 3);
  const double converged = 0.8;
  const double along = -0.3, around = 0.12, fan = -2.5;
  std::vector<ReportFigures> variants;
  for (const ConvergenceVariant& variant : plan.variants) {
    const Sampling& s = variant.sampled.sampling;
    ReportFigures figures;
    figures.ratio = converged + along / s.SRC_NZ + around / s.SRC_NPHI + fan / s.FAN_N;
    variants.push_back(figures);
  }
  const MeritFigure& ratio = *FindMeritFigure("ratio");
  const FigureConvergence result = ConvergeFigure(plan, 3, variants, ratio);
  const Sampling& sheet = plan.variants.front().sampled.sampling;
  EXPECT_NEAR(result.estimate, converged, 1e-12);
  EXPECT_NEAR(result.error, along / 3 + around / 6 + fan / sheet.FAN_N, 1e-12);
  ASSERT_EQ(result.axes.size(), 3u);
  EXPECT_NEAR(result.axes[0].error, along / 3, 1e-12);
  EXPECT_NEAR(result.axes[1].error, around / 6, 1e-12);
  ASSERT_TRUE(result.dominant);
  EXPECT_EQ(*result.dominant, SamplingAxis::kAlong);
  ASSERT_TRUE(result.order);
  EXPECT_NEAR(*result.order, 1, 1e-6);
  EXPECT_NEAR(result.RelativeError(), std::abs(result.error) / converged, 1e-12);

  // Two levels: each tail from one change at order 1, still exact here.
  const FigureConvergence two = ConvergeFigure(plan, 2, variants, ratio);
  EXPECT_NEAR(two.estimate, converged, 1e-12);
  EXPECT_FALSE(two.order);
  EXPECT_EQ(two.values.size(), 2u);

  // A figure of no light at one level has no estimate and no dominant axis.
  variants[2].ratio = NAN;
  const FigureConvergence gap = ConvergeFigure(plan, 3, variants, ratio);
  EXPECT_TRUE(std::isnan(gap.estimate));
  EXPECT_FALSE(gap.dominant);
}

}  // namespace
}  // namespace illumtrace::cli
