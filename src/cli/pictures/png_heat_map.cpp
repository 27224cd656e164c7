/*
 * Paints a histogram into an RGB picture of fixed size and saves one PNG for each histogram of a
 * report. The layout constants build on one another from the plot's top left corner, so a change
 * of cell size moves the frame, bar and picture edge together. DrawHeatMapPicture finds the peak
 * once and gives it to both the cells and the bar, which keeps the bar's values true to the cell
 * colours. Later drawing covers earlier drawing, so the watched outline follows the cells and the
 * axis frame follows the outline.
 */
#include "cli/pictures/png_heat_map.h"

#include "cli/pictures/bitmap_font.h"
#include "cli/pictures/colour_map.h"
#include "cli/pictures/png_file.h"
#include "cli/text/number_text.h"

namespace illumtrace::cli {

namespace {

// With 41 cells of 12 pixels the plot is 492 pixels square; it ends at x = 602 and y = 542, and
// the whole picture measures 772 by 602.
constexpr int kPlotSize = kCells * kCellPixels;
constexpr int kPlotRight = kPlotLeft + kPlotSize;
constexpr int kPlotBottom = kPlotTop + kPlotSize;
constexpr int kBarLeft = kPlotRight + 24;
constexpr int kBarWidth = 20;
constexpr int kBarLabelSpace = 126;  // ticks and up to nine characters of value
constexpr int kPictureWidth = kBarLeft + kBarWidth + kBarLabelSpace;
constexpr int kPictureHeight = kPlotBottom + 60;
constexpr int kTickLength = 6;
constexpr int kTextScale = 2;
constexpr int kTitleScale = 3;
constexpr int kTickCellStep = 10;

constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kWatchedOutline{230, 30, 30};

int TextHeight(int scale) {
  return kGlyphHeight * scale;
}

// Left edge of cell a, top edge of cell b (b grows upward).
int CellLeft(int a) {
  return kPlotLeft + a * kCellPixels;
}
// Image rows count downward while b counts upward, hence the flip: cell 40 starts at y = 50, the
// plot's top, and cell 0 at y = 530.
int CellTop(int b) {
  return kPlotTop + (kCells - 1 - b) * kCellPixels;
}

void DrawCells(RgbImage& image, const HeatMap& map, double peak) {
  for (int a = 0; a < kCells; ++a) {
    for (int b = 0; b < kCells; ++b) {
      image.FillRectangle(CellLeft(a), CellTop(b), kCellPixels, kCellPixels,
                          MapColour(ShareOfPeak(map.cells[a][b], peak)));
    }
  }
}

// The four bars lie inside the given rectangle, so a caller that wants an area left uncovered
// passes one larger by the thickness on each side.
void DrawOutline(RgbImage& image, int left, int top, int width, int height, int thickness,
                 Rgb colour) {
  image.FillRectangle(left, top, width, thickness, colour);
  image.FillRectangle(left, top + height - thickness, width, thickness, colour);
  image.FillRectangle(left, top, thickness, height, colour);
  image.FillRectangle(left + width - thickness, top, thickness, height, colour);
}

void DrawAxes(RgbImage& image, const HeatMap& map) {
  // The frame sits one pixel outside the plot so that it hides no part of the outer cells. Its
  // bottom edge is the row kPlotBottom, and the x ticks start on the row below.
  DrawOutline(image, kPlotLeft - 1, kPlotTop - 1, kPlotSize + 2, kPlotSize + 2, 1, kInk);
  const int textHeight = TextHeight(kTextScale);
  for (int cell = 0; cell < kCells; cell += kTickCellStep) {
    const std::string label = ShortNumber(CellCentre(map, cell));
    const int labelWidth = TextWidth(label, kTextScale);
    // Ticks point at the middle of a cell, where its centre value applies: for cell 20, x = 110 +
    // 240 + 6 = 356.
    const int x = CellLeft(cell) + kCellPixels / 2;
    image.FillRectangle(x, kPlotBottom + 1, 1, kTickLength, kInk);
    DrawText(image, x - labelWidth / 2, kPlotBottom + kTickLength + 4, label, kTextScale, kInk);
    const int y = CellTop(cell) + kCellPixels / 2;
    image.FillRectangle(kPlotLeft - 1 - kTickLength, y, kTickLength, 1, kInk);
    DrawText(image, kPlotLeft - kTickLength - 6 - labelWidth, y - textHeight / 2, label, kTextScale,
             kInk);
  }
  const std::string xName = std::string(map.xAxis) + " " + map.unit;
  DrawText(image, kPlotLeft + kPlotSize / 2 - TextWidth(xName, kTextScale) / 2,
           kPlotBottom + kTickLength + 10 + textHeight, xName, kTextScale, kInk);
  const std::string yName = std::string(map.yAxis) + " " + map.unit;
  DrawText(image, kPlotLeft - kTickLength - 6 - TextWidth(yName, kTextScale),
           kPlotTop - 10 - textHeight, yName, kTextScale, kInk);
}

void DrawTitle(RgbImage& image, const HeatMap& map) {
  DrawText(image, kPlotLeft + kPlotSize / 2 - TextWidth(map.title, kTitleScale) / 2, 12, map.title,
           kTitleScale, kInk);
}

void DrawColourBar(RgbImage& image, double peak) {
  for (int y = 0; y < kPlotSize; ++y) {
    // Dividing by kPlotSize - 1 makes the first row exactly 1 and the last exactly 0, so both end
    // colours appear.
    const double share = 1.0 - static_cast<double>(y) / (kPlotSize - 1);
    image.FillRectangle(kBarLeft, kPlotTop + y, kBarWidth, 1, MapColour(share));
  }
  DrawOutline(image, kBarLeft - 1, kPlotTop - 1, kBarWidth + 2, kPlotSize + 2, 1, kInk);
  const int textHeight = TextHeight(kTextScale);
  for (const double share : {0.0, 0.5, 1.0}) {
    // Follows the spacing of the bar's rows: share 0.5 gives 245.5, cut to 245, so its tick is at
    // y = 295.
    const int y = kPlotTop + static_cast<int>((1.0 - share) * (kPlotSize - 1));
    image.FillRectangle(kBarLeft + kBarWidth + 1, y, kTickLength, 1, kInk);
    DrawText(image, kBarLeft + kBarWidth + kTickLength + 4, y - textHeight / 2,
             ShortNumber(share * peak), kTextScale, kInk);
  }
}

}  // namespace

RgbImage DrawHeatMapPicture(const HeatMap& map) {
  RgbImage image(kPictureWidth, kPictureHeight, kPaper);
  const double peak = PeakValue(map);
  DrawTitle(image, map);
  DrawCells(image, map, peak);
  if (map.marksWatchedCell) {
    // A margin of 2 and a thickness of 2 leave the cell's own 12 by 12 pixels visible; the outline
    // covers the edges of its neighbours instead.
    DrawOutline(image, CellLeft(map.watchedA) - 2, CellTop(map.watchedB) - 2, kCellPixels + 4,
                kCellPixels + 4, 2, kWatchedOutline);
  }
  DrawAxes(image, map);
  DrawColourBar(image, peak);
  return image;
}

std::vector<std::string> WriteHeatMapPictures(const std::string& prefix,
                                              const ResultReport& report) {
  std::vector<std::string> paths;
  for (const HeatMap& map : HeatMapsOf(report)) {
    const std::string path = prefix + "-" + map.name + ".png";
    // A failed write throws out of the loop: pictures already written stay on disk, and the caller
    // gets no list of them.
    WritePngFile(path, DrawHeatMapPicture(map));
    paths.push_back(path);
  }
  return paths;
}

}  // namespace illumtrace::cli
