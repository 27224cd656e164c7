/*
 * Checks the way from a cell's value to its colour and to the ticks of the colour bar.
 * ColourScaleOf derives the low and high ends from the cells, ScaleFraction places a value between
 * them, and ScaleColour turns that fraction into a colour. Each step is tried on the linear, log
 * and diverging kinds, with values that are not finite, out of range or close to the limits of a
 * double.
 */
#include "cli/presenting/pictures/colour_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace illumtrace::cli {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Cells {
  double values[kCells][kCells] = {};
  Histogram Of() const {
    return {values, 1.0};
  }
};

TEST(ColourScaleOf, SpansTheFiniteCellsOnEachKind) {
  Cells cells;
  cells.values[1][2] = 0.5;
  cells.values[3][4] = 50;
  cells.values[5][6] = -80;
  cells.values[7][8] = kNaN;
  struct Case {
    ScaleKind kind;
    double low;
    double high;
  };
  // The same cells give three spans. Linear starts at 0 despite the -80 and ends at the largest
  // value, 50. Log starts at the smallest positive value, 0.5. Diverging takes the largest
  // magnitude, 80, on both sides so that 0 stays in the middle. The NaN cell affects none of them.
  for (const Case& c : {Case{ScaleKind::kLinear, 0, 50}, Case{ScaleKind::kLog, 0.5, 50},
                        Case{ScaleKind::kDiverging, -80, 80}}) {
    const ColourScale scale = ColourScaleOf(cells.Of(), c.kind);
    EXPECT_EQ(scale.low, c.low);
    EXPECT_EQ(scale.high, c.high);
    EXPECT_FALSE(ShowsNothing(scale));
  }
  EXPECT_TRUE(ShowsNothing(ColourScaleOf(Cells().Of(), ScaleKind::kLinear)));
  EXPECT_TRUE(ShowsNothing(ColourScaleOf(Cells().Of(), ScaleKind::kDiverging)));
}

TEST(ScaleFraction, PlacesValuesAndLeavesTheBackgroundBlank) {
  const ColourScale linear{ScaleKind::kLinear, 0, 8};
  const ColourScale log{ScaleKind::kLog, 0.01, 100};
  const ColourScale diverging{ScaleKind::kDiverging, -4, 4};
  // Scales whose span overflows a double.
  const ColourScale hugeLog{ScaleKind::kLog, 1e-6, 1e308};
  // High minus low would be 2e308, more than a double can hold. On the log scale above, the ratio
  // 1e314 is too large as well, yet 1e151 must come out half way: 157 of 314 decades.
  const ColourScale hugeDiverging{ScaleKind::kDiverging, -1e308, 1e308};
  struct Case {
    const ColourScale& scale;
    double value;
    std::optional<double> fraction;
  };
  // An empty fraction means a blank cell, unlike 0.0, which is the foot of the scale. NaN is 0.0
  // on the linear scale but blank on the other two, and on the log scale 0 is blank while 0.001,
  // below the low end, is held at 0.0.
  const Case cases[] = {
      {linear, 2, 0.25},       {linear, 0, 0.0},
      {linear, -3, 0.0},       {linear, kNaN, 0.0},
      {linear, 9, 1.0},        {log, 1, 0.5},
      {log, 100, 1.0},         {log, 0.001, 0.0},
      {log, 0, std::nullopt},  {log, kNaN, std::nullopt},
      {diverging, 0, 0.5},     {diverging, -4, 0.0},
      {diverging, 2, 0.75},    {diverging, kNaN, std::nullopt},
      {hugeLog, 1e308, 1.0},   {hugeLog, 1e151, 0.5},
      {hugeDiverging, 0, 0.5}, {hugeDiverging, 1e308, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<double> fraction = ScaleFraction(c.scale, c.value);
    ASSERT_EQ(fraction.has_value(), c.fraction.has_value());
    if (fraction) {
      EXPECT_NEAR(*fraction, *c.fraction, 1e-12);
    }
  }
  // Equal ends leave no span to divide by, so the single value counts as the top.
  EXPECT_EQ(ScaleFraction({ScaleKind::kLog, 3, 3}, 3), 1.0) << "one value throughout";
  // Fractions run from 0 to 1 but DivergingColour takes -1 to 1, so the middle 0.5 becomes 0.
  EXPECT_EQ(ScaleColour(diverging, 0.5), DivergingColour(0));
  EXPECT_EQ(ScaleColour(log, 0.5), SequentialColour(0.5));
}

TEST(ScaleTicks, RoundValuesAndPowersOfTen) {
  // The count is a target, not a limit: asking for 6 gives seven ticks here.
  EXPECT_EQ(ScaleTicks({ScaleKind::kLinear, 0, 685}, 6),
            (std::vector<double>{0, 100, 200, 300, 400, 500, 600}));
  EXPECT_EQ(ScaleTicks({ScaleKind::kDiverging, -30, 30}, 6),
            (std::vector<double>{-30, -20, -10, 0, 10, 20, 30}));
  EXPECT_EQ(ScaleTicks({ScaleKind::kLog, 0.05, 700}, 6), (std::vector<double>{0.1, 1, 10, 100}));
  // Over many decades, every second power.
  EXPECT_EQ(ScaleTicks({ScaleKind::kLog, 1e-6, 1e3}, 6).size(), 5u);
  // Within about a decade: 1, 2 and 5 times the powers.
  EXPECT_EQ(ScaleTicks({ScaleKind::kLog, 1.5, 30}, 6), (std::vector<double>{2, 5, 10, 20}));
  // No round value lies in a span of one point, so the value itself is the tick.
  EXPECT_EQ(ScaleTicks({ScaleKind::kLog, 3, 3}, 6), std::vector<double>{3});
  EXPECT_TRUE(ScaleTicks({ScaleKind::kLinear, 0, 0}, 6).empty());
}

TEST(ColourMaps, RunFromEndToEnd) {
  EXPECT_EQ(SequentialColour(0), (Rgb{0x44, 0x01, 0x54}));
  // Input beyond the end is held at the end colour, here as for -5 below.
  EXPECT_EQ(SequentialColour(2), (Rgb{0xfd, 0xe7, 0x25}));
  const Rgb neutral = DivergingColour(0);
  EXPECT_EQ(neutral.red, neutral.blue) << "no difference has no hue";
  EXPECT_GT(DivergingColour(-1).blue, DivergingColour(-1).red) << "less in B: blue";
  EXPECT_GT(DivergingColour(1).red, DivergingColour(1).blue) << "more in B: red";
  EXPECT_EQ(DivergingColour(-5), DivergingColour(-1));
}

}  // namespace
}  // namespace illumtrace::cli
