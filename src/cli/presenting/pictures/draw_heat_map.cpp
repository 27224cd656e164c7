#include "cli/presenting/pictures/draw_heat_map.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "cli/presenting/pictures/draw_colour_bar.h"
#include "cli/presenting/pictures/figure_file.h"
#include "cli/presenting/pictures/figure_text.h"

namespace illumtrace::cli {

namespace {

constexpr double kMargin = 20;
constexpr double kMapSize = kCells * kFigureCellSize;
constexpr double kTitleSize = 16;
constexpr double kTextSize = 12.5;
constexpr double kSmallSize = 11.5;
constexpr double kLineHeight = 18;
constexpr double kYAxisRoom = 78;  // left of the map: tick labels and the axis name
constexpr double kXAxisRoom = 42;  // below the lowest panel: tick labels and the axis name
constexpr double kCutGap = 14;
constexpr double kCutDepth = 130;
constexpr double kBarGap = 28;
constexpr double kBarWidth = 18;
constexpr double kAxisNameDistance = 50;
constexpr int kWantedMapTicks = 8;
constexpr int kWantedCutTicks = 3;
// Room above the highest point of a cut for its labels.
constexpr double kCutHeadroom = 1.35;

// Corner ticks of the watched cell: the distance of their middle line outside
// the cell (a line of 3 pixels then covers the 3 pixels next to the cell, and
// its light core of 1 the middle one of those) and the length of their arms.
constexpr double kMarkOffset = 1.5;
constexpr double kMarkLength = 5;

constexpr double kEmptyGrey = 0.95;
// Cells without a colour on the scale (0 on a log scale) are drawn as the page.
constexpr Rgb kBackground{255, 255, 255};

void UseProfileInk(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, 0.12, 0.30, 0.55);
}

void UseWidthInk(cairo_t* cairo) {
  cairo_set_source_rgb(cairo, 0.80, 0.20, 0.10);
}

// The map's axes in mm or rad, from the outer edge of cell 0 to that of cell 40.
Axis XAxisOf(const HeatMap& map, const Box& box) {
  const double edge = (kCentreCell + 0.5) * map.histogram.cellSize;
  return {-edge, edge, box.left, box.Right()};
}
Axis YAxisOf(const HeatMap& map, const Box& box) {
  const double edge = (kCentreCell + 0.5) * map.histogram.cellSize;
  return {-edge, edge, box.Bottom(), box.top};
}

bool IsUsable(const Axis& axis) {
  return std::isfinite(axis.high - axis.low) && axis.high != axis.low;
}

std::vector<double> MapTicks(const Axis& axis) {
  return IsUsable(axis) ? RoundTicks(axis.low, axis.high, kWantedMapTicks) : std::vector<double>{};
}

std::string AxisName(const char* axis, const char* unit) {
  return std::string(axis) + " (" + unit + ")";
}

// The cells as squares, +y upward. Each square reaches a little into its
// neighbours to the right and below, which are drawn after it, so that no
// viewer shows a hairline seam between two cells.
void DrawCells(cairo_t* cairo, const HeatMap& map, const Box& box) {
  constexpr double kOverlap = 0.25;
  cairo_save(cairo);
  cairo_rectangle(cairo, box.left, box.top, box.width, box.height);
  cairo_clip(cairo);
  for (int b = kCells - 1; b >= 0; --b) {
    for (int a = 0; a < kCells; ++a) {
      const std::optional<double> fraction = ScaleFraction(map.scale, map.histogram.cells[a][b]);
      const Rgb colour = fraction ? ScaleColour(map.scale, *fraction) : kBackground;
      cairo_set_source_rgb(cairo, colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0);
      cairo_rectangle(cairo, box.left + a * kFigureCellSize,
                      box.top + (kCells - 1 - b) * kFigureCellSize, kFigureCellSize + kOverlap,
                      kFigureCellSize + kOverlap);
      cairo_fill(cairo);
    }
  }
  cairo_restore(cairo);
}

// A panel with nothing to show: light grey, with its note in the middle, or a
// quarter down from the top where `keepClear` (a height on the page) would
// put the note over the watched cell's mark.
void DrawEmpty(cairo_t* cairo, const Box& box, const std::string& note,
               double keepClear = std::nan("")) {
  cairo_set_source_rgb(cairo, kEmptyGrey, kEmptyGrey, kEmptyGrey);
  cairo_rectangle(cairo, box.left, box.top, box.width, box.height);
  cairo_fill(cairo);
  UseGreyInk(cairo);
  const double middle = box.top + box.height / 2;
  const bool clash = std::fabs(keepClear - middle) < 2 * kFigureCellSize;
  DrawText(cairo, box.left + box.width / 2, clash ? box.top + box.height / 4 : middle, note,
           Align::kCentre, Baseline::kMiddle);
}

// Four corner ticks just outside the cell, dark with a light core so that they
// show on every colour of the map.
void DrawWatchedCellMark(cairo_t* cairo, const HeatMap& map, const Box& box) {
  const double left = box.left + map.watchedA * kFigureCellSize - kMarkOffset;
  const double top = box.top + (kCells - 1 - map.watchedB) * kFigureCellSize - kMarkOffset;
  const double size = kFigureCellSize + 2 * kMarkOffset;
  const auto corners = [&] {
    for (const double sx : {0.0, 1.0}) {
      for (const double sy : {0.0, 1.0}) {
        const double x = left + sx * size;
        const double y = top + sy * size;
        const double dx = sx == 0 ? kMarkLength : -kMarkLength;
        const double dy = sy == 0 ? kMarkLength : -kMarkLength;
        cairo_move_to(cairo, x + dx, y);
        cairo_line_to(cairo, x, y);
        cairo_line_to(cairo, x, y + dy);
      }
    }
  };
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_SQUARE);
  cairo_set_source_rgb(cairo, 0, 0, 0);
  cairo_set_line_width(cairo, 3);
  corners();
  cairo_stroke(cairo);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_set_line_width(cairo, 1);
  corners();
  cairo_stroke(cairo);
  cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
}

// A cut of the map as a line through the cell centres. `along` places a cell
// position (mm or rad) along the cut's own axis and `across` places a value;
// `upright` is true for the row cut (values upward) and false for the column
// cut (values to the right).
struct CutPlot {
  const ProfileCut& cut;
  Axis along;
  Axis across;
  bool upright;

  void MoveOrLine(double position, double value, bool move, cairo_t* cairo) const {
    const double x = upright ? along.Place(position) : across.Place(value);
    const double y = upright ? across.Place(value) : along.Place(position);
    move ? cairo_move_to(cairo, x, y) : cairo_line_to(cairo, x, y);
  }

  void DrawCurve(cairo_t* cairo) const {
    UseProfileInk(cairo);
    cairo_set_line_width(cairo, 1.5);
    bool drawing = false;
    for (int cell = 0; cell < kCells; ++cell) {
      const double value = cut.profile.values[cell];
      if (!std::isfinite(value)) {
        drawing = false;
        continue;
      }
      MoveOrLine(CellCentre(cut.profile.cellSize, cell), value, !drawing, cairo);
      drawing = true;
    }
    cairo_stroke(cairo);
  }

  // The field's width: a line at half the plateau from edge to edge, with
  // short bars at its ends.
  void DrawWidth(cairo_t* cairo) const {
    UseWidthInk(cairo);
    cairo_set_line_width(cairo, 1.5);
    MoveOrLine(cut.low, cut.level, true, cairo);
    MoveOrLine(cut.high, cut.level, false, cairo);
    cairo_stroke(cairo);
    for (const double end : {cut.low, cut.high}) {
      const double at = along.Place(end);
      const double level = across.Place(cut.level);
      if (upright) {
        cairo_move_to(cairo, at, level - 4);
        cairo_line_to(cairo, at, level + 4);
      } else {
        cairo_move_to(cairo, level - 4, at);
        cairo_line_to(cairo, level + 4, at);
      }
    }
    cairo_stroke(cairo);
  }
};

// The cut's value axis: from 0 to above its highest value, with room for labels.
Axis ValueAxisOf(const ProfileCut& cut, const Box& box, bool upright) {
  double highest = 2 * cut.level;
  for (const double value : cut.profile.values) highest = std::fmax(highest, value);
  const double top = highest * kCutHeadroom;
  return upright ? Axis{0, top, box.Bottom(), box.top} : Axis{0, top, box.left, box.Right()};
}

// The panel of a cut: its curve and the field's width inside the box, the
// value axis on the left (row cut) or at the bottom (column cut); or the
// panel drawn empty. Returns whether the cut holds light.
bool DrawCutPanel(cairo_t* cairo, const HeatMapFigure& figure, const ProfileCut& cut,
                  const Box& box, const Axis& along, bool upright) {
  UseFigureFont(cairo, kSmallSize);
  if (!(cut.level > 0) || !IsUsable(along)) {
    DrawEmpty(cairo, box, figure.map.emptyNote);
    return false;
  }
  const CutPlot plot{cut, along, ValueAxisOf(cut, box, upright), upright};
  // The column cut is narrow: fewer ticks.
  const std::vector<double> ticks =
      RoundTicks(0, plot.across.high, upright ? kWantedCutTicks : kWantedCutTicks - 1);
  DrawTicks(cairo, box, upright ? Side::kLeft : Side::kBottom, plot.across, ticks,
            TickLabels(ticks));
  cairo_save(cairo);
  cairo_rectangle(cairo, box.left, box.top, box.width, box.height);
  cairo_clip(cairo);
  plot.DrawWidth(cairo);
  plot.DrawCurve(cairo);
  cairo_restore(cairo);
  return true;
}

void DrawRowCut(cairo_t* cairo, const HeatMapFigure& figure, const Box& box) {
  const ProfileCut& cut = figure.row;
  const Axis along = XAxisOf(figure.map, box);
  if (DrawCutPanel(cairo, figure, cut, box, along, true)) {
    UseWidthInk(cairo);
    DrawText(cairo, box.Right() - 6, box.top + 5,
             cut.width + (cut.open ? " (lit to the edge)" : ""), Align::kEnd, Baseline::kTop);
  }
  UseInk(cairo);
  DrawText(cairo, box.left + 6, box.top + 5, cut.place + " (" + cut.band + ")", Align::kStart,
           Baseline::kTop);
  DrawFrame(cairo, box);
  const std::vector<double> ticks = MapTicks(along);
  UseFigureFont(cairo, kTextSize);
  DrawTicks(cairo, box, Side::kBottom, along, ticks, TickLabels(ticks));
  DrawAxisName(cairo, box, Side::kBottom, 22, AxisName(figure.map.xAxis, figure.map.unit));
  UseFigureFont(cairo, kSmallSize);
  DrawAxisName(cairo, box, Side::kLeft, kAxisNameDistance, figure.map.valueName);
}

void DrawColumnCut(cairo_t* cairo, const HeatMapFigure& figure, const Box& box) {
  const ProfileCut& cut = figure.column;
  const Axis along = YAxisOf(figure.map, box);
  DrawCutPanel(cairo, figure, cut, box, along, false);
  DrawFrame(cairo, box);
  DrawTicks(cairo, box, Side::kLeft, along, MapTicks(along), {});
  // Below the cut, right of the row cut: the value axis's name and the cut's
  // labels, all from the cut's left edge, where the page has room on the right.
  UseInk(cairo);
  double below = box.Bottom() + kTickLength + kTickGap + kLineHeight;
  DrawText(cairo, box.left, below, figure.map.valueName, Align::kStart, Baseline::kTop);
  below += 1.6 * kLineHeight;
  for (const std::string& line : {cut.place, cut.band}) {
    DrawText(cairo, box.left, below, line, Align::kStart, Baseline::kTop);
    below += kLineHeight;
  }
  UseWidthInk(cairo);
  DrawText(cairo, box.left, below, cut.width, Align::kStart, Baseline::kTop);
  if (cut.open)
    DrawText(cairo, box.left, below + kLineHeight, "(lit to the edge)", Align::kStart,
             Baseline::kTop);
}

// A path over the map, clipped to it: a dark line `width` wide with a light
// core a third as wide, seen on any colour.
void StrokeOverMap(cairo_t* cairo, const Box& box, double width,
                   const std::function<void()>& path) {
  cairo_save(cairo);
  cairo_rectangle(cairo, box.left, box.top, box.width, box.height);
  cairo_clip(cairo);
  for (const auto& [line, grey] : {std::pair{width, 0.0}, std::pair{width / 3, 1.0}}) {
    cairo_set_source_rgb(cairo, grey, grey, grey);
    cairo_set_line_width(cairo, line);
    path();
    cairo_stroke(cairo);
  }
  cairo_restore(cairo);
}

// The target's outline on the map, dark with a light core as the watched
// cell's mark, clipped to the map.
void DrawTarget(cairo_t* cairo, const HeatMapFigure& figure, const Box& box) {
  const Axis x = XAxisOf(figure.map, box);
  const Axis y = YAxisOf(figure.map, box);
  if (!figure.target || !IsUsable(x) || !IsUsable(y))
    return;
  const Rectangle& target = *figure.target;
  const double left = x.Place(target.centreX - target.width / 2);
  const double right = x.Place(target.centreX + target.width / 2);
  const double top = y.Place(target.centreY + target.height / 2);
  const double bottom = y.Place(target.centreY - target.height / 2);
  StrokeOverMap(cairo, box, 3, [&] {
    cairo_rectangle(cairo, std::fmin(left, right), std::fmin(top, bottom), std::fabs(right - left),
                    std::fabs(bottom - top));
  });
}

// The lenslets' edges, halfway between their centres, across the map.
void DrawLensletGrid(cairo_t* cairo, const HeatMapFigure& figure, const Box& box) {
  const Axis x = XAxisOf(figure.map, box);
  const Axis y = YAxisOf(figure.map, box);
  if (!figure.lenslets || !IsUsable(x) || !IsUsable(y))
    return;
  const LensletGrid& grid = *figure.lenslets;
  // Edges closer than a few pixels would hide the map: none are drawn then.
  constexpr int kMostEdges = 200;
  const auto edges = [&](const Axis& axis, double pitch, double centre) {
    std::vector<double> at;
    const double low = std::fmin(axis.low, axis.high);
    const double high = std::fmax(axis.low, axis.high);
    if (!((high - low) / pitch < kMostEdges))
      return at;
    const double first = std::ceil((low - centre) / pitch - 0.5);
    for (int n = 0; n <= kMostEdges; ++n) {
      const double edge = centre + (first + n + 0.5) * pitch;
      if (!(edge <= high))
        break;
      if (edge >= low)
        at.push_back(axis.Place(edge));
    }
    return at;
  };
  StrokeOverMap(cairo, box, 2, [&] {
    for (const double at : edges(x, grid.pitchX, grid.centreX)) {
      cairo_move_to(cairo, at, box.top);
      cairo_line_to(cairo, at, box.Bottom());
    }
    for (const double at : edges(y, grid.pitchY, grid.centreY)) {
      cairo_move_to(cairo, box.left, at);
      cairo_line_to(cairo, box.Right(), at);
    }
  });
}

// The cone's rim in the angles U and V: the directions at the half-angle t
// from the axis, tan U = tan t cos p and tan V = tan t sin p around p.
void DrawConeRim(cairo_t* cairo, const HeatMapFigure& figure, const Box& box) {
  const Axis u = XAxisOf(figure.map, box);
  const Axis v = YAxisOf(figure.map, box);
  if (!figure.coneHalfAngle || !IsUsable(u) || !IsUsable(v))
    return;
  constexpr int kSteps = 180;
  const double tanRim = std::tan(*figure.coneHalfAngle);
  StrokeOverMap(cairo, box, 2, [&] {
    for (int step = 0; step <= kSteps; ++step) {
      const double around = 6.28318530717959 * step / kSteps;
      const double atU = u.Place(std::atan(tanRim * std::cos(around)));
      const double atV = v.Place(std::atan(tanRim * std::sin(around)));
      step == 0 ? cairo_move_to(cairo, atU, atV) : cairo_line_to(cairo, atU, atV);
    }
  });
}

void DrawMap(cairo_t* cairo, const HeatMapFigure& figure, const Box& box) {
  const HeatMap& map = figure.map;
  UseFigureFont(cairo, kTextSize);
  if (ShowsNothing(map.scale)) {
    const double watchedRow = box.top + (kCells - 0.5 - map.watchedB) * kFigureCellSize;
    DrawEmpty(cairo, box, map.emptyNote, map.marksWatchedCell ? watchedRow : std::nan(""));
  } else {
    DrawCells(cairo, map, box);
  }
  DrawFrame(cairo, box);
  DrawLensletGrid(cairo, figure, box);
  DrawConeRim(cairo, figure, box);
  DrawTarget(cairo, figure, box);
  if (map.marksWatchedCell)
    DrawWatchedCellMark(cairo, map, box);
  UseFigureFont(cairo, kTextSize);
  const Axis x = XAxisOf(map, box);
  const Axis y = YAxisOf(map, box);
  const std::vector<double> xTicks = MapTicks(x);
  const std::vector<double> yTicks = MapTicks(y);
  // With cuts, the x axis is labelled once, below the row cut.
  DrawTicks(cairo, box, Side::kBottom, x, xTicks,
            figure.hasCuts ? std::vector<std::string>{} : TickLabels(xTicks));
  DrawTicks(cairo, box, Side::kLeft, y, yTicks, TickLabels(yTicks));
  if (!figure.hasCuts)
    DrawAxisName(cairo, box, Side::kBottom, 22, AxisName(map.xAxis, map.unit));
  DrawAxisName(cairo, box, Side::kLeft, kAxisNameDistance, AxisName(map.yAxis, map.unit));
}

void DrawHeader(cairo_t* cairo, const HeatMapFigure& figure, double width) {
  const double room = width - 2 * kMargin;
  double baseline = kMargin + kTitleSize;
  UseInk(cairo);
  UseFigureFont(cairo, kTitleSize, true);
  DrawText(cairo, kMargin, baseline, FittedText(cairo, figure.title, room));
  UseFigureFont(cairo, kTextSize);
  baseline += kLineHeight + 4;
  UseGreyInk(cairo);
  DrawText(cairo, kMargin, baseline, FittedText(cairo, figure.source, room));
  UseInk(cairo);
  for (const std::string& line : figure.header) {
    baseline += kLineHeight;
    DrawText(cairo, kMargin, baseline, FittedText(cairo, line, room));
  }
}

void DrawNotes(cairo_t* cairo, const HeatMapFigure& figure, const HeatMapLayout& layout) {
  UseFigureFont(cairo, kTextSize);
  UseInk(cairo);
  double top = layout.notesTop;
  for (const std::string& line : figure.notes) {
    DrawText(cairo, kMargin, top, FittedText(cairo, line, layout.width - 2 * kMargin),
             Align::kStart, Baseline::kTop);
    top += kLineHeight;
  }
}

}  // namespace

HeatMapLayout LayoutOf(const HeatMapFigure& figure) {
  HeatMapLayout layout;
  const double mapTop =
      kMargin + kTitleSize + 4 + kLineHeight * (1 + figure.header.size()) + kLineHeight;
  layout.map = {kMargin + kYAxisRoom, mapTop, kMapSize, kMapSize};
  double right = layout.map.Right();
  double bottom = layout.map.Bottom();
  if (figure.hasCuts) {
    layout.column = {right + kCutGap, mapTop, kCutDepth, kMapSize};
    layout.row = {layout.map.left, bottom + kCutGap, kMapSize, kCutDepth};
    right = layout.column.Right();
    bottom = layout.row.Bottom();
  }
  layout.bar = {right + kBarGap, mapTop, kBarWidth, kMapSize};
  layout.width = layout.bar.Right() + kColourBarRoom + kMargin;
  layout.notesTop = bottom + kXAxisRoom + 8;
  layout.height = layout.notesTop + kLineHeight * figure.notes.size() + kMargin;
  return layout;
}

void DrawHeatMapFigure(cairo_t* cairo, const HeatMapFigure& figure) {
  const HeatMapLayout layout = LayoutOf(figure);
  DrawHeader(cairo, figure, layout.width);
  DrawMap(cairo, figure, layout.map);
  if (figure.hasCuts) {
    DrawRowCut(cairo, figure, layout.row);
    DrawColumnCut(cairo, figure, layout.column);
  }
  UseFigureFont(cairo, kTextSize);
  DrawColourBar(cairo, layout.bar, figure.map.scale, figure.map.valueName);
  DrawNotes(cairo, figure, layout);
}

FigureDrawing HeatMapDrawing(const HeatMapFigure& figure) {
  const HeatMapLayout layout = LayoutOf(figure);
  return {layout.width, layout.height,
          [figure](cairo_t* cairo) { DrawHeatMapFigure(cairo, figure); }};
}

std::vector<std::string> WriteHeatMapFigures(const CommandLine& line,
                                             std::span<const HeatMapFigure> figures) {
  std::vector<std::string> paths;
  for (const HeatMapFigure& figure : figures) {
    const FigureDrawing drawing = HeatMapDrawing(figure);
    for (const FigureFile& file : FigureFilesFor(line, figure.fileName)) {
      WriteFigure(file, drawing);
      paths.push_back(file.path);
    }
  }
  return paths;
}

}  // namespace illumtrace::cli
