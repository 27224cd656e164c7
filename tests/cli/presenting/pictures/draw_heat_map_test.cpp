// The heat-map figures as files: a PNG that decodes to the layout's size with
// each cell in its colour, an SVG that parses as XML, a PDF with a page and an
// embedded font.
#include "cli/presenting/pictures/draw_heat_map.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"
#include "cli/presenting/reports/report_maps.h"
#include "cli/shared/exit_status.h"

namespace illumtrace::cli {
namespace {

using testing::ReadFile;
using testing::TempFolder;

// A decoded PNG, read back through Cairo.
class Picture {
 public:
  // Cairo returns a surface object even when the file cannot be read and records the error in its
  // status, so Decoded must be checked before pixels are taken.
  explicit Picture(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  // The picture owns its surface, so it is handed around by reference rather than copied.
  ~Picture() {
    cairo_surface_destroy(surface_);
  }
  bool Decoded() const {
    return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  }
  int Width() const {
    return cairo_image_surface_get_width(surface_);
  }
  int Height() const {
    return cairo_image_surface_get_height(surface_);
  }
  // Coordinates are truncated to the pixel that contains them: 12.5 reads pixel 12. There is no
  // range check, so callers stay within Width and Height.
  Rgb At(double x, double y) const {
    // Cairo requires a flush before its pixel memory is read directly.
    cairo_surface_flush(surface_);
    // Rows are a stride apart in bytes, which may be more than four bytes times the width.
    const unsigned char* row = cairo_image_surface_get_data(surface_) +
                               static_cast<int>(y) * cairo_image_surface_get_stride(surface_);
    // Cairo stores a pixel as one 32-bit word in native byte order, with red in bits 16 to 23.
    // Reading whole words and shifting gives the same result on any byte order.
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[static_cast<int>(x)];
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
            static_cast<uint8_t>(pixel)};
  }

 private:
  cairo_surface_t* surface_;
};

constexpr Rgb kWhite{255, 255, 255};

// The centre of cell [a][b] on the page: +y upward, so b = 40 is the top row.
Rgb CellPixel(const Picture& picture, const HeatMapLayout& layout, int a, int b) {
  // The half cell leads to the middle: b = 40 lies 0.5 cells below the top edge, b = 0 lies 40.5
  // below it.
  return picture.At(layout.map.left + (a + 0.5) * kFigureCellSize,
                    layout.map.top + (kCells - 0.5 - b) * kFigureCellSize);
}

CommandLine FigureOptions(const std::string& prefix) {
  CommandLine line;
  // All three options share one prefix; the files differ by map name and extension.
  for (const char* option : {"--png", "--svg", "--pdf"}) line.values[option] = prefix;
  return line;
}

// Well-formed XML in the small: every element that opens is closed in order.
bool ClosesEveryElement(const std::string& xml) {
  // Names of the elements still open, the innermost last.
  std::vector<std::string> open;
  for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    if (xml.compare(at, 4, "<!--") == 0) {
      at = xml.find("-->", at);
      continue;
    }
    // A tag that never ends means the text was cut off.
    const size_t end = xml.find('>', at);
    if (end == std::string::npos)
      return false;
    const std::string tag = xml.substr(at + 1, end - at - 1);
    // Declarations and self-closing elements have no closing tag, so they never go on the stack.
    if (tag.starts_with('?') || tag.starts_with('!') || tag.ends_with('/'))
      continue;
    if (!tag.starts_with('/')) {
      // Attributes are dropped, so that a tag such as <g id="a"> is stored as "g" and matches
      // </g>.
      open.push_back(tag.substr(0, tag.find_first_of(" \t\n")));
    } else if (open.empty() || open.back() != tag.substr(1)) {
      // A closing tag must name the innermost open element; with nothing open, or another name
      // there, the order is broken.
      return false;
    } else {
      open.pop_back();
    }
    // Resumes behind the tag just handled.
    at = end;
  }
  // Anything left was opened but never closed.
  return open.empty();
}

// A report whose counts fall on easy fractions. In IXY the peak is 8, the 4 lies half way on both
// scales, and the 2 in the watched cell is the smallest lit count, so it is 0.25 on the linear
// scale and the foot of the log scale.
struct Fixture {
  std::unique_ptr<ResultReport> report = std::make_unique<ResultReport>();
  Fixture() {
    report->RAY_TOTAL = 40;
    report->RAY_PASSED = 14;
    // Agrees with the counts above: 14 of 40 is 0.35.
    report->RAY_RATIO = 0.35;
    report->BIN_XY = 0.5;
    report->BIN_UV = 0.02;
    report->P_I = 10;
    report->P_J = 20;
    report->IXY[30][35] = 8;
    report->IXY[5][5] = 4;
    report->IXY[10][20] = 2;
    report->IUV[0][40] = 1;
  }
};

TEST(WriteHeatMapFigures, WritesEachFigureInEachFormat) {
  Fixture fixture;
  TempFolder folder;
  const auto figures = HeatMapFiguresOf(*fixture.report, FiguresOfReport(*fixture.report),
                                        "OUT_M.XLS", ScaleKind::kLinear);
  const std::vector<std::string> paths =
      WriteHeatMapFigures(FigureOptions(folder / "run"), figures);
  // Three figures in three formats. The paths are grouped by figure, each as PNG, SVG, PDF, so
  // index 4 is the SVG of the second figure and 3 * figure + 2 is a PDF.
  ASSERT_EQ(paths.size(), 9u);
  EXPECT_EQ(paths[0], folder / "run-IXY.png");
  EXPECT_EQ(paths[4], folder / "run-IUV.svg");
  EXPECT_EQ(paths[8], folder / "run-IUV_P.pdf");

  for (size_t figure = 0; figure < figures.size(); ++figure) {
    const HeatMapLayout layout = LayoutOf(figures[figure]);
    const Picture png(paths[3 * figure]);
    ASSERT_TRUE(png.Decoded()) << paths[3 * figure];
    // The layout may have a fractional size, while an image has whole pixels; rounding up keeps
    // the last partial one.
    EXPECT_EQ(png.Width(), static_cast<int>(std::ceil(layout.width)));
    EXPECT_EQ(png.Height(), static_cast<int>(std::ceil(layout.height)));

    const std::string svg = ReadFile(paths[3 * figure + 1]);
    EXPECT_TRUE(svg.starts_with("<?xml")) << paths[3 * figure + 1];
    EXPECT_TRUE(ClosesEveryElement(svg)) << paths[3 * figure + 1];

    const std::string pdf = ReadFile(paths[3 * figure + 2]);
    EXPECT_TRUE(pdf.starts_with("%PDF-"));
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
    // The search also matches /FontFile2 and /FontFile3, the keys PDF uses for other font formats.
    EXPECT_NE(pdf.find("/FontFile"), std::string::npos) << "the font is embedded";
  }
  // A cut is drawn beside and below the IXY map only, so its page must be larger both ways.
  EXPECT_GT(LayoutOf(figures[0]).width, LayoutOf(figures[1]).width) << "IXY has the column cut";
  EXPECT_GT(LayoutOf(figures[0]).height, LayoutOf(figures[1]).height) << "and the row cut";
}

TEST(WriteHeatMapFigures, SvgParsesWithXmllint) {
  // The whole test depends on xmllint, so it skips before writing anything.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xmllint is not installed";
  Fixture fixture;
  TempFolder folder;
  CommandLine line;
  line.values["--svg"] = folder / "run";
  WriteHeatMapFigures(line, HeatMapFiguresOf(*fixture.report, FiguresOfReport(*fixture.report),
                                             "OUT_M.XLS", ScaleKind::kLog));
  for (const char* name : {"IXY", "IUV", "IUV_P"}) {
    // The / binds before the +, so the folder path is joined first and the name and extension are
    // appended to it. The quotes keep the path one shell word.
    const std::string command = "xmllint --noout '" + folder / "run-" + name + ".svg'";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
  }
}

TEST(WriteHeatMapFigures, CellsKeepTheirColoursWithYUpward) {
  Fixture fixture;
  TempFolder folder;
  CommandLine line;
  line.values["--png"] = folder / "lin";
  for (const ScaleKind kind : {ScaleKind::kLinear, ScaleKind::kLog}) {
    const auto figures =
        HeatMapFiguresOf(*fixture.report, FiguresOfReport(*fixture.report), "OUT_M.XLS", kind);
    // Both passes write to the same prefix, so each must write its figures before it opens them,
    // or the log pass would read the linear picture.
    WriteHeatMapFigures(line, figures);
    const HeatMapLayout layout = LayoutOf(figures[0]);
    const Picture ixy(folder / "lin-IXY.png");
    ASSERT_TRUE(ixy.Decoded());
    const bool log = kind == ScaleKind::kLog;
    SCOPED_TRACE(log ? "log" : "linear");
    // The largest count is the top of the scale on either kind.
    EXPECT_EQ(CellPixel(ixy, layout, 30, 35), SequentialColour(1));
    // 4 of 8: half way on the linear scale; on the log scale from 2 to 8, half way too.
    EXPECT_EQ(CellPixel(ixy, layout, 5, 5), SequentialColour(0.5));
    // The y mirror of the peak holds nothing: the foot of the scale, or blank on a log scale.
    EXPECT_EQ(CellPixel(ixy, layout, 30, 5), log ? kWhite : SequentialColour(0));
    // The watched cell [10][20] keeps its own colour; its corner ticks lie outside it.
    EXPECT_EQ(CellPixel(ixy, layout, 10, 20), SequentialColour(log ? 0 : 0.25));
    // The upper left corner of the watched cell; 20 rows lie above row 20, those of cells 40 down
    // to 21.
    const double left = layout.map.left + 10 * kFigureCellSize;
    const double top = layout.map.top + 20 * kFigureCellSize;
    // The tick is sampled on the diagonal away from the corner: two pixels out it is white, one
    // pixel out black.
    EXPECT_EQ(ixy.At(left - 2, top - 2), kWhite) << "light core of the tick";
    EXPECT_EQ(ixy.At(left - 1, top - 1), (Rgb{0, 0, 0})) << "dark edge of the tick";
    // Same height as the light core but 6 pixels along the edge, inside the cell above. An outline
    // around the whole cell would cover this pixel.
    EXPECT_EQ(ixy.At(left + 6, top - 2), CellPixel(ixy, layout, 10, 21)) << "no full outline";

    const Picture iuv(folder / "lin-IUV.png");
    // This is the only lit cell of IUV, so it is the peak on both scales. On the log scale low and
    // high are then equal, and the value still takes the top colour.
    EXPECT_EQ(CellPixel(iuv, LayoutOf(figures[1]), 0, 40), SequentialColour(1)) << "top left";
  }
}

TEST(WriteHeatMapFigures, EmptyMapHasNoColourBar) {
  // No cell is filled in, so there is no largest count to scale by.
  auto report = std::make_unique<ResultReport>();
  report->BIN_XY = 1;
  TempFolder folder;
  CommandLine line;
  line.values["--png"] = folder / "empty";
  const auto figures =
      HeatMapFiguresOf(*report, FiguresOfReport(*report), "OUT_M.XLS", ScaleKind::kLinear);
  WriteHeatMapFigures(line, figures);
  const HeatMapLayout layout = LayoutOf(figures[0]);
  const Picture ixy(folder / "empty-IXY.png");
  ASSERT_TRUE(ixy.Decoded());
  // Any cell will do, as the whole map should look the same. Equal red and blue rule out the foot
  // of the scale, which has 0x44 and 0x54.
  const Rgb grey = CellPixel(ixy, layout, 3, 3);
  EXPECT_EQ(grey.red, grey.blue) << "the map is a plain light grey, not the scale's foot";
  EXPECT_GT(grey.red, 200);
  // The layout still has a place for the bar; its middle must show the bare page.
  EXPECT_EQ(ixy.At(layout.bar.left + layout.bar.width / 2, layout.bar.top + layout.bar.height / 2),
            kWhite)
      << "no colour bar";
}

TEST(WriteHeatMapFigures, FailsClearlyWhenTheFolderIsMissing) {
  Fixture fixture;
  EXPECT_THROW(
      WriteHeatMapFigures(FigureOptions("/nonexistent-folder/run"),
                          HeatMapFiguresOf(*fixture.report, FiguresOfReport(*fixture.report), "r",
                                           ScaleKind::kLinear)),
      CommandError);
}

}  // namespace
}  // namespace illumtrace::cli
