/*
 * Draws a traced train as a one-page figure: two sections, one above the other on a shared stretch
 * of z, with a legend, notes and a surface table beside them. Planning comes before drawing: the
 * side column is measured first, then the geometry, which needs that column's size, and
 * WriteFigure gets the finished page size and a callback that draws from both plans. The plans
 * stay unchanged while drawing, and Geometry turns millimetres into page units. Colour, dash, line
 * width and font live in the cairo context and carry over from one drawing function to the next,
 * so each change of order there needs care.
 */
#include "cli/layout/layout_figure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cli/check/surface_types.h"
#include "cli/pictures/figure_text.h"
#include "cli/text/number_text.h"

namespace illumtrace::cli {

namespace {

struct Colour {
  double red, green, blue;
};

void UseColour(cairo_t* cairo, const Colour& colour, double alpha = 1) {
  cairo_set_source_rgba(cairo, colour.red, colour.green, colour.blue, alpha);
}

// The fates in the legend's order, with colours that stay apart for colour-blind
// eyes.
struct FateStyle {
  RayFate fate;
  Colour colour;
};
// PlanLegend walks this table for its entries and counts, and FateColour searches it, so a new
// fate needs a row here to be counted in the legend.
constexpr FateStyle kFateStyles[] = {
    {RayFate::kCounted, {0.0, 0.447, 0.698}},
    {RayFate::kOutside, {0.0, 0.62, 0.451}},
    {RayFate::kBlocked, {0.835, 0.369, 0.0}},
    {RayFate::kStopped, {0.8, 0.475, 0.655}},
};

const Colour& FateColour(RayFate fate) {
  for (const FateStyle& style : kFateStyles) {
    if (style.fate == fate)
      return style.colour;
  }
  // A fate without a row takes the first row's colour.
  return kFateStyles[0].colour;
}

constexpr Colour kInk{0.1, 0.1, 0.1};
constexpr Colour kSurfaceInk{0.12, 0.16, 0.25};
constexpr Colour kFaintInk{0.6, 0.6, 0.6};
constexpr Colour kFrameInk{0.8, 0.8, 0.8};
constexpr Colour kLampFill{1.0, 0.86, 0.4};
constexpr Colour kLampEdge{0.7, 0.45, 0.05};

// Sizes in pixels (PNG) or points (SVG, PDF).
constexpr double kMargin = 24;
constexpr double kTitleSize = 18;
constexpr double kTextSize = 12;
constexpr double kSmallSize = 11;
// The widest and tallest plot limit the scale. The two minimums below enlarge the frame around a
// small drawing and leave the scale as it is.
constexpr double kWidestPlot = 960;
constexpr double kTallestPlot = 480;
constexpr double kNarrowestPlot = 420;
constexpr double kFlattestPlot = 140;
constexpr double kAxisWidth = 60;     // tick labels and axis name left of a plot
constexpr double kBelowPlot = 34;     // tick labels and axis name below it
constexpr double kPanelHeading = 20;  // the section's name above its labels
constexpr double kLabelRow = 15;
constexpr double kLabelGap = 6;
constexpr double kColumnGap = 32;
constexpr double kLineHeight = 16;

// Points farther from the lamp than this (1000 km) are left out of the view; the
// lines toward them are cut at the edge of the plot.
constexpr double kFarthest = 1e9;

// The region of the sheet's frame that the drawing shows: one stretch of z for
// both sections, and the height of each.
struct Extent {
  // The range starts inverted, so the first point included sets both ends, and an extent that took
  // in no point still has zMax below zMin.
  double zMin = INFINITY, zMax = -INFINITY;
  double hMax[2] = {0, 0};
  void Include(int panel, double z, double h) {
    // The negated tests also reject NaN, which fails every comparison. A point too far off in h is
    // dropped whole, so its z does not count either.
    if (!(std::fabs(z) <= kFarthest) || !(std::fabs(h) <= kFarthest))
      return;
    zMin = std::min(zMin, z);
    zMax = std::max(zMax, z);
    hMax[panel] = std::max(hMax[panel], std::fabs(h));
  }
};

// Collects the z range over both sections and the greatest height of each, from the lamp,
// vertices, curves, mirror images, stops and ray ends, then pads the result so that nothing
// touches the frame.
Extent TrainExtent(const TrainLayout& layout) {
  Extent extent;
  for (int panel = 0; panel < 2; ++panel) {
    const LayoutSection& section = layout.sections[panel];
    extent.Include(panel, -layout.lampLength / 2, layout.lampRadius);
    extent.Include(panel, layout.lampLength / 2, layout.lampRadius);
    // A vertex counts at height 0 even when its surface has no curve, so that the dotted vertex
    // plane drawn in its place comes into view.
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
  // A range without width would make PlanGeometry divide by zero. With nothing to show, the range
  // becomes -1 to 1 mm, and the padding below makes it -1.06 to 1.06.
  if (!(extent.zMax > extent.zMin)) {
    extent.zMin -= 1;
    extent.zMax += 1;
  }
  const double pad = 0.03 * (extent.zMax - extent.zMin);
  extent.zMin -= pad;
  extent.zMax += pad;
  // Eight percent of headroom; a section without any height gets 1 mm, which keeps the divisor of
  // the scale above zero.
  for (double& height : extent.hMax) height = height > 0 ? height * 1.08 : 1;
  return extent;
}

constexpr const char* kSubtitle =
    "Sections through the lamp's axis in the unfolded frame of the sheet: z along the axis, "
    "both axes in mm at one scale.";

// One surface label above a plot. Both panels draw the same labels, since they share the z axis.
struct Label {
  std::string text;
  double x;     // the vertex's x on the page
  double left;  // the text's left end
  int row;      // 0 nearest to the plot
};

struct PagePoint {
  double x, y;
};

struct PageBox {
  double left, top, right, bottom;
};

// Where everything goes on the page.
struct Geometry {
  // PlanGeometry widens the z range for a short train, so it can be larger than what TrainExtent
  // returned.
  Extent extent;
  double scale = 1;           // page units per mm, on both axes
  double hRange[2] = {1, 1};  // half the height shown in each section, mm
  double plotLeft = 0, plotWidth = 0;
  double plotHeight[2] = {0, 0};
  double plotTop[2] = {0, 0};
  std::vector<Label> labels;
  int labelRows = 0;
  double sideLeft = 0;
  double width = 0, height = 0;

  // With zMin at -50, a scale of 2 and plotLeft at 84, z = 0 lands at 84 + 50 * 2 = 184.
  double X(double z) const {
    return plotLeft + (z - extent.zMin) * scale;
  }
  // Page y grows downward, so h is subtracted: h = 0 falls in the middle of the plot and +hRange
  // on its top edge.
  double Y(int panel, double h) const {
    return plotTop[panel] + plotHeight[panel] / 2 - h * scale;
  }
  // The plot with a margin, beyond which nothing is drawn.
  PageBox Box(int panel) const {
    // The 2 units on each side put the cut ends of lines outside the rectangle that DrawPanel
    // clips to, where they do not show.
    return {plotLeft - 2, plotTop[panel] - 2, plotLeft + plotWidth + 2,
            plotTop[panel] + plotHeight[panel] + 2};
  }
};

// What a legend entry shows in front of its text.
enum class Swatch { kRay, kLamp, kMirror, kImage, kFold, kStop };

struct LegendEntry {
  Swatch swatch;
  Colour colour;
  std::string text;
};

// The side column: the legend, notes, then the surface table.
struct SideText {
  std::vector<LegendEntry> legend;
  std::vector<std::string> notes;
  std::vector<std::vector<std::string>> table;  // heading row first
  std::vector<double> columnWidths;
  double width = 0;
  double height = 0;
};

constexpr const char* kTableHeading[] = {"s", "type", "z mm", "CURV", "PAR1", "PAR2"};
constexpr double kSwatchWidth = 22;
constexpr double kSwatchGap = 8;
constexpr double kCellGap = 12;

// The fates and the lamp are listed in any case, a fate even with a count of 0; the other symbols
// only when a profile uses them.
std::vector<LegendEntry> PlanLegend(const TrainLayout& layout) {
  std::vector<LegendEntry> legend;
  for (const FateStyle& style : kFateStyles) {
    int count = 0;
    for (const LayoutSection& section : layout.sections) count += section.Count(style.fate);
    legend.push_back({Swatch::kRay, style.colour,
                      std::string(FateName(style.fate)) + "  " + std::to_string(count)});
  }
  legend.push_back({Swatch::kLamp, kLampFill, "the lamp, radius SRC_R, length SRC_L"});
  // Searches the first section only, which relies on both sections holding profiles of the same
  // surfaces. The tests capture nothing, so they convert to the plain function pointer taken here.
  const auto any = [&layout](bool (*test)(const SurfaceProfile&)) {
    const auto& profiles = layout.sections[0].profiles;
    return std::any_of(profiles.begin(), profiles.end(), test);
  };
  if (any([](const SurfaceProfile& p) { return p.mirror; })) {
    legend.push_back({Swatch::kMirror, kSurfaceInk, "a mirror, hatched on its back"});
    legend.push_back({Swatch::kImage, kFaintInk, "its image in its vertex plane"});
    // The sample takes the first fate's colour; in the plot DrawRay gives each such link the
    // colour of its own ray.
    legend.push_back({Swatch::kFold, kFateStyles[0].colour, "a ray going on from the image"});
  }
  if (any([](const SurfaceProfile& p) { return p.opening.has_value(); }))
    legend.push_back({Swatch::kStop, kSurfaceInk, "an aperture's stop"});
  return legend;
}

// Composes the side column's text and measures it with the given context, because PlanGeometry
// needs its width and height before a page exists.
SideText PlanSideText(cairo_t* cairo, const TrainLayout& layout) {
  const LayoutSampling& sampling = layout.sampling;
  SideText side;
  side.legend = PlanLegend(layout);
  // indexColumn counts from 0 and the note from 1: an indexColumn of 2 with 5 passes reads "3 of
  // 5".
  if (layout.passes < 1)
    side.notes.push_back("The sheet has no index column: no ray is traced.");
  else
    side.notes.push_back("Index column " + std::to_string(layout.indexColumn + 1) + " of " +
                         std::to_string(layout.passes) + ", the middle one.");
  side.notes.push_back("Up to " + std::to_string(sampling.points) +
                       " launch points per section, about " + std::to_string(sampling.rays) +
                       " rays in all.");
  if (layout.surfaces.empty())
    side.table.push_back({"none: the rays end on the lamp"});
  else
    side.table.push_back({std::begin(kTableHeading), std::end(kTableHeading)});
  // A parameter that the surface's type does not use appears as a dash, whatever number the sheet
  // holds there.
  for (const LayoutSurface& surface : layout.surfaces) {
    const SurfaceType& type = SurfaceTypeOf(surface.code);
    side.table.push_back({std::to_string(surface.surface),
                          std::to_string(surface.code) + " " + SurfaceLabel(surface),
                          ShortNumber(surface.vertexZ, 6), ShortNumber(surface.curv, 5),
                          type.par1 ? ShortNumber(surface.par1, 5) : "-",
                          type.par2 ? ShortNumber(surface.par2, 5) : "-"});
  }
  UseFigureFont(cairo, kSmallSize);
  // The first row sets the number of columns, so no later row may have more cells: six under the
  // heading, or the single message cell when there are no surfaces.
  side.columnWidths.assign(side.table[0].size(), 0);
  for (const auto& row : side.table) {
    for (size_t c = 0; c < row.size(); ++c)
      side.columnWidths[c] = std::max(side.columnWidths[c], TextWidth(cairo, row[c]) + kCellGap);
  }
  double tableWidth = 0;
  for (const double width : side.columnWidths) tableWidth += width;
  double legendWidth = 0;
  for (const LegendEntry& entry : side.legend)
    legendWidth = std::max(legendWidth, kSwatchWidth + kSwatchGap + TextWidth(cairo, entry.text));
  for (const std::string& note : side.notes)
    legendWidth = std::max(legendWidth, TextWidth(cairo, note));
  side.width = std::max(tableWidth, legendWidth);
  // Counted in lines as DrawSide steps down the page, with one line to spare. Five legend entries,
  // two notes and four table rows give 16 * 14.5 = 232 units, of which DrawSide uses 216. A block
  // added there needs its lines added here, or the page can end too early.
  side.height =
      kLineHeight * (1 + side.legend.size() + side.notes.size() + 1.5 + 1 + side.table.size());
  return side;
}

// Works in a fixed order: the extent gives the scale, the scale the plot sizes, those the label
// positions through X, the number of label rows the plot tops, and all of them the page size.
Geometry PlanGeometry(cairo_t* cairo, const TrainLayout& layout, const std::string& title,
                      const SideText& side) {
  Geometry g;
  g.extent = TrainExtent(layout);
  const double zSpan = g.extent.zMax - g.extent.zMin;
  // The taller section decides, since both are drawn at one scale.
  const double hSpan = 2 * std::max(g.extent.hMax[0], g.extent.hMax[1]);
  // The tighter limit wins: 1200 mm of z and 200 mm of height give min(960 / 1200, 480 / 200) =
  // 0.8 units per mm.
  g.scale = std::min(kWidestPlot / zSpan, kTallestPlot / hSpan);
  // A short train is shown with room along z, at the same scale.
  g.plotWidth = std::max(zSpan * g.scale, kNarrowestPlot);
  // Half of the extra width in mm, added at each end to keep the train centred. With 100 mm of z
  // at a scale of 2.4 the plot grows from 240 to 420 units, or 175 mm, so each end gains 37.5 mm.
  const double widening = (g.plotWidth / g.scale - zSpan) / 2;
  g.extent.zMin -= widening;
  g.extent.zMax += widening;
  for (int panel = 0; panel < 2; ++panel) {
    // A low section is raised to the minimum height, and the range is then worked back from the
    // height so that the scale holds. At 0.8 units per mm, an hMax of 50 gives 80 units, raised to
    // 140, and an hRange of 87.5 mm.
    g.plotHeight[panel] = std::max(2 * g.extent.hMax[panel] * g.scale, kFlattestPlot);
    g.hRange[panel] = g.plotHeight[panel] / 2 / g.scale;
  }
  g.plotLeft = kMargin + kAxisWidth;

  // Surface labels in rows above each plot, each centred over its vertex and
  // lifted a row wherever it would overlap one already placed.
  UseFigureFont(cairo, kSmallSize);
  // Placing labels from left to right lets one end position per row describe the whole row. The
  // stable sort keeps surfaces with the same vertex in the layout's order.
  std::vector<const LayoutSurface*> order;
  for (const LayoutSurface& surface : layout.surfaces) order.push_back(&surface);
  std::stable_sort(order.begin(), order.end(),
                   [](const auto* a, const auto* b) { return a->vertexZ < b->vertexZ; });
  // For each row, where its last label ends, gap included; a label fits when it starts there or
  // later.
  std::vector<double> rowEnds;
  for (const LayoutSurface* surface : order) {
    // A vertex left out of the view gets its label at the nearer edge of the plot.
    Label label{std::to_string(surface->surface) + " " + SurfaceLabel(*surface),
                std::clamp(g.X(surface->vertexZ), g.plotLeft, g.plotLeft + g.plotWidth), 0, 0};
    const double width = TextWidth(cairo, label.text);
    // Centred on the vertex but held between the page margin and just past the plot's right edge.
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow, when a label is wider than that room.
    label.left = std::clamp(label.x - width / 2, kMargin,
                            std::max(kMargin, g.plotLeft + g.plotWidth + kLabelGap - width));
    // Takes the lowest row with room. A label 50 wide starting at 100 ends its row at 156, so one
    // starting at 130 goes up a row and one starting at 160 returns to the first.
    while (label.row < static_cast<int>(rowEnds.size()) && rowEnds[label.row] > label.left)
      ++label.row;
    if (label.row == static_cast<int>(rowEnds.size()))
      rowEnds.push_back(0);
    rowEnds[label.row] = label.left + width + kLabelGap;
    g.labels.push_back(label);
  }
  g.labelRows = static_cast<int>(rowEnds.size());

  // Title and subtitle are measured in the sizes WriteLayoutFigure draws them in; a change there
  // must be made here too.
  UseFigureFont(cairo, kTitleSize, true);
  double titleWidth = TextWidth(cairo, title);
  UseFigureFont(cairo, kTextSize);
  titleWidth = std::max(titleWidth, TextWidth(cairo, kSubtitle));
  double y = kMargin + kTitleSize + kLineHeight + 12;
  // The room above each plot for its heading and all label rows: two rows take 20 + 30 + 6 = 56
  // units, which puts the first plot's top at 70 + 56 = 126.
  const double panelAbove = kPanelHeading + g.labelRows * kLabelRow + kLabelGap;
  for (int panel = 0; panel < 2; ++panel) {
    g.plotTop[panel] = y + panelAbove;
    y = g.plotTop[panel] + g.plotHeight[panel] + kBelowPlot;
  }
  g.sideLeft = g.plotLeft + g.plotWidth + kColumnGap;
  // The page is wide enough for the title as well as for plots and side column, and its height
  // covers whichever ends lower, the second plot or the side column, which starts level with the
  // first plot.
  g.width = std::max(g.sideLeft + side.width, kMargin + titleWidth) + kMargin;
  g.height = std::max(y, g.plotTop[0] + side.height) + kMargin;
  return g;
}

std::vector<PagePoint> OnPage(const Geometry& g, int panel, const ProfileCurve& curve) {
  std::vector<PagePoint> points;
  for (const SectionPoint& point : curve) points.push_back({g.X(point.z), g.Y(panel, point.h)});
  return points;
}

// The dash stays in the context for later strokes, so callers go back to solid lines by setting a
// dash count of 0.
void UseDash(cairo_t* cairo, const std::vector<double>& dashes) {
  cairo_set_dash(cairo, dashes.data(), static_cast<int>(dashes.size()), 0);
}

// Alternating drawn and skipped lengths in page units.
const std::vector<double> kImageDash{5, 3};
const std::vector<double> kFoldDots{1, 2};
const std::vector<double> kMissDash{4, 2};
const std::vector<double> kVertexPlaneDots{2, 3};
const std::vector<double> kAxisDashDot{8, 3, 2, 3};
constexpr double kFoldAlpha = 0.5;
constexpr double kRayAlpha = 0.9;
constexpr double kStopWidth = 4;

void StrokeLine(cairo_t* cairo, const std::vector<PagePoint>& points) {
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0)
      cairo_move_to(cairo, points[i].x, points[i].y);
    else
      cairo_line_to(cairo, points[i].x, points[i].y);
  }
  // Stroking also clears the path, so the next line starts afresh.
  cairo_stroke(cairo);
}

// The segment from a to b cut to the box (Liang and Barsky's clipping); false when
// none of it lies inside or a point is not a number.
bool ClipSegment(PagePoint& a, PagePoint& b, const PageBox& box) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // A difference is infinite or NaN whenever either end is, so this covers both points.
  if (!std::isfinite(dx) || !std::isfinite(dy))
    return false;
  // The part kept is a + t * (b - a) for t from enter to leave, at first the whole segment.
  double enter = 0, leave = 1;
  // Each pair holds the movement toward one edge and the room before it at a; a point is inside
  // that edge while t * toward <= room.
  const double edges[4][2] = {
      {-dx, a.x - box.left}, {dx, box.right - a.x}, {-dy, a.y - box.top}, {dy, box.bottom - a.y}};
  for (const auto& [toward, room] : edges) {
    // Parallel to this edge: the segment is either wholly beyond it or not limited by it.
    if (toward == 0) {
      if (room < 0)
        return false;
      continue;
    }
    // From x = -10 to 30 in a box from 0 to 20, the left edge gives -10 / -40 = 0.25 as entry and
    // the right edge 30 / 40 = 0.75 as exit, leaving 0 to 20.
    const double t = room / toward;
    if (toward < 0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
  }
  if (enter > leave)
    return false;
  // b is set first because both lines need the old a.
  b = {a.x + leave * dx, a.y + leave * dy};
  a = {a.x + enter * dx, a.y + enter * dy};
  return true;
}

// The pieces of the line inside the box. Points far off the page (a ray that
// runs out almost parallel to a surface) would overflow the drawing's fixed-point
// coordinates, and hatching them would never end.
std::vector<std::vector<PagePoint>> InsideBox(const std::vector<PagePoint>& line,
                                              const PageBox& box) {
  std::vector<std::vector<PagePoint>> pieces;
  // True while the last piece ends exactly at the point where the next segment begins.
  bool joined = false;
  for (size_t i = 1; i < line.size(); ++i) {
    PagePoint a = line[i - 1], b = line[i];
    if (!ClipSegment(a, b, box)) {
      joined = false;
      continue;
    }
    if (!joined)
      pieces.push_back({a});
    pieces.back().push_back(b);
    // An end that was cut breaks the line here. Should rounding in the clipping shift an uncut
    // end, the line merely continues as a new piece.
    joined = b.x == line[i].x && b.y == line[i].y;
  }
  return pieces;
}

void StrokeInPlot(cairo_t* cairo, const Geometry& g, int panel,
                  const std::vector<PagePoint>& line) {
  for (const auto& piece : InsideBox(line, g.Box(panel))) StrokeLine(cairo, piece);
}

// Short slanted strokes along a mirror's back, which lies on the right-hand side
// of the line's direction, on the page as in the section.
void HatchBack(cairo_t* cairo, const std::vector<PagePoint>& line) {
  constexpr double kSpacing = 6;
  constexpr double kLength = 5;
  cairo_set_line_width(cairo, 1);
  // The distance from the start of the current segment to the next stroke. What is left over
  // carries into the next segment, so spacing stays even along a curve of short pieces: a first
  // segment 10 long has strokes at 3 and 9, and the next comes 5 into the second.
  double travelled = kSpacing / 2;
  for (size_t i = 1; i < line.size(); ++i) {
    const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
    const double length = std::hypot(dx, dy);
    // Skips repeated points and NaN, which have no direction to divide out.
    if (!(length > 0))
      continue;
    const double tx = dx / length, ty = dy / length;
    // The right-hand normal (-ty, tx), slanted by 45 degrees along the line.
    const double sx = (tx - ty) * std::sqrt(0.5), sy = (tx + ty) * std::sqrt(0.5);
    for (; travelled < length; travelled += kSpacing) {
      const double px = line[i - 1].x + tx * travelled, py = line[i - 1].y + ty * travelled;
      cairo_move_to(cairo, px, py);
      cairo_line_to(cairo, px + sx * kLength, py + sy * kLength);
    }
    travelled -= length;
  }
  cairo_stroke(cairo);
}

// Draws mirror images first, then the curves over them, then the stop. The curves are cut to the
// box before hatching, as HatchBack's loop runs for the full length it is given.
void DrawSurface(cairo_t* cairo, const Geometry& g, int panel, const SurfaceProfile& profile) {
  // Butt caps end a stop's thick bars exactly at the opening; other caps would make it look
  // narrower.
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
  UseDash(cairo, kImageDash);
  UseColour(cairo, kFaintInk);
  for (const ProfileCurve& image : profile.images)
    StrokeInPlot(cairo, g, panel, OnPage(g, panel, image));
  cairo_set_dash(cairo, nullptr, 0, 0);
  UseColour(cairo, kSurfaceInk);
  for (const ProfileCurve& curve : profile.curves) {
    for (const auto& piece : InsideBox(OnPage(g, panel, curve), g.Box(panel))) {
      // Set again for each piece, because HatchBack leaves the width at 1.
      cairo_set_line_width(cairo, profile.mirror ? 2 : 1.5);
      StrokeLine(cairo, piece);
      if (profile.mirror)
        HatchBack(cairo, piece);
    }
  }
  // Two bars, mirrored about the axis: an opening of 5 with a stop edge of 8 is drawn from 5 to 8
  // and from -5 to -8.
  if (profile.opening) {
    cairo_set_line_width(cairo, kStopWidth);
    const double x = g.X(profile.vertexZ);
    for (const double side : {1.0, -1.0})
      StrokeInPlot(
          cairo, g, panel,
          {{x, g.Y(panel, side * *profile.opening)}, {x, g.Y(panel, side * profile.stopEdge)}});
  }
}

// Projects the ray's points into the section with Across, draws the legs, then faint dotted links
// wherever one leg does not start at the point where the last one ended.
void DrawRay(cairo_t* cairo, const Geometry& g, int panel, Section section, const LayoutRay& ray) {
  const auto page = [&](const Point3& point) {
    return PagePoint{g.X(point.z), g.Y(panel, Across(section, point.x, point.y))};
  };
  UseColour(cairo, FateColour(ray.fate), kRayAlpha);
  cairo_set_line_width(cairo, 1);
  for (const RayLeg& leg : ray.legs) {
    if (leg.missed)
      UseDash(cairo, kMissDash);
    StrokeInPlot(cairo, g, panel, {page(leg.from), page(leg.to)});
    // Back to solid, so that a missed leg's dashes do not reach the next leg.
    cairo_set_dash(cairo, nullptr, 0, 0);
  }
  // On a mirror the ray goes on from the image of the point where it met it.
  UseDash(cairo, kFoldDots);
  UseColour(cairo, FateColour(ray.fate), kFoldAlpha);
  for (size_t i = 1; i < ray.legs.size(); ++i) {
    const Point3& at = ray.legs[i - 1].to;
    const Point3& next = ray.legs[i].from;
    // The comparison is exact and made in space, before projection; legs that join need no link.
    if (at.x != next.x || at.y != next.y || at.z != next.z)
      StrokeInPlot(cairo, g, panel, {page(at), page(next)});
  }
  cairo_set_dash(cairo, nullptr, 0, 0);
}

void DrawLamp(cairo_t* cairo, const Geometry& g, int panel, const TrainLayout& layout) {
  // The cylinder's section, cut to the plot; at least a pixel wide and high.
  const PageBox box = g.Box(panel);
  // std::clamp hands a NaN back unchanged, so NaN is sent to the low edge to keep it out of the
  // path.
  const auto inside = [](double value, double low, double high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
  };
  // Absolute values keep left before right and top above bottom when the sheet gives a negative
  // size.
  const double radius = std::fabs(layout.lampRadius);
  const double halfLength = std::fabs(layout.lampLength) / 2;
  const double left = inside(g.X(-halfLength), box.left, box.right);
  const double right = inside(g.X(halfLength), box.left, box.right);
  const double top = inside(g.Y(panel, radius), box.top, box.bottom);
  const double bottom = inside(g.Y(panel, -radius), box.top, box.bottom);
  cairo_rectangle(cairo, left, top, std::max(right - left, 1.0), std::max(bottom - top, 1.0));
  UseColour(cairo, kLampFill);
  // Keeps the path so that the outline below can stroke the same rectangle.
  cairo_fill_preserve(cairo);
  UseColour(cairo, kLampEdge);
  cairo_set_line_width(cairo, 1);
  cairo_stroke(cairo);
}

void DrawAxes(cairo_t* cairo, const Geometry& g, int panel, Section section) {
  const double top = g.plotTop[panel], bottom = top + g.plotHeight[panel];
  const double right = g.plotLeft + g.plotWidth;
  UseColour(cairo, kFrameInk);
  cairo_set_line_width(cairo, 1);
  cairo_rectangle(cairo, g.plotLeft, top, g.plotWidth, g.plotHeight[panel]);
  cairo_stroke(cairo);
  UseFigureFont(cairo, kSmallSize);
  // Asks for about one tick per 90 units along z and one per 45 in height, but at least 2: a plot
  // 960 wide asks for 10.
  const std::vector<double> zTicks =
      RoundTicks(g.extent.zMin, g.extent.zMax, std::max(2, static_cast<int>(g.plotWidth / 90)));
  const std::vector<double> hTicks = RoundTicks(
      -g.hRange[panel], g.hRange[panel], std::max(2, static_cast<int>(g.plotHeight[panel] / 45)));
  for (const auto* ticks : {&zTicks, &hTicks}) {
    // The spacing handed to TickLabel; with fewer than two ticks there is none to measure, and 1
    // is used.
    const double step = ticks->size() > 1 ? (*ticks)[1] - (*ticks)[0] : 1;
    for (const double value : *ticks) {
      UseColour(cairo, kInk);
      if (ticks == &zTicks) {
        cairo_move_to(cairo, g.X(value), bottom);
        cairo_line_to(cairo, g.X(value), bottom + 4);
        cairo_stroke(cairo);
        DrawText(cairo, g.X(value), bottom + 6, TickLabel(value, step), Align::kCentre,
                 Baseline::kTop);
      } else {
        cairo_move_to(cairo, g.plotLeft - 4, g.Y(panel, value));
        cairo_line_to(cairo, g.plotLeft, g.Y(panel, value));
        cairo_stroke(cairo);
        DrawText(cairo, g.plotLeft - 6, g.Y(panel, value), TickLabel(value, step), Align::kEnd,
                 Baseline::kMiddle);
      }
    }
  }
  // Starts 22 units below the plot, under the tick labels, so that text of size 11 still fits in
  // the 34 units of kBelowPlot.
  DrawText(cairo, right, bottom + 6 + kLineHeight, "z mm", Align::kEnd, Baseline::kTop);
  DrawText(cairo, g.plotLeft - 6, top - 4, section == Section::kYZ ? "y mm" : "x mm", Align::kEnd,
           Baseline::kBottom);
}

void DrawLabels(cairo_t* cairo, const Geometry& g, int panel) {
  UseFigureFont(cairo, kSmallSize);
  const double top = g.plotTop[panel];
  for (const Label& label : g.labels) {
    // Must use the same row height and gap as panelAbove in PlanGeometry, or the top row runs into
    // the heading.
    const double baseline = top - kLabelGap - label.row * kLabelRow;
    UseColour(cairo, kFaintInk);
    cairo_set_line_width(cairo, 0.5);
    // A thin leader ties the label to its vertex, which matters when the text was moved sideways
    // or lifted a row.
    cairo_move_to(cairo, label.x, baseline + 2);
    cairo_line_to(cairo, label.x, top);
    cairo_stroke(cairo);
    UseColour(cairo, kInk);
    DrawText(cairo, label.left, baseline, label.text);
  }
}

void DrawPanel(cairo_t* cairo, const Geometry& g, int panel, const TrainLayout& layout) {
  const LayoutSection& section = layout.sections[panel];
  UseFigureFont(cairo, kTextSize, true);
  UseColour(cairo, kInk);
  DrawText(cairo, kMargin,
           g.plotTop[panel] - kLabelGap - g.labelRows * kLabelRow - kPanelHeading + kTextSize,
           section.section == Section::kYZ ? "y-z section" : "x-z section");
  DrawLabels(cairo, g, panel);
  DrawAxes(cairo, g, panel, section.section);

  // The clip holds until the restore. Ticks and labels lie outside the plot, so they are drawn
  // before it; the restore also brings back the earlier dash and line width.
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
  // Later items cover earlier ones: the lamp lies at the bottom and the rays on top.
  DrawLamp(cairo, g, panel, layout);
  for (const SurfaceProfile& profile : section.profiles) DrawSurface(cairo, g, panel, profile);
  for (const LayoutRay& ray : section.rays) DrawRay(cairo, g, panel, section.section, ray);
  cairo_restore(cairo);
  if (section.rays.empty()) {
    UseColour(cairo, kInk);
    UseFigureFont(cairo, kSmallSize);
    DrawText(cairo, g.plotLeft + 6, g.plotTop[panel] + 4,
             "No sampled ray lies in this section's plane.", Align::kStart, Baseline::kTop);
  }
}

// Cases that break share the horizontal stroke after the switch; the others draw their own symbol
// and return. Solid lines are expected on entry, and the dash is cleared at the end for the next
// entry.
void DrawSwatch(cairo_t* cairo, double left, double middle, const LegendEntry& entry) {
  UseColour(cairo, entry.colour);
  const double right = left + kSwatchWidth;
  cairo_set_line_width(cairo, 1);
  switch (entry.swatch) {
    case Swatch::kRay:
      cairo_set_line_width(cairo, 2.5);
      break;
    case Swatch::kLamp:
      cairo_rectangle(cairo, left, middle - 4, kSwatchWidth, 8);
      cairo_fill_preserve(cairo);
      UseColour(cairo, kLampEdge);
      cairo_stroke(cairo);
      return;
    case Swatch::kMirror:
      cairo_set_line_width(cairo, 2);
      cairo_move_to(cairo, left, middle);
      cairo_line_to(cairo, right, middle);
      cairo_stroke(cairo);
      // The line runs to the right, so the hatching hangs below it.
      HatchBack(cairo, {{left, middle}, {right, middle}});
      return;
    case Swatch::kImage:
      UseDash(cairo, kImageDash);
      break;
    case Swatch::kFold:
      UseColour(cairo, entry.colour, kFoldAlpha);
      UseDash(cairo, kFoldDots);
      break;
    case Swatch::kStop:
      cairo_set_line_width(cairo, kStopWidth);
      cairo_move_to(cairo, left + kSwatchWidth / 2, middle - 6);
      cairo_line_to(cairo, left + kSwatchWidth / 2, middle + 6);
      cairo_stroke(cairo);
      return;
  }
  cairo_move_to(cairo, left, middle);
  cairo_line_to(cairo, right, middle);
  cairo_stroke(cairo);
  cairo_set_dash(cairo, nullptr, 0, 0);
}

// Walks down the column in steps of kLineHeight that side.height has to cover, starting at the
// first plot's top as PlanGeometry assumes.
void DrawSide(cairo_t* cairo, const Geometry& g, const TrainLayout& layout, const SideText& side) {
  double y = g.plotTop[0];
  UseColour(cairo, kInk);
  UseFigureFont(cairo, kTextSize, true);
  DrawText(cairo, g.sideLeft, y, "Rays and symbols", Align::kStart, Baseline::kTop);
  y += kLineHeight;
  UseFigureFont(cairo, kSmallSize);
  for (const LegendEntry& entry : side.legend) {
    DrawSwatch(cairo, g.sideLeft, y + kLineHeight / 2, entry);
    // DrawSwatch leaves its own colour set, so the text colour is restored for each entry.
    UseColour(cairo, kInk);
    DrawText(cairo, g.sideLeft + kSwatchWidth + kSwatchGap, y + kLineHeight / 2, entry.text,
             Align::kStart, Baseline::kMiddle);
    y += kLineHeight;
  }
  for (const std::string& note : side.notes) {
    DrawText(cairo, g.sideLeft, y + kLineHeight / 2, note, Align::kStart, Baseline::kMiddle);
    y += kLineHeight;
  }
  y += kLineHeight / 2;
  UseFigureFont(cairo, kTextSize, true);
  DrawText(cairo, g.sideLeft, y, "Surfaces", Align::kStart, Baseline::kTop);
  y += kLineHeight;
  for (size_t r = 0; r < side.table.size(); ++r) {
    // The first row is bold only as a heading; without surfaces it is the message.
    UseFigureFont(cairo, kSmallSize, r == 0 && !layout.surfaces.empty());
    double x = g.sideLeft;
    for (size_t c = 0; c < side.table[r].size(); ++c) {
      // Names to the left of their column, numbers to the right.
      const bool name = c == 1;
      // Numbers end kCellGap before the next column. The lone message is right-aligned too, but
      // its column is as wide as its text plus the gap, so it still starts at sideLeft.
      DrawText(cairo, name ? x : x + side.columnWidths[c] - kCellGap, y + kLineHeight / 2,
               side.table[r][c], name ? Align::kStart : Align::kEnd, Baseline::kMiddle);
      x += side.columnWidths[c];
    }
    y += kLineHeight;
  }
}

// These two deleters let unique_ptr release cairo objects on every way out, exceptions included.
struct SurfaceRelease {
  void operator()(cairo_surface_t* surface) const {
    cairo_surface_destroy(surface);
  }
};
struct ContextRelease {
  void operator()(cairo_t* context) const {
    cairo_destroy(context);
  }
};

}  // namespace

void WriteLayoutFigure(const FigureFile& file, const TrainLayout& layout,
                       const std::string& title) {
  // Text is measured on a scratch surface before the page's size is known.
  const std::unique_ptr<cairo_surface_t, SurfaceRelease> scratch(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
  const std::unique_ptr<cairo_t, ContextRelease> measure(cairo_create(scratch.get()));
  // The side column is planned first because the page size depends on its width and height.
  const SideText side = PlanSideText(measure.get(), layout);
  const Geometry g = PlanGeometry(measure.get(), layout, title, side);
  // The callback holds g, side, layout and title by reference, so it must run before this function
  // returns.
  WriteFigure(file, g.width, g.height, [&](cairo_t* cairo) {
    UseColour(cairo, kInk);
    UseFigureFont(cairo, kTitleSize, true);
    DrawText(cairo, kMargin, kMargin, title, Align::kStart, Baseline::kTop);
    UseFigureFont(cairo, kTextSize);
    DrawText(cairo, kMargin, kMargin + kTitleSize + 8, kSubtitle, Align::kStart, Baseline::kTop);
    for (int panel = 0; panel < 2; ++panel) DrawPanel(cairo, g, panel, layout);
    DrawSide(cairo, g, layout, side);
  });
}

}  // namespace illumtrace::cli
