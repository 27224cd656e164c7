#include "cli/presenting/layout/layout_page.h"

#include <algorithm>
#include <cmath>

#include "cli/presenting/layout/layout_style.h"
#include "cli/presenting/pictures/figure_text.h"

namespace illumtrace::cli {

namespace {

constexpr double kWidestPlot = 960;
constexpr double kTallestPlot = 480;
constexpr double kNarrowestPlot = 420;
constexpr double kFlattestPlot = 140;
constexpr double kAxisWidth = 60;     // tick labels and axis name left of a plot
constexpr double kBelowPlot = 34;     // tick labels and axis name below it
constexpr double kPanelHeading = 20;  // the section's name above its labels
constexpr double kLabelRow = 15;
constexpr double kLabelGap = 6;
constexpr double kLeaderGap = 3;  // between a leader and its label's text
constexpr double kColumnGap = 32;

// Points farther from the lamp than this (1000 km) are left out of the view; the
// lines toward them are cut at the edge of the plot.
constexpr double kFarthest = 1e9;

// The region of the sheet's frame that the drawing shows: one stretch of z for
// both sections, and the height of each.
struct Extent {
  double zMin = INFINITY, zMax = -INFINITY;
  double hMax[2] = {0, 0};
  void Include(int panel, double z, double h) {
    if (!(std::fabs(z) <= kFarthest) || !(std::fabs(h) <= kFarthest))
      return;
    zMin = std::min(zMin, z);
    zMax = std::max(zMax, z);
    hMax[panel] = std::max(hMax[panel], std::fabs(h));
  }
};

Extent TrainExtent(const TrainLayout& layout) {
  Extent extent;
  for (int panel = 0; panel < 2; ++panel) {
    const LayoutSection& section = layout.sections[panel];
    extent.Include(panel, -layout.lampLength / 2, layout.lampRadius);
    extent.Include(panel, layout.lampLength / 2, layout.lampRadius);
    for (const LayoutSurface& surface : layout.surfaces) extent.Include(panel, surface.vertexZ, 0);
    for (const SurfaceProfile& profile : section.profiles) {
      for (const auto* curves : {&profile.curves, &profile.images}) {
        for (const ProfileCurve& curve : *curves) {
          for (const SectionPoint& point : curve) extent.Include(panel, point.z, point.h);
        }
      }
      if (profile.opening)
        extent.Include(panel, profile.vertexZ, profile.stopEdge);
    }
    for (const LayoutRay& ray : section.rays) {
      for (const RayLeg& leg : ray.legs) {
        extent.Include(panel, leg.from.z, Across(section.section, leg.from.x, leg.from.y));
        extent.Include(panel, leg.to.z, Across(section.section, leg.to.x, leg.to.y));
      }
    }
  }
  if (!(extent.zMax >= extent.zMin))  // nothing near enough to show
    extent.zMin = extent.zMax = 0;
  if (!(extent.zMax > extent.zMin)) {
    extent.zMin -= 1;
    extent.zMax += 1;
  }
  const double pad = 0.03 * (extent.zMax - extent.zMin);
  extent.zMin -= pad;
  extent.zMax += pad;
  for (double& height : extent.hMax) height = height > 0 ? height * 1.08 : 1;
  return extent;
}

}  // namespace

double PagePlan::HeadingBaseline(int panel) const {
  return plotTop[panel] - kLabelGap - labelRows * kLabelRow - kPanelHeading + kTextSize;
}

double PagePlan::LabelBaseline(int panel, const PageLabel& label) const {
  return plotTop[panel] - kLabelGap - label.row * kLabelRow;
}

Box PagePlan::LabelBox(int panel, const PageLabel& label) const {
  const double baseline = LabelBaseline(panel, label);
  return {label.left, baseline - labelAscent, label.width, labelAscent + labelDescent};
}

double PagePlan::LeaderTop(int panel, const PageLabel& label) const {
  return LabelBaseline(panel, label);
}

double PagePlan::SubtitleTop() const {
  return kMargin + kTitleSize + 8;
}

PagePlan PlanPage(cairo_t* cairo, const TrainLayout& layout, const std::string& title,
                  double sideWidth, double sideHeight, const std::vector<int>& panels) {
  PagePlan g;
  g.panels = panels;
  const Extent extent = TrainExtent(layout);
  g.zMin = extent.zMin;
  g.zMax = extent.zMax;
  const double zSpan = g.zMax - g.zMin;
  const double hSpan = 2 * std::max(extent.hMax[0], extent.hMax[1]);
  g.scale = std::min(kWidestPlot / zSpan, kTallestPlot / hSpan);
  // A short train is shown with room along z, at the same scale.
  g.plotWidth = std::max(zSpan * g.scale, kNarrowestPlot);
  const double widening = (g.plotWidth / g.scale - zSpan) / 2;
  g.zMin -= widening;
  g.zMax += widening;
  for (int panel = 0; panel < 2; ++panel) {
    g.plotHeight[panel] = std::max(2 * extent.hMax[panel] * g.scale, kFlattestPlot);
    g.hRange[panel] = g.plotHeight[panel] / 2 / g.scale;
  }
  g.plotLeft = kMargin + kAxisWidth;

  // Surface labels in rows above each plot. Placed from the last vertex back to
  // the first, each label starts just right of its own leader, so that its
  // leader passes no label placed before it, and goes one row above every label
  // placed before it whose leader would cross its text or whose text it would
  // meet.
  UseFigureFont(cairo, kSmallSize);
  cairo_font_extents_t font;
  cairo_font_extents(cairo, &font);
  g.labelAscent = font.ascent;
  g.labelDescent = font.descent;
  std::vector<const LayoutSurface*> order;
  for (const LayoutSurface& surface : layout.surfaces) order.push_back(&surface);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->vertexZ > b->vertexZ; });
  double labelsRight = g.plotLeft + g.plotWidth;
  for (const LayoutSurface* surface : order) {
    PageLabel label{SurfaceTitle(*surface), 0, 0, 0, 0};
    label.x = std::clamp(g.X(surface->vertexZ), g.plotLeft, g.plotLeft + g.plotWidth);
    label.left = label.x + kLeaderGap;
    label.width = TextWidth(cairo, label.text);
    for (const PageLabel& placed : g.labels) {
      if (placed.x <= label.left + label.width + kLabelGap)
        label.row = std::max(label.row, placed.row + 1);
    }
    g.labelRows = std::max(g.labelRows, label.row + 1);
    labelsRight = std::max(labelsRight, label.left + label.width);
    g.labels.push_back(label);
  }

  UseFigureFont(cairo, kTitleSize, true);
  double titleWidth = TextWidth(cairo, title);
  UseFigureFont(cairo, kTextSize);
  titleWidth = std::max(titleWidth, TextWidth(cairo, kLayoutSubtitle));
  double y = g.SubtitleTop() + kLineHeight + 4;
  const double panelAbove = kPanelHeading + g.labelRows * kLabelRow + kLabelGap;
  for (const int panel : g.panels) {
    g.plotTop[panel] = y + panelAbove;
    y = g.plotTop[panel] + g.plotHeight[panel] + kBelowPlot;
  }
  g.sideLeft = labelsRight + kColumnGap;
  g.width = std::max(g.sideLeft + sideWidth, kMargin + titleWidth) + kMargin;
  g.height = std::max(y, g.plotTop[g.panels.front()] + sideHeight) + kMargin;
  return g;
}

}  // namespace illumtrace::cli
