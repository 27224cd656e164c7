/*
 * Checks how page lines are cut to a rectangle: ClipSegment shortens one segment in place and says
 * whether any of it is inside, and InsideBox breaks a polyline into the pieces that remain
 * visible.
 */
#include "cli/presenting/layout/page_lines.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace illumtrace::cli {
namespace {

const Box kBox{0, 0, 100, 50};  // left, top, width, height

TEST(PageLines, CutsSegmentsToTheBox) {
  struct Case {
    const char* name;
    PagePoint a, b;
    bool inside;
    PagePoint cutA, cutB;
  };
  // Multiplying two coordinates of this size would overflow a double, yet the cut must still land
  // on x = 100.
  constexpr double kFar = 1e300;
  // In the case entering through the top, the line goes 120 across and 70 down. It reaches y = 0
  // after 10/70 of the way, at x = -10 + 120/7 = 50/7.
  const Case cases[] = {
      {"inside: unchanged", {10, 10}, {90, 40}, true, {10, 10}, {90, 40}},
      {"leaving on the right", {50, 25}, {150, 25}, true, {50, 25}, {100, 25}},
      {"crossing from above to below", {20, -50}, {20, 100}, true, {20, 0}, {20, 50}},
      {"toward a point far off the page", {0, 25}, {kFar, 25}, true, {0, 25}, {100, 25}},
      {"corner to corner", {-10, -5}, {110, 55}, true, {0, 0}, {100, 50}},
      {"entering through the top", {-10, -10}, {110, 60}, true, {50.0 / 7, 0}, {650.0 / 7, 50}},
      {"wholly above", {10, -20}, {90, -5}, false, {}, {}},
      {"beside, parallel to an edge", {-5, 10}, {-5, 40}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // ClipSegment moves the ends it is given, so it works on copies.
    PagePoint a = c.a, b = c.b;
    ASSERT_EQ(ClipSegment(a, b, kBox), c.inside);
    if (c.inside) {
      EXPECT_NEAR(a.x, c.cutA.x, 1e-9);
      EXPECT_NEAR(a.y, c.cutA.y, 1e-9);
      EXPECT_NEAR(b.x, c.cutB.x, 1e-9);
      EXPECT_NEAR(b.y, c.cutB.y, 1e-9);
    }
  }
  // Comparisons with NaN are false, so this end never tests as beyond an edge; the segment must
  // still be refused.
  PagePoint a{0, 0}, b{std::numeric_limits<double>::quiet_NaN(), 10};
  EXPECT_FALSE(ClipSegment(a, b, kBox));
}

TEST(PageLines, SplitsALineWhereItLeavesTheBox) {
  // The third and fourth points lie above the box, so the segment between them vanishes and the
  // line falls into two pieces.
  const std::vector<PagePoint> line{{10, 10}, {20, 10}, {20, -30}, {30, -30}, {30, 20}, {40, 20}};
  const auto pieces = InsideBox(line, kBox);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 3u);  // (10, 10), (20, 10), (20, 0)
  EXPECT_EQ(pieces[0].back().y, 0);
  EXPECT_EQ(pieces[1].size(), 3u);  // (30, 0), (30, 20), (40, 20)
  EXPECT_EQ(pieces[1].front().y, 0);
  EXPECT_EQ(pieces[1].back().x, 40);
}

}  // namespace
}  // namespace illumtrace::cli
