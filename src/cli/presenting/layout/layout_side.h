#pragma once

// The layout figure's side column: the legend of the rays' fates (with their
// counts) and of the symbols, notes on the sample, and the surface table.

#include <cairo.h>

#include <string>
#include <vector>

#include "cli/presenting/layout/layout_style.h"
#include "cli/reading/layout/train_layout.h"

namespace illumtrace::cli {

// What a legend entry shows in front of its text.
enum class Swatch { kRay, kLamp, kMirror, kImage, kFold, kStop, kLensEdge };

struct LegendEntry {
  Swatch swatch;
  Colour colour;
  std::string text;
};

struct SideColumn {
  std::vector<LegendEntry> legend;
  std::vector<std::string> notes;
  std::vector<std::vector<std::string>> table;  // heading row first
  bool tableHeading = false;
  std::vector<double> columnWidths;
  double width = 0;
  double height = 0;
};

// The column's text for the layout, measured on `cairo`.
SideColumn PlanSideColumn(cairo_t* cairo, const TrainLayout& layout);

void DrawSideColumn(cairo_t* cairo, double left, double top, const SideColumn& side);

}  // namespace illumtrace::cli
