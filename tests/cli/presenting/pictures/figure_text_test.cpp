/*
 * Pins where axis ticks fall, how they are labelled and how long text is shortened to a width. The
 * label tests take the step as well as the value, since the step decides the number of decimals.
 */
#include "cli/presenting/pictures/figure_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace illumtrace::cli {
namespace {

TEST(RoundTicks, FallOnRoundNumbersWithinTheRange) {
  EXPECT_EQ(RoundTicks(-20.5, 20.5, 8), (std::vector<double>{-20, -15, -10, -5, 0, 5, 10, 15, 20}));
  // The ends may come in falling order, and the count is a goal, not a limit: 4 asked, 5 returned
  // at step 0.2.
  EXPECT_EQ(RoundTicks(0.41, -0.41, 4), (std::vector<double>{-0.4, -0.2, 0, 0.2, 0.4}));
  // The comparison is exact, and 3 x 0.2 in doubles is 0.6000000000000001.
  EXPECT_EQ(RoundTicks(0, 1, 5), (std::vector<double>{0, 0.2, 0.4, 0.6000000000000001, 0.8, 1}));
  EXPECT_TRUE(RoundTicks(3, 3, 5).empty());
  EXPECT_TRUE(RoundTicks(0, std::numeric_limits<double>::infinity(), 5).empty());
}

TEST(TickLabel, ShowsTheDigitsTheStepNeeds) {
  EXPECT_EQ(TickLabel(0.6000000000000001, 0.2), "0.6");
  EXPECT_EQ(TickLabel(-0.0, 5), "0");
  EXPECT_EQ(TickLabel(15, 5), "15");
  EXPECT_EQ(TickLabel(0.05, 0.05), "0.05");
  EXPECT_EQ(TickLabel(-0.0004, 0.001), "0.000") << "no -0 after rounding";
}

TEST(FittedText, LeavesOutTheMiddleOfWhatIsTooWide) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10);
  cairo_t* cairo = cairo_create(surface);
  // The font must be set before measuring, as widths depend on it.
  UseFigureFont(cairo, 12);
  const std::string path = "/tmp/illumtrace-run-\u00e9t\u00e9/some/long/folder/OUT_M.XLS";
  EXPECT_EQ(FittedText(cairo, path, 1000), path);
  const std::string fitted = FittedText(cairo, path, 120);
  EXPECT_LE(TextWidth(cairo, fitted), 120);
  EXPECT_NE(fitted.find("\u2026"), std::string::npos);
  EXPECT_TRUE(fitted.starts_with("/tmp"));
  EXPECT_TRUE(fitted.ends_with("OUT_M.XLS"));
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace illumtrace::cli
