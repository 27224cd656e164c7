/*
 * Plans and draws the column beside the layout's plots: a legend, some notes and a table of the
 * surfaces. Planning comes first, because it turns the layout into finished text and measures it,
 * and the page is sized from the resulting width and height. Drawing then works from the plan
 * alone, walking down in steps of one line height and reusing the measured column widths. The two
 * must therefore agree on fonts, gaps and the number of lines.
 */
#include "cli/presenting/layout/layout_side.h"

#include <algorithm>

#include "cli/presenting/layout/page_lines.h"
#include "cli/presenting/pictures/figure_text.h"
#include "cli/reading/sheets/surface_types.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

// The number of headings fixes the number of table columns, so each surface row must hold its
// cells in this order and no more of them than there are headings.
constexpr const char* kTableHeading[] = {"s", "type", "z mm", "CURV", "PAR1", "PAR2"};
constexpr double kSwatchWidth = 22;
constexpr double kSwatchGap = 8;
// Each column's measured width includes this gap, and drawing takes it off again to align the
// numbers.
constexpr double kCellGap = 12;

std::vector<LegendEntry> PlanLegend(const TrainLayout& layout) {
  std::vector<LegendEntry> legend;
  // Each fate gets its entry even when its count is 0. The count adds up both sections: 12 rays in
  // one and 9 in the other show as 21.
  for (const FateStyle& style : kFateStyles) {
    int count = 0;
    for (const LayoutSection& section : layout.sections) count += section.Count(style.fate);
    legend.push_back({Swatch::kRay, style.colour,
                      std::string(FateName(style.fate)) + "  " + std::to_string(count)});
  }
  legend.push_back({Swatch::kLamp, kLampFill, "the lamp, radius SRC_R, length SRC_L"});
  // Tests the profiles of the first section only, so a symbol gets its entry only if a profile
  // there calls for it. The test is a plain function pointer, so the lambdas passed in cannot
  // capture anything.
  const auto any = [&layout](bool (*test)(const SurfaceProfile&)) {
    const auto& profiles = layout.sections[0].profiles;
    return std::any_of(profiles.begin(), profiles.end(), test);
  };
  // One mirror brings three entries, since its image and the step from mirror to image are drawn
  // in styles of their own. The step borrows the first fate's colour as a sample.
  if (any([](const SurfaceProfile& p) { return p.mirror; })) {
    legend.push_back({Swatch::kMirror, kSurfaceInk, "a mirror, hatched on its back"});
    legend.push_back({Swatch::kImage, kFaintInk, "its image in its vertex plane"});
    legend.push_back({Swatch::kFold, kFateStyles[0].colour, "a ray going on from the image"});
  }
  if (any([](const SurfaceProfile& p) { return p.opening.has_value(); }))
    legend.push_back({Swatch::kStop, kSurfaceInk, "an aperture's stop"});
  if (!layout.lensEdges.empty())
    legend.push_back({Swatch::kLensEdge, kLensEdgeInk,
                      "a lens's surfaces cross below the run's rays (no edge)"});
  return legend;
}

// Draws one sample centred on the height `middle`. The cases that break only set a line style and
// share the horizontal stroke at the end; those that return have drawn a shape of their own.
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
      // The path is kept after the fill so that the stroke can outline the same rectangle in the
      // edge colour.
      cairo_fill_preserve(cairo);
      UseColour(cairo, kLampEdge);
      cairo_stroke(cairo);
      return;
    case Swatch::kMirror:
      cairo_set_line_width(cairo, 2);
      cairo_move_to(cairo, left, middle);
      cairo_line_to(cairo, right, middle);
      cairo_stroke(cairo);
      // The mirror's line is stroked first, because HatchBack sets a thinner line width of its
      // own. The line runs from left to right, so the hatching falls below it on the page.
      HatchBack(cairo, {{left, middle}, {right, middle}});
      return;
    case Swatch::kImage:
      UseDash(cairo, kImageDash);
      break;
    case Swatch::kFold:
      UseColour(cairo, entry.colour, kFoldAlpha);
      UseDash(cairo, kFoldDots);
      break;
    case Swatch::kLensEdge:
      DrawLensEdgeMark(cairo, left + kSwatchWidth / 2, middle);
      return;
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
  // The dash stays set in the cairo context, so without this reset the swatches after an image or
  // a fold would be dashed too. The cases that return early set no dash.
  cairo_set_dash(cairo, nullptr, 0, 0);
}

}  // namespace

SideColumn PlanSideColumn(cairo_t* cairo, const TrainLayout& layout) {
  const LayoutSampling& sampling = layout.sampling;
  SideColumn side;
  side.legend = PlanLegend(layout);
  if (layout.passes < 1)
    side.notes.push_back("The sheet has no index column: no ray is traced.");
  else
    side.notes.push_back("Index column " + std::to_string(layout.indexColumn + 1) + " of " +
                         std::to_string(layout.passes) + ", the middle one.");
  side.notes.push_back("Up to " + std::to_string(sampling.points) +
                       " launch points per section, about " + std::to_string(sampling.rays) +
                       " rays in all.");
  // Without surfaces the table is a single row of one cell, which must not be drawn bold as a
  // heading.
  side.tableHeading = !layout.surfaces.empty();
  if (side.tableHeading)
    side.table.push_back({std::begin(kTableHeading), std::end(kTableHeading)});
  else
    side.table.push_back({"none: the rays end on the lamp"});
  for (const LayoutSurface& surface : layout.surfaces) {
    // The surface's type decides which parameters mean anything: one that the type does not use
    // shows as "-", whatever value the surface holds.
    const SurfaceType& type = SurfaceTypeOf(surface.code);
    side.table.push_back({std::to_string(surface.surface),
                          std::to_string(surface.code) + " " + SurfaceLabel(surface),
                          ShortNumber(surface.vertexZ, 6), ShortNumber(surface.curv, 5),
                          type.par1 ? ShortNumber(surface.par1, 5) : "-",
                          type.par2 ? ShortNumber(surface.par2, 5) : "-"});
  }
  // The widths below hold only for the font set here, so this size must stay the one in which
  // DrawSideColumn writes the legend, the notes and the table rows.
  UseFigureFont(cairo, kSmallSize);
  // The first row sets the number of columns. A longer row after it would write past the end of
  // the widths.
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
  // Counted in lines: a heading, the legend, the notes, 1.5 lines of space, the second heading and
  // the table. With 8 entries, 2 notes and 4 rows that is 17.5 lines of 16, or 280. Change it
  // along with the steps of y in DrawSideColumn, which uses one line less.
  side.height =
      kLineHeight * (1 + side.legend.size() + side.notes.size() + 1.5 + 1 + side.table.size());
  return side;
}

// Here `left` and `top` are the column's upper left corner, and y is the top of the line being
// written. The plan must have been measured with the same fonts, since nothing is measured again
// here.
void DrawSideColumn(cairo_t* cairo, double left, double top, const SideColumn& side) {
  double y = top;
  UseInk(cairo);
  UseFigureFont(cairo, kTextSize, true);
  DrawText(cairo, left, y, "Rays and symbols", Align::kStart, Baseline::kTop);
  y += kLineHeight;
  UseFigureFont(cairo, kSmallSize);
  for (const LegendEntry& entry : side.legend) {
    DrawSwatch(cairo, left, y + kLineHeight / 2, entry);
    // DrawSwatch leaves its own colour set, so the ink has to be restored before each text.
    UseInk(cairo);
    DrawText(cairo, left + kSwatchWidth + kSwatchGap, y + kLineHeight / 2, entry.text,
             Align::kStart, Baseline::kMiddle);
    y += kLineHeight;
  }
  for (const std::string& note : side.notes) {
    DrawText(cairo, left, y + kLineHeight / 2, note, Align::kStart, Baseline::kMiddle);
    y += kLineHeight;
  }
  y += kLineHeight / 2;
  UseFigureFont(cairo, kTextSize, true);
  DrawText(cairo, left, y, "Surfaces", Align::kStart, Baseline::kTop);
  y += kLineHeight;
  for (size_t r = 0; r < side.table.size(); ++r) {
    // The font is set anew for each row, because only a real heading row is bold.
    UseFigureFont(cairo, kSmallSize, r == 0 && side.tableHeading);
    double x = left;
    for (size_t c = 0; c < side.table[r].size(); ++c) {
      // Names to the left of their column, numbers to the right.
      const bool name = c == 1;
      // A number ends one gap before the next column: a column at x = 100 with a width of 50 puts
      // its right end at 138. The lone "none" cell also takes this path, and as its column is just
      // as wide as its text plus the gap, it still starts at the left edge.
      DrawText(cairo, name ? x : x + side.columnWidths[c] - kCellGap, y + kLineHeight / 2,
               side.table[r][c], name ? Align::kStart : Align::kEnd, Baseline::kMiddle);
      x += side.columnWidths[c];
    }
    y += kLineHeight;
  }
}

}  // namespace illumtrace::cli
