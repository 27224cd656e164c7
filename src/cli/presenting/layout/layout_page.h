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

// A surface's label above the plots: its text starts just right of its leader,
// a line straight up from the plot at the vertex, and is lifted by rows where it
// would meet another label or another label's leader.
struct PageLabel {
  std::string text;
  double x;      // the vertex's x on the page, where the leader runs
  double left;   // the text's left end
  double width;  // the text's width
  int row;       // 0 nearest to the plot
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
  double labelAscent = 0, labelDescent = 0;  // of the labels' font
  std::vector<int> panels;                   // the sections drawn, top to bottom: 0 y-z, 1 x-z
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
  // The box of the label's text above the panel's plot.
  Box LabelBox(int panel, const PageLabel& label) const;
  // The label's leader: from the plot's top edge up to the label's baseline, at x.
  double LeaderTop(int panel, const PageLabel& label) const;
  double SubtitleTop() const;
};

// The subtitle under the figure's title.
inline constexpr const char* kLayoutSubtitle =
    "Sections through the lamp's axis in the unfolded frame of the sheet: z along the axis, "
    "both axes in mm at one scale.";

// Plans the page for the layout's sections named (both, or one), its title and
// a side column of the size given; measures text on `cairo`. Every choice of
// sections shows the train at the same scale.
PagePlan PlanPage(cairo_t* cairo, const TrainLayout& layout, const std::string& title,
                  double sideWidth, double sideHeight, const std::vector<int>& panels);

}  // namespace illumtrace::cli
