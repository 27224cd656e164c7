#pragma once

// Where the layout figure puts everything: the stretch of the sheet's frame
// that each section shows at one scale, the two plots, the surface labels above
// them, the side column's place and the page's size.

#include <cairo.h>

#include <string>
#include <vector>

#include "cli/presenting/layout/page_lines.h"
#include "cli/reading/layout/train_layout.h"

namespace illumtrace::cli {

// A surface's label above the plots, lifted by rows where labels would overlap.
struct PageLabel {
  std::string text;
  double x;     // the vertex's x on the page
  double left;  // the text's left end
  int row;      // 0 nearest to the plot
};

struct PagePlan {
  double zMin = 0, zMax = 0;  // the stretch of z shown, mm
  double scale = 1;           // page units per mm, on both axes
  double hRange[2] = {1, 1};  // half the height shown in each section, mm
  double plotLeft = 0, plotWidth = 0;
  double plotTop[2] = {0, 0};
  double plotHeight[2] = {0, 0};
  std::vector<PageLabel> labels;
  int labelRows = 0;
  double sideLeft = 0;  // the side column's left edge, level with the first plot's top
  double width = 0, height = 0;

  double X(double z) const {
    return plotLeft + (z - zMin) * scale;
  }
  double Y(int panel, double h) const {
    return plotTop[panel] + plotHeight[panel] / 2 - h * scale;
  }
  Box Plot(int panel) const {
    return {plotLeft, plotTop[panel], plotWidth, plotHeight[panel]};
  }
  // The plot with a margin, beyond which nothing is drawn.
  Box ClipBox(int panel) const {
    return {plotLeft - 2, plotTop[panel] - 2, plotWidth + 4, plotHeight[panel] + 4};
  }
  double HeadingBaseline(int panel) const;  // the section's name
  double LabelBaseline(int panel, const PageLabel& label) const;
  double SubtitleTop() const;
};

// The subtitle under the figure's title.
inline constexpr const char* kLayoutSubtitle =
    "Sections through the lamp's axis in the unfolded frame of the sheet: z along the axis, "
    "both axes in mm at one scale.";

// Plans the page for the layout, its title and a side column of the size given;
// measures text on `cairo`.
PagePlan PlanPage(cairo_t* cairo, const TrainLayout& layout, const std::string& title,
                  double sideWidth, double sideHeight);

}  // namespace illumtrace::cli
