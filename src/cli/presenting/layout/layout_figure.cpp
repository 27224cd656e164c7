/*
 * Draws a lamp, its surfaces and its rays in section panels beside a side column. LayoutDrawing
 * first measures text on a scratch context to fix the column and the page plan, then returns the
 * page size with a callback that draws from them. PagePlan is the shared mapping: X places z, and
 * Y places a height within a given panel. What is drawn later covers what came before, so the call
 * order in DrawPanel is also the stacking order. Colour, width and dash persist in the cairo
 * context, so code that sets a dash clears it or relies on a later restore.
 */
#include "cli/presenting/layout/layout_figure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli/presenting/layout/layout_page.h"
#include "cli/presenting/layout/layout_side.h"
#include "cli/presenting/layout/layout_style.h"
#include "cli/presenting/layout/page_lines.h"
#include "cli/presenting/pictures/figure_axes.h"
#include "cli/presenting/pictures/figure_text.h"

namespace illumtrace::cli {

namespace {

// The panel matters for the height only: each panel has its own height range, while z is placed
// alike in all of them.
std::vector<PagePoint> OnPage(const PagePlan& g, int panel, const ProfileCurve& curve) {
  std::vector<PagePoint> points;
  for (const SectionPoint& point : curve) points.push_back({g.X(point.z), g.Y(panel, point.h)});
  return points;
}

// A line that leaves the clip box and comes back yields several pieces, each stroked on its own.
void StrokeInPlot(cairo_t* cairo, const PagePlan& g, int panel,
                  const std::vector<PagePoint>& line) {
  for (const auto& piece : InsideBox(line, g.ClipBox(panel))) StrokeLine(cairo, piece);
}

void DrawSurface(cairo_t* cairo, const PagePlan& g, int panel, const SurfaceProfile& profile) {
  // Butt caps end a stroke exactly at its end point, so the bars of a stop do not reach into its
  // opening.
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_width(cairo, 1);
  if (profile.curves.empty()) {
    // No usable surface (a tilted mirror of CURV 0, ellipsoid foci of opposite
    // sign): its vertex plane, dotted.
    UseDash(cairo, kVertexPlaneDots);
    UseColour(cairo, kSurfaceInk);
    StrokeInPlot(cairo, g, panel,
                 {{g.X(profile.vertexZ), g.Y(panel, g.hRange[panel])},
                  {g.X(profile.vertexZ), g.Y(panel, -g.hRange[panel])}});
  }
  // Images are stroked before the real curves, which therefore lie on top where they meet.
  UseDash(cairo, kImageDash);
  UseColour(cairo, kFaintInk);
  for (const ProfileCurve& image : profile.images)
    StrokeInPlot(cairo, g, panel, OnPage(g, panel, image));
  cairo_set_dash(cairo, nullptr, 0, 0);
  UseColour(cairo, kSurfaceInk);
  for (const ProfileCurve& curve : profile.curves) {
    for (const auto& piece : InsideBox(OnPage(g, panel, curve), g.ClipBox(panel))) {
      // Set for each piece, because HatchBack draws on the same context between pieces and could
      // leave another width behind.
      cairo_set_line_width(cairo, profile.mirror ? 2 : 1.5);
      StrokeLine(cairo, piece);
      if (profile.mirror)
        HatchBack(cairo, piece);
    }
  }
  // A bar on each side runs from the opening to the stop's edge: an opening of 5 and an edge of 12
  // give bars from 5 to 12 and from -5 to -12, with the gap between left free.
  if (profile.opening) {
    cairo_set_line_width(cairo, kStopWidth);
    const double x = g.X(profile.vertexZ);
    for (const double side : {1.0, -1.0})
      StrokeInPlot(
          cairo, g, panel,
          {{x, g.Y(panel, side * *profile.opening)}, {x, g.Y(panel, side * profile.stopEdge)}});
  }
}

void DrawRay(cairo_t* cairo, const PagePlan& g, int panel, Section section, const LayoutRay& ray) {
  // Projects a 3D point onto the section: z runs along the page and Across picks the height from x
  // and y.
  const auto page = [&](const Point3& point) {
    return PagePoint{g.X(point.z), g.Y(panel, Across(section, point.x, point.y))};
  };
  UseColour(cairo, FateColour(ray.fate), kRayAlpha);
  cairo_set_line_width(cairo, 1);
  for (const RayLeg& leg : ray.legs) {
    // Only a missed leg is dashed; clearing the dash after each leg keeps the next one solid.
    if (leg.missed)
      UseDash(cairo, kMissDash);
    StrokeInPlot(cairo, g, panel, {page(leg.from), page(leg.to)});
    cairo_set_dash(cairo, nullptr, 0, 0);
  }
  // On a mirror the ray goes on from the image of the point where it met it.
  UseDash(cairo, kFoldDots);
  UseColour(cairo, FateColour(ray.fate), kFoldAlpha);
  // Compares each leg's start with the end of the leg before it and draws a dotted link if any
  // coordinate differs. A ray with fewer than two legs has none.
  for (size_t i = 1; i < ray.legs.size(); ++i) {
    const Point3& at = ray.legs[i - 1].to;
    const Point3& next = ray.legs[i].from;
    if (at.x != next.x || at.y != next.y || at.z != next.z)
      StrokeInPlot(cairo, g, panel, {page(at), page(next)});
  }
  cairo_set_dash(cairo, nullptr, 0, 0);
}

void DrawLamp(cairo_t* cairo, const PagePlan& g, int panel, const TrainLayout& layout) {
  // The cylinder's section, cut to the plot; at least a pixel wide and high.
  const Box box = g.ClipBox(panel);
  // NaN is caught before the clamp, which would pass it through into the path; it becomes the low
  // edge instead.
  const auto inside = [](double value, double low, double high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
  };
  // Absolute values keep left below right and top above bottom whatever the signs given. The lamp
  // is centred on z = 0, so a length of 40 runs from -20 to 20.
  const double radius = std::fabs(layout.lampRadius);
  const double halfLength = std::fabs(layout.lampLength) / 2;
  const double left = inside(g.X(-halfLength), box.left, box.Right());
  const double right = inside(g.X(halfLength), box.left, box.Right());
  const double top = inside(g.Y(panel, radius), box.top, box.Bottom());
  const double bottom = inside(g.Y(panel, -radius), box.top, box.Bottom());
  cairo_rectangle(cairo, left, top, std::max(right - left, 1.0), std::max(bottom - top, 1.0));
  UseColour(cairo, kLampFill);
  // Preserving the path lets the stroke below outline the same rectangle; a plain fill would
  // consume it.
  cairo_fill_preserve(cairo);
  UseColour(cairo, kLampEdge);
  cairo_set_line_width(cairo, 1);
  cairo_stroke(cairo);
}

// The target's extent across the section, as a bar on the last surface.
void DrawTarget(cairo_t* cairo, const PagePlan& g, int panel, const TrainLayout& layout,
                Section section) {
  if (!layout.target || layout.surfaces.empty())
    return;
  const Rectangle& target = *layout.target;
  // The y-z section shows the target's height about centreY, the x-z section its width about
  // centreX. A centre of 2 and a height of 10 give a bar from 7 down to -3.
  const double centre = section == Section::kYZ ? target.centreY : target.centreX;
  const double half = (section == Section::kYZ ? target.height : target.width) / 2;
  const double x = g.X(layout.surfaces.back().vertexZ);
  UseColour(cairo, kTargetInk);
  cairo_set_line_width(cairo, kStopWidth);
  cairo_move_to(cairo, x, g.Y(panel, centre + half));
  cairo_line_to(cairo, x, g.Y(panel, centre - half));
  cairo_stroke(cairo);
  UseFigureFont(cairo, kSmallSize);
  DrawText(cairo, x - 6, g.Y(panel, centre + half) - 3, "target", Align::kEnd, Baseline::kBottom);
}

void DrawAxes(cairo_t* cairo, const PagePlan& g, int panel, Section section) {
  const Box plot = g.Plot(panel);
  DrawFrame(cairo, plot);
  UseFigureFont(cairo, kSmallSize);
  // The number of ticks asked for follows the plot's size, one per 90 units of width or 45 of
  // height but at least 2: a width of 450 asks for 5.
  const std::vector<double> zTicks =
      RoundTicks(g.zMin, g.zMax, std::max(2, static_cast<int>(plot.width / 90)));
  const std::vector<double> hTicks = RoundTicks(-g.hRange[panel], g.hRange[panel],
                                                std::max(2, static_cast<int>(plot.height / 45)));
  DrawTicks(cairo, plot, Side::kBottom, {g.zMin, g.zMax, plot.left, plot.Right()}, zTicks,
            TickLabels(zTicks));
  const std::vector<std::string> hLabels = TickLabels(hTicks);
  DrawTicks(cairo, plot, Side::kLeft, {-g.hRange[panel], g.hRange[panel], plot.Bottom(), plot.top},
            hTicks, hLabels);
  // The height axis's name is set beyond the widest tick label. The labels must be measured in the
  // small font they are drawn in, so the font is chosen before this.
  double widest = 0;
  for (const std::string& label : hLabels) widest = std::max(widest, TextWidth(cairo, label));
  DrawAxisName(cairo, plot, Side::kBottom, kTickLength + kTickGap + kLineHeight, "z mm");
  DrawAxisName(cairo, plot, Side::kLeft, kTickLength + kTickGap + widest + 4,
               section == Section::kYZ ? "y mm" : "x mm");
}

void DrawLabels(cairo_t* cairo, const PagePlan& g, int panel) {
  UseFigureFont(cairo, kSmallSize);
  const double top = g.plotTop[panel];
  for (const PageLabel& label : g.labels) {
    const double baseline = g.LabelBaseline(panel, label);
    UseColour(cairo, kFaintInk);
    cairo_set_line_width(cairo, 0.5);
    // A thin leader joins the label to the top edge of the plot at the label's own x, while the
    // text starts at label.left, which may differ.
    cairo_move_to(cairo, label.x, g.LeaderTop(panel, label));
    cairo_line_to(cairo, label.x, top);
    cairo_stroke(cairo);
    UseInk(cairo);
    DrawText(cairo, label.left, baseline, label.text);
  }
}

void DrawPanel(cairo_t* cairo, const PagePlan& g, int panel, const TrainLayout& layout) {
  const LayoutSection& section = layout.sections[panel];
  UseFigureFont(cairo, kTextSize, true);
  UseInk(cairo);
  DrawText(cairo, kMargin, g.HeadingBaseline(panel),
           section.section == Section::kYZ ? "y-z section" : "x-z section");
  // Labels and axes reach outside the plot, so they are drawn before the clip is set.
  DrawLabels(cairo, g, panel);
  DrawAxes(cairo, g, panel, section.section);

  // The clip holds everything up to the restore inside the plot rectangle. The restore lifts it
  // and also brings back the colour, line width, dash and font in force here.
  cairo_save(cairo);
  cairo_rectangle(cairo, g.plotLeft, g.plotTop[panel], g.plotWidth, g.plotHeight[panel]);
  cairo_clip(cairo);
  UseDash(cairo, kAxisDashDot);
  UseColour(cairo, kFaintInk);
  cairo_set_line_width(cairo, 0.75);
  cairo_move_to(cairo, g.plotLeft, g.Y(panel, 0));
  cairo_line_to(cairo, g.plotLeft + g.plotWidth, g.Y(panel, 0));
  cairo_stroke(cairo);
  cairo_set_dash(cairo, nullptr, 0, 0);
  DrawLamp(cairo, g, panel, layout);
  for (const SurfaceProfile& profile : section.profiles) DrawSurface(cairo, g, panel, profile);
  for (const LayoutRay& ray : section.rays) DrawRay(cairo, g, panel, section.section, ray);
  UseColour(cairo, kLensEdgeInk);
  for (const SectionPoint& mark : section.lensEdgeMarks)
    DrawLensEdgeMark(cairo, g.X(mark.z), g.Y(panel, mark.h));
  DrawTarget(cairo, g, panel, layout, section.section);
  cairo_restore(cairo);
  // Drawn after the restore, so it needs its own ink and font, and lies over the surfaces.
  if (section.rays.empty()) {
    UseInk(cairo);
    UseFigureFont(cairo, kSmallSize);
    DrawText(cairo, g.plotLeft + 6, g.plotTop[panel] + 4,
             "No sampled ray lies in this section's plane.", Align::kStart, Baseline::kTop);
  }
}

}  // namespace

FigureDrawing LayoutDrawing(const TrainLayout& layout, const std::string& title,
                            const std::vector<int>& sections) {
  SideColumn side;
  PagePlan g;
  // The page plan takes the side column's width and height, so the column has to be measured
  // first.
  MeasureOnScratch([&](cairo_t* measure) {
    side = PlanSideColumn(measure, layout);
    g = PlanPage(measure, layout, title, side.width, side.height, sections);
  });
  // The callback runs after this function has returned, so it captures copies; references to the
  // local plan and column would dangle by then. The plan needs at least one panel, as the side
  // column is placed level with the first one's plot.
  return {g.width, g.height, [g, side, layout, title](cairo_t* cairo) {
            UseInk(cairo);
            UseFigureFont(cairo, kTitleSize, true);
            DrawText(cairo, kMargin, kMargin, title, Align::kStart, Baseline::kTop);
            UseFigureFont(cairo, kTextSize);
            DrawText(cairo, kMargin, g.SubtitleTop(), kLayoutSubtitle, Align::kStart,
                     Baseline::kTop);
            for (const int panel : g.panels) DrawPanel(cairo, g, panel, layout);
            DrawSideColumn(cairo, g.sideLeft, g.plotTop[g.panels.front()], side);
          }};
}

void WriteLayoutFigure(const FigureFile& file, const TrainLayout& layout,
                       const std::string& title) {
  // No sections are passed, so the default declared for LayoutDrawing decides which are drawn.
  WriteFigure(file, LayoutDrawing(layout, title));
}

}  // namespace illumtrace::cli
