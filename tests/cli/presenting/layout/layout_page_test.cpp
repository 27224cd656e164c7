/*
 * Plans a page for a deliberately crowded train and checks the geometry of its labels, then
 * measures how far apart the colours of the ray fates look to readers with normal and with
 * colour-blind sight. The first test needs only a scratch cairo context for measuring text and
 * compares the boxes and leaders of the finished plan. The second passes each pair of colours
 * through SeenAs and takes their distance in L*a*b*.
 */
#include "cli/presenting/layout/layout_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "cli/presenting/layout/layout_style.h"
#include "cli/presenting/pictures/figure_file.h"
#include "cli/reading/layout/layout_test_sheets.h"

namespace illumtrace::cli {
namespace {

using testing::LampParameters;
using testing::ReadRows;
using testing::Row;

// Both comparisons are strict, so ranges that merely touch, such as 0 to 1 and 1 to 2, do not
// overlap. Labels may therefore stand edge to edge, and a leader may end on the edge of a box.
bool Overlap(double low1, double high1, double low2, double high2) {
  return low1 < high2 && low2 < high1;
}

// A train whose labels crowd: long names on surfaces 1 mm apart, two of them at
// the same place, and short names far apart.
TrainLayout CrowdedTrain() {
  std::vector<SheetSurface> rows{Row(0, 0, 10)};
  const char* names[] = {"Reflector",    "Array 1 front",   "Array 1 back",   "Array 2 front",
                         "Array 2 back", "Condenser front", "Condenser back", "",
                         "Target"};
  // One gap for each name: the loop takes its length from the names and indexes both arrays with
  // it.
  const double gaps[] = {40, 1, 1, 0, 1, 2, 1, 80, 0};
  for (size_t s = 0; s < std::size(names); ++s) {
    rows.push_back(Row(1, 0, gaps[s], s % 2 ? 1.5 : 1));
    rows.back().name = names[s];
  }
  return BuildTrainLayout(ReadRows(LampParameters(0.1, 0.5), rows), {});
}

TEST(LayoutPage, LeadersCrossNoLabelAndLabelsDoNotOverlap) {
  const TrainLayout layout = CrowdedTrain();
  PagePlan g;
  MeasureOnScratch([&](cairo_t* cairo) {
    // The context is at hand only inside the callback, so the plan is handed out through the
    // captured variable.
    g = PlanPage(cairo, layout, "Layout", 200, 100, {0, 1});
  });
  ASSERT_EQ(g.labels.size(), layout.surfaces.size());
  // Without labels stacked in more than two rows, the train would not be crowded enough for the
  // checks below to mean much.
  EXPECT_GT(g.labelRows, 2);
  for (int panel = 0; panel < 2; ++panel) {
    for (const PageLabel& label : g.labels) {
      const Box box = g.LabelBox(panel, label);
      EXPECT_GT(box.width, 0);
      EXPECT_LE(box.Right(), g.sideLeft) << label.text << " runs into the side column";
      EXPECT_GE(label.x, g.plotLeft);
      EXPECT_LE(label.x, g.plotLeft + g.plotWidth);
      for (const PageLabel& other : g.labels) {
        // The other label's leader, from the plot up to its baseline.
        const double top = g.LeaderTop(panel, other), bottom = g.plotTop[panel];
        // The leader counts as a vertical line at the label's x. This check comes before the label
        // itself is skipped, so a label's own leader may not run into its text either.
        EXPECT_FALSE(other.x >= box.left && other.x <= box.Right() &&
                     Overlap(top, bottom, box.top, box.Bottom()))
            << "the leader of '" << other.text << "' crosses '" << label.text << "'";
        if (&other == &label)
          continue;
        const Box otherBox = g.LabelBox(panel, other);
        EXPECT_FALSE(Overlap(box.left, box.Right(), otherBox.left, otherBox.Right()) &&
                     Overlap(box.top, box.Bottom(), otherBox.top, otherBox.Bottom()))
            << "'" << other.text << "' overlaps '" << label.text << "'";
      }
    }
  }
  // The labels name the surfaces from column A, or by type where it is blank.
  std::vector<std::string> texts;
  for (const PageLabel& label : g.labels) texts.push_back(label.text);
  // The number is the surface's index with the first row as 0: "Condenser front" is names[5] and
  // lands in row 6, and the blank name, names[7], in row 8.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "6 Condenser front"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "8 plane"), texts.end());
}

// Colour as seen with full protanopia, deuteranopia or tritanopia (Machado,
// Oliveira and Fernandes 2009), in CIE L*a*b* for a white of D65.
using Lab = std::array<double, 3>;
// The matrix applies to linear light, so the sRGB curve is undone first. Its negative entries can
// push a channel out of range, hence the clamp to 0..1. Dividing x and z by the white point makes
// white come out at about L 100, a 0, b 0.
Lab SeenAs(const Colour& colour, const double (&vision)[3][3]) {
  const auto linear = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const double rgb[3] = {linear(colour.red), linear(colour.green), linear(colour.blue)};
  double seen[3];
  for (int i = 0; i < 3; ++i)
    seen[i] =
        std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2], 0.0, 1.0);
  const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
  const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
  const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
  // The cube root gives way to a straight line near black; the two meet at 216/24389, where both
  // give 6/29.
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST(LayoutStyle, FateColoursStayApartForColourBlindReaders) {
  const double visions[4][3][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                   {{0.152286, 1.052583, -0.204868},
                                    {0.114503, 0.786281, 0.099216},
                                    {-0.003882, -0.048116, 1.051998}},
                                   {{0.367322, 0.860646, -0.227968},
                                    {0.280085, 0.672501, 0.047413},
                                    {-0.011820, 0.042940, 0.968881}},
                                   {{1.255528, -0.076749, -0.178779},
                                    {-0.078411, 0.930809, 0.147602},
                                    {0.004733, 0.691367, 0.303900}}};
  const char* names[] = {"normal", "protanopia", "deuteranopia", "tritanopia"};
  for (int v = 0; v < 4; ++v) {
    SCOPED_TRACE(names[v]);
    for (const FateStyle& a : kFateStyles) {
      for (const FateStyle& b : kFateStyles) {
        // Takes each pair once and no colour with itself. The stricter limit below also relies on
        // this order: it applies only if kCounted has a lower value than kOutside.
        if (a.fate >= b.fate)
          continue;
        const Lab la = SeenAs(a.colour, visions[v]), lb = SeenAs(b.colour, visions[v]);
        const double distance = std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
        // Counted and outside, the two that most rays take, stay far apart.
        const bool main = a.fate == RayFate::kCounted && b.fate == RayFate::kOutside;
        EXPECT_GT(distance, main ? 60 : 20) << FateName(a.fate) << " and " << FateName(b.fate);
      }
    }
  }
}

}  // namespace
}  // namespace illumtrace::cli
